// The shuffle bags behind the adventurers' voices, and the three pickers
// whose clips the bosses of the same adventurers share.
#include "adventurers/voice_bags.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/random.h"
#include "engine/sound.h"

VoiceBagState gVoiceBags;

void resetVoiceBags() { gVoiceBags = {}; }

// The bag for a size lives at index size - 2 of entries and cursors, so sizes 2..8 use slots 0..6.
int32_t pickShuffled(int32_t size) {
    if (size < 2 || size > 8) return 0;
    int32_t* bag = gVoiceBags.entries[size - 2];
    int32_t& cursor = gVoiceBags.cursors[size - 2];
    const int32_t n = 3 * size;
    // The bag is refilled only when the cursor is back at 0, so it is reshuffled at the start of
    // each pass, including the first pass after a reset zeroes the cursors.
    if (cursor == 0) {
        for (int32_t i = 0; i < n; ++i) bag[i] = i % size;
        // Every entry swaps with any entry, not only with a later one.
        for (int32_t i = 0; i < n; ++i) {
            int32_t j = (int32_t)((uint32_t)randomInt() % (uint32_t)n);
            int32_t t = bag[i];
            bag[i] = bag[j];
            bag[j] = t;
        }
    }
    int32_t value = bag[cursor];
    // Wraps to 0 after the last entry; for size 3 it returns to 0 after index 8, which triggers
    // the next shuffle.
    cursor = cursor + 1 == n ? 0 : cursor + 1;
    return value;
}

int32_t pickShuffled2() { return pickShuffled(2); }
int32_t pickShuffled3() { return pickShuffled(3); }
int32_t pickShuffled4() { return pickShuffled(4); }
int32_t pickShuffled5() { return pickShuffled(5); }
int32_t pickShuffled6() { return pickShuffled(6); }
int32_t pickShuffled7() { return pickShuffled(7); }
int32_t pickShuffled8() { return pickShuffled(8); }

void playBagVoice(const char* const* clips, int32_t count) {
    // The guard runs before pickShuffled, so an out-of-range count plays nothing rather than clip
    // 0; clips must hold count entries.
    if (count < 2 || count > 8) return;
    playVoice(clips[pickShuffled(count)]);
}

void playReVoice(int32_t type) {
    if (type == RERADO_VOICE_ATTACK) playBagVoice(RERADO_ATTACK_VOICES, 8);
    else if (type == RERADO_VOICE_SHOUT) playBagVoice(RERADO_SHOUT_VOICES, 2);
}

void playDeVoice(int32_t type) {
    if (type == DEDAR_VOICE_ATTACK) playBagVoice(DEDAR_ATTACK_VOICES, 7);
    else if (type == DEDAR_VOICE_DARK_SOUL) playBagVoice(DEDAR_DARK_SOUL_VOICES, 2);
    else if (type == DEDAR_VOICE_RUSH) playBagVoice(DEDAR_RUSH_VOICES, 2);
}

// A nonzero flag picks from the two strong clips, otherwise from the three attack clips.
void playZoVoice(int32_t flag) {
    if (flag) playBagVoice(ZOZE_STRONG_VOICES, 2);
    else playBagVoice(ZOZE_ATTACK_VOICES, 3);
}
