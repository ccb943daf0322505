/*
 * Turns the running game's date into a day of its season and the last day of that day's week;
 * getWeekEndDay also stores that week end in the game state.
 */
#include "story/story.h"

constexpr int32_t SEASON_DAYS = 35;
constexpr int32_t WEEK_DAYS = 7;
constexpr int32_t ENDLESS_FIRST_DAY = 36;

int32_t getDayInSeason(const GameState& game) {
    if (game.playMode == PLAY_MODE_SURVIVAL) return game.date % SEASON_DAYS;
    if (game.playMode == PLAY_MODE_ENDLESS) return (game.date - ENDLESS_FIRST_DAY) % SEASON_DAYS;
    return game.date;
}

int32_t weekEndDayOf(const GameState& game) {
    int32_t d = getDayInSeason(game);
    if (game.playMode == PLAY_MODE_SURVIVAL || game.playMode == PLAY_MODE_ENDLESS) return d / WEEK_DAYS * WEEK_DAYS + 6;
    // Story play counts weeks from day 1, so day 8 gives (7 / 7 + 1) * 7 = 14 and day 0 gives 7.
    return d == 0 ? WEEK_DAYS : ((d - 1) / WEEK_DAYS + 1) * WEEK_DAYS;
}

int32_t getWeekEndDay() {
    GameState& game = runningGameState();
    game.weekEndDay = weekEndDayOf(game);
    return game.weekEndDay;
}
