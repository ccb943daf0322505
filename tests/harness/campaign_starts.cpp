/*
 * Builds saved-game changes and boots on them. secondMorning writes flags, seen scenes, date,
 * money and the town-map resume point into a GameState. bootOnTownMap hands such a change to
 * harnessBootSavedGame, then idles until the world map is up with no scene loading.
 */
#include "tests/harness/campaign_starts.h"

#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "tests/harness/buttons.h"
#include "tests/harness/harness.h"
#include "tests/harness/saved_game.h"

namespace {

// Resume points of a saved game (GameState::resumeLocation).
constexpr int32_t RESUME_TOWN_MAP = 1;

const int32_t SECOND_MORNING_FLAGS[] = {16, 17, 18, 20, 21, 22, 24, 26, 29, 30, 33, 34, 35, 39,
                                        41, 42, 43, 44, 45, 46, 48, 49, 50, 51, 52, 66, 74};
struct Seen {
    int32_t major, minor;
};
const Seen SECOND_MORNING_SEEN[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 7},  {1, 8},
                                    {1, 16}, {2, 1}, {2, 2}, {2, 3}, {2, 5}, {2, 6}, {2, 15}};

}  // namespace

void secondMorning(GameState& game) {
    for (int32_t flag : SECOND_MORNING_FLAGS) game.storyFlags[flag] = 1;
    // Seen scenes are indexed major times 60 plus minor, so {2, 15} sets entry 135.
    for (const Seen& s : SECOND_MORNING_SEEN) game.seenEvents[s.major * 60 + s.minor] = 1;
    game.date = SECOND_MORNING_DATE;
    game.dayPhase = 0;
    game.money = SECOND_MORNING_MONEY;
    game.resumeLocation = RESUME_TOWN_MAP;
}

bool bootOnTownMap(uint32_t seed, void (*change)(GameState&)) {
    HarnessOptions options;
    options.seed = seed;
    if (!harnessBootSavedGame(options, change)) return false;
    // At most 200 idle ticks; if the map is not up by then, the result is false.
    for (int32_t t = 0; t < 200 && (gGameMode != GAME_MODE_WORLD_MAP || isSceneLoading()); ++t) holdButtons(0, 1);
    return gGameMode == GAME_MODE_WORLD_MAP;
}
