#include "tests/harness/campaign_starts.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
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

const int32_t JADE_WAY_FLAGS[] = {FLAG_ADVENTURER_AVAILABLE, FLAG_DEPARTURE_EVENT_A, FLAG_DEPARTURE_EVENT_B,
                                  FLAG_TRIAL_CLEARED,        FLAG_FIRST_FLOOR_SEEN,  FLAG_TUTORIAL_REPEAT};
const Seen TRIAL_SEEN[] = {{2, 7}, {2, 8}, {2, 9}, {2, 10}, {2, 11}, {2, 12}};
constexpr int32_t JADE_WAY_LEVEL = 25;
constexpr int32_t JADE_WAY_EXPERIENCE = 4939;
constexpr int32_t JADE_WAY_MONEY = 16000;

}  // namespace

void secondMorning(GameState& game) {
    for (int32_t flag : SECOND_MORNING_FLAGS) game.storyFlags[flag] = 1;
    for (const Seen& s : SECOND_MORNING_SEEN) game.seenEvents[s.major * 60 + s.minor] = 1;
    game.date = SECOND_MORNING_DATE;
    game.dayPhase = 0;
    game.money = SECOND_MORNING_MONEY;
    game.resumeLocation = RESUME_TOWN_MAP;
}

void jadeWayStart(GameState& game) {
    secondMorning(game);
    game.storyFlags[FLAG_ADVENTURERS_GUILD_CALLS] = 0;
    for (int32_t flag : JADE_WAY_FLAGS) game.storyFlags[flag] = 1;
    for (const Seen& s : TRIAL_SEEN) game.seenEvents[s.major * 60 + s.minor] = 1;
    game.date = SECOND_MORNING_DATE + 2;   // the day after, the guild rests
    game.money = JADE_WAY_MONEY;
    game.deepestFloors[0] = 4;
    AdventurerRecord& vuror = game.adventurers[0];
    vuror.level = JADE_WAY_LEVEL;
    vuror.experience = JADE_WAY_EXPERIENCE;
    vuror.nextLevelExp = getExpForLevel(JADE_WAY_LEVEL + 1);
    vuror.adventures = 1;
    vuror.clears = 1;
}

bool bootOnTownMap(uint32_t seed, void (*change)(GameState&)) {
    HarnessOptions options;
    options.seed = seed;
    if (!harnessBootSavedGame(options, change)) return false;
    for (int32_t t = 0; t < 200 && (gGameMode != GAME_MODE_WORLD_MAP || isSceneLoading()); ++t) holdButtons(0, 1);
    return gGameMode == GAME_MODE_WORLD_MAP;
}
