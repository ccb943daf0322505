// The shuffle bags behind the adventurers' voices and the three pickers that
// their boss forms share: every value three times a pass, a fresh order each
// pass, one bag for every caller of a size, the picked clip played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/voice_bags.h"
#include "engine/random.h"
#include "engine/state_snapshot.h"
#include "tests/harness/harness.h"
#include "platform/audio.h"
#include "platform/file_requests.h"

namespace {

// The voices a run asked the sound for, in order.
std::vector<std::string> voicesRequested() {
    std::vector<std::string> voices;
    for (int32_t i = 0; i < fileRequestKept(); ++i) {
        FileRequest r = fileRequestAt(i);
        if (strncmp(r.path, "bin/se/", 7) == 0) voices.push_back(r.path);
    }
    return voices;
}

class ShuffleBag : public ::testing::Test {
protected:
    void SetUp() override {
        resetVoiceBags();
        seedRandom(77);
    }
    StateScope mScope{&ADVENTURERS_STATE};
};

TEST_F(ShuffleBag, EachPassOfABagGivesEveryValueThreeTimes) {
    for (int32_t size = 2; size <= 8; ++size) {
        SCOPED_TRACE(size);
        for (int32_t pass = 0; pass < 3; ++pass) {
            std::vector<int32_t> counts(size, 0);
            for (int32_t i = 0; i < 3 * size; ++i) {
                int32_t v = pickShuffled(size);
                ASSERT_GE(v, 0);
                ASSERT_LT(v, size);
                counts[v]++;
            }
            for (int32_t c : counts) EXPECT_EQ(c, 3);
        }
    }
    EXPECT_EQ(pickShuffled(1), 0);
    EXPECT_EQ(pickShuffled(9), 0);
}

// The shuffle swaps every entry with one drawn from the whole bag (the
// draw's unsigned remainder), and draws only when a pass begins.
TEST_F(ShuffleBag, APassIsShuffledBySwappingEachEntryWithAnyEntry) {
    seedRandom(1234);
    std::vector<int32_t> expected(6);
    for (int32_t i = 0; i < 6; ++i) expected[i] = i % 2;
    for (int32_t i = 0; i < 6; ++i) std::swap(expected[i], expected[(uint32_t)randomInt() % 6u]);
    uint32_t afterShuffle = gRandomState;

    seedRandom(1234);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < 6; ++i) {
        got.push_back(pickShuffled2());
        EXPECT_EQ(gRandomState, afterShuffle) << "no draws within a pass";
    }
    EXPECT_EQ(got, expected);
    pickShuffled2();
    EXPECT_NE(gRandomState, afterShuffle) << "the seventh pick shuffles anew";
}

// Every two-clip choice, whoever makes it, takes its turn of one pass.
TEST_F(ShuffleBag, CallersOfOneSizeShareTheBag) {
    int32_t counts[2] = {0, 0};
    for (int32_t i = 0; i < 3; ++i) {
        counts[pickShuffled2()]++;
        counts[pickShuffled(2)]++;
    }
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 3);
}

// The pickers on the real sound path: the chosen clip is asked for, an
// unknown type draws and plays nothing.
class VoicePicker : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        HarnessOptions options;
        options.audio = &AUDIO_HEADLESS;
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    }
    static void TearDownTestSuite() { harnessShutdown(); }
    void SetUp() override {
        resetVoiceBags();
        seedRandom(5);
        fileRequestsRecord(true);
    }
    void TearDown() override { fileRequestsRecord(false); }
};

TEST_F(VoicePicker, NineGolemLinesPlayEachOfTheThreeClipsThreeTimes) {
    for (int32_t i = 0; i < 9; ++i) playZoVoice(0);
    std::vector<std::string> voices = voicesRequested();
    ASSERT_EQ(voices.size(), 9u);
    for (const char* clip : ZOZE_ATTACK_VOICES) EXPECT_EQ(std::count(voices.begin(), voices.end(), clip), 3) << clip;
    fileRequestsRecord(true);
    playZoVoice(1);
    voices = voicesRequested();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0] == ZOZE_STRONG_VOICES[0] || voices[0] == ZOZE_STRONG_VOICES[1]) << voices[0];
}

TEST_F(VoicePicker, PickersPlayTheirTypesClipsAndNothingForOthers) {
    struct Case {
        void (*picker)(int32_t);
        int32_t type;
        const char* const* clips;
        int32_t count;
    };
    const Case CASES[] = {
        {playReVoice, 0, RERADO_ATTACK_VOICES, 8},   {playReVoice, 1, RERADO_SHOUT_VOICES, 2},
        {playDeVoice, 0, DEDAR_ATTACK_VOICES, 7},    {playDeVoice, 1, DEDAR_DARK_SOUL_VOICES, 2},
        {playDeVoice, 2, DEDAR_RUSH_VOICES, 2},      {playReVoice, 2, nullptr, 0},
        {playDeVoice, 3, nullptr, 0},                {playDeVoice, -1, nullptr, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.type);
        fileRequestsRecord(true);
        uint32_t before = gRandomState;
        c.picker(c.type);
        std::vector<std::string> voices = voicesRequested();
        if (!c.clips) {
            EXPECT_TRUE(voices.empty());
            EXPECT_EQ(gRandomState, before) << "no bag was drawn from";
            continue;
        }
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NE(std::find(c.clips, c.clips + c.count, voices[0]), c.clips + c.count) << voices[0];
    }
}

}  // namespace
