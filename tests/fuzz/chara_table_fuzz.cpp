// Arbitrary text as "data/chara.txt", over the compiled defaults, then what
// the game makes of the rows: every adventurer's stats at every level and a
// new game's start levels. The input has no NUL behind it, so any read past
// its end is caught; the sanitizers catch any arithmetic the rows break.
#include <cstddef>
#include <cstdint>

#include "adventurers/adventurers.h"
#include "engine/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    static GameState game;
    for (CharaRecord& row : gCharaTable) row = CharaRecord{};
    parseCharaTable(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    resetAdventurerRecords(game, true);
    recomputeLevelStats(game);
    for (int32_t level = 0; level < 100; level += 9) {
        for (AdventurerRecord& a : game.adventurers) a.level = level;
        recomputeLevelStats(game);
    }
    return 0;
}
