// The texture registry over a day's play: runs from the town map into the
// dungeon and home, and the week's check day, each left with every picture
// slot registered once and the registry back to what the scene in view
// loads. A slot registered twice has lost the
// texture it held (nothing can release it any more), and a scene left with
// its pictures still registered fills the 200 entries a few trips later
// ("setDDTextureオーバー"). Each case prints the registry's high-water
// marks on the shop floor and in the dungeon.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_state.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "engine/stage_index.h"
#include "platform/window.h"
#include "tests/engine/texture_registry_probe.h"
#include "tests/game/campaign.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"
#include "tests/harness/scripted_expedition.h"
#include "tests/harness/scripted_player.h"
#include "tests/harness/tick_observer.h"

namespace {

constexpr uint32_t SEED = 20261212;
constexpr int32_t TOWN_MAP_VISITS_MAX = 16;
constexpr int32_t ENOUGH_TICKS = 20000;

// What the frames showed of the registry while a case played.
struct RegistryWatch {
    int32_t shopHigh, dungeonHigh, allHigh;
    int32_t dungeonHighGroups[TEXTURE_GROUP_VISITOR + 1];
    // The first frame that showed a slot registered twice, or the enemies'
    // pictures on the shop floor: what it was, where.
    char fault[160];
    // Each stay on the town map: the entries it began with that are neither
    // the system's pictures nor the map's (nor a scene's playing there).
    int32_t townMapVisits;
    int32_t townMapStrays[TOWN_MAP_VISITS_MAX];
    int32_t townMapCounts[TOWN_MAP_VISITS_MAX];
    bool onTownMap;
    TextureSlot* registry[TEXTURE_REGISTRY_SIZE];   // as last looked through
};
RegistryWatch sWatch;

bool sceneSettled() { return !isSceneLoading() && !isLoaderThreadRunning(); }

void noteFault(const char* what, const TextureSlot* slot) {
    if (sWatch.fault[0]) return;
    snprintf(sWatch.fault, sizeof sWatch.fault, "%s (group %d, %dx%d) in mode %d on date %d, phase %d, stage map type %d",
             what, slot->group, slot->width, slot->height, gGameMode, runningGameState().date,
             runningGameState().dayPhase, gCurrentStage ? gCurrentStage->maptype : -1);
}

void watchFrame() {
    RegistryWatch& w = sWatch;
    const int32_t count = registeredCount();
    if (count > w.allHigh) w.allHigh = count;
    // The registry changes only as scenes load and leave: looked through then.
    if (memcmp(w.registry, gTextureRegistry, sizeof w.registry) != 0) {
        memcpy(w.registry, gTextureRegistry, sizeof w.registry);
        for (int32_t i = 0; i < TEXTURE_REGISTRY_SIZE; ++i) {
            const TextureSlot* entry = gTextureRegistry[i];
            if (!entry) continue;
            for (int32_t j = i + 1; j < TEXTURE_REGISTRY_SIZE; ++j)
                if (gTextureRegistry[j] == entry) noteFault("a slot registered twice", entry);
        }
    }
    const bool field = gGameMode == GAME_MODE_FIELD && sceneSettled() && gCurrentStage;
    if (field && gCurrentStage->maptype == STAGE_MAP_SHOP) {
        if (count > w.shopHigh) w.shopHigh = count;
        for (TextureSlot* entry : gTextureRegistry)
            if (entry && entry->group == TEXTURE_GROUP_ENEMIES) noteFault("an enemy picture on the shop floor", entry);
    }
    if (field && gCurrentStage->maptype > STAGE_MAP_SHOP && count > w.dungeonHigh) {
        w.dungeonHigh = count;
        for (int32_t& n : w.dungeonHighGroups) n = 0;
        for (TextureSlot* entry : gTextureRegistry)
            if (entry && entry->group >= 0 && entry->group <= TEXTURE_GROUP_VISITOR) ++w.dungeonHighGroups[entry->group];
    }
    const bool townMap = gGameMode == GAME_MODE_WORLD_MAP && sceneSettled();
    if (townMap && !w.onTownMap && w.townMapVisits < TOWN_MAP_VISITS_MAX) {
        int32_t strays = 0;
        for (TextureSlot* entry : gTextureRegistry) {
            if (!entry) continue;
            int32_t g = entry->group;
            strays += g != TEXTURE_GROUP_SYSTEM && g != TEXTURE_GROUP_WORLD_MAP && g != TEXTURE_GROUP_EVENT;
        }
        w.townMapStrays[w.townMapVisits] = strays;
        w.townMapCounts[w.townMapVisits] = count;
        ++w.townMapVisits;
    }
    w.onTownMap = townMap;
}

void startWatching() {
    sWatch = RegistryWatch{};
    harnessObserveFrames(watchFrame);
}

void stopWatching(const char* title) {
    harnessObserveFrames(nullptr);
    const RegistryWatch& w = sWatch;
    printf("%s: registry high-water %d of %d; shop floor %d, dungeon %d (", title, w.allHigh, TEXTURE_REGISTRY_SIZE,
           w.shopHigh, w.dungeonHigh);
    for (int32_t g = 0; g <= TEXTURE_GROUP_VISITOR; ++g)
        if (w.dungeonHighGroups[g]) printf(" group %d: %d", g, w.dungeonHighGroups[g]);
    printf(" )\n");
}

void expectNoBoxes() {
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
}

void expectTownMapsLikeTheFirst() {
    const RegistryWatch& w = sWatch;
    for (int32_t v = 0; v < w.townMapVisits; ++v) {
        EXPECT_EQ(w.townMapStrays[v], 0) << "stay " << v << " on the town map began with another scene's pictures";
        EXPECT_EQ(w.townMapCounts[v], w.townMapCounts[0]) << "stay " << v << " on the town map";
    }
}

// A check day's morning, from the Jade Way's start: the first week's payment
// is due tonight, and the shop is well off enough to pay it. Saved on the
// shop floor.
constexpr int32_t CHECK_DAY_EVE = 7;
constexpr int32_t CHECK_DAY_MONEY = 30000;
constexpr int32_t RESUME_SHOP = 0;
void checkDayMorning(GameState& game) {
    game.date = CHECK_DAY_EVE;
    game.money = CHECK_DAY_MONEY;
    game.resumeLocation = RESUME_SHOP;
}

}  // namespace

// Two runs in a day from the town map: the first home to the map at noon,
// the second home to the shop for the night. The stay on the town map
// between them begins with the registry as the first one did, the shop
// floor holds no enemy's picture, and no slot is registered twice.
TEST(TextureSlots, RunsFromTheTownMapAndHomeLeaveTheRegistryAsTheyFoundIt) {
    ASSERT_TRUE(campaign::bootOnStart(campaign::JADE_WAY_START));
    startWatching();
    const ExpeditionResult first = scriptedExpedition(5);
    EXPECT_TRUE(first.entered);
    ASSERT_EQ(gGameMode, GAME_MODE_WORLD_MAP) << "home to the town map at noon";
    const ExpeditionResult second = scriptedExpedition(5);
    EXPECT_TRUE(second.entered);
    ASSERT_EQ(gGameMode, GAME_MODE_FIELD) << "home to the shop for the night";
    EXPECT_TRUE(harnessRunTicksWhile([] { return !sceneSettled(); }, ENOUGH_TICKS) >= 0);
    holdButtons(0, 1);
    stopWatching("two runs in a day");

    EXPECT_STREQ(sWatch.fault, "");
    EXPECT_EQ(sWatch.townMapVisits, 2) << "the start and the noon";
    expectTownMapsLikeTheFirst();
    expectNoBoxes();
    harnessShutdown();
}

// The first week's check day: the night's report takes the game to the
// game-over scene, which brings the shop back for the morning. The shop's
// pictures are loaded once, and the report's are gone with it.
TEST(TextureSlots, TheCheckDaysSceneBringsTheShopBackWithItsPicturesOnce) {
    HarnessOptions boot;
    boot.seed = SEED;
    ASSERT_TRUE(harnessBootSlotFixture(boot, campaign::fixture(campaign::JADE_WAY_START).c_str(), checkDayMorning));
    startWatching();
    ScriptedPlayerOptions options;
    options.lastDate = CHECK_DAY_EVE;
    const ScriptedPlayerRun days = playScriptedDays(options);
    EXPECT_STREQ(days.failure, "");
    ASSERT_EQ(days.dayCount, 1);
    EXPECT_EQ(days.days[0].paid, days.days[0].quota) << "the week is paid";
    EXPECT_TRUE(harnessRunTicksWhile([] { return gGameMode != GAME_MODE_FIELD || !sceneSettled(); }, ENOUGH_TICKS) >= 0)
        << "the shop came back";
    stopWatching("the check day");

    EXPECT_STREQ(sWatch.fault, "");
    int32_t reportPictures = 0;
    for (TextureSlot* entry : gTextureRegistry) reportPictures += entry && entry->group == TEXTURE_GROUP_RESULTS;
    EXPECT_EQ(reportPictures, 0) << "the report's pictures are gone";
    expectNoBoxes();
    harnessShutdown();
}
