// engine/story_flags.h: the story flags of a game record by number: flag n
// is GameState::storyFlags[n] (engine/save_file.h), 0 clear, 1 set. Named
// here are the flags the code reads or writes by name; the new loop's list
// of flags set (story/game_records.cpp) stays a list of numbers. Code names
// a flag only through this table.
#pragma once
#include <cstdint>

enum StoryFlag : int32_t {
    FLAG_SKILLS_COST_ONE = 0,        // every skill costs 1 SP
    FLAG_ALL_WARES = 1,              // the market and guild offer every priced item, none limited
    FLAG_ADVENTURER_AVAILABLE = 4,   // 4 + a: adventurer a is available in this run
    FLAG_ADVENTURER_1_AVAILABLE = 5, // FLAG_ADVENTURER_AVAILABLE + 1 .. + 6
    FLAG_ADVENTURER_2_AVAILABLE = 6,
    FLAG_ADVENTURER_3_AVAILABLE = 7,
    FLAG_ADVENTURER_4_AVAILABLE = 8,
    FLAG_ADVENTURER_5_AVAILABLE = 9,
    FLAG_ADVENTURER_6_AVAILABLE = 10, // carried over as FLAG_REPORTED
    FLAG_GEM_EXPERIENCE_100 = 13,    // a collected gem gives 100 experience
    FLAG_WEAK_ENEMIES = 15,          // enemies have a tenth of their HP
    FLAG_GUILD_FIRST_VISIT = 20,     // the merchants' guild was visited
    FLAG_FIRST_PURCHASE = 21,        // bought something on the first day: leaving is allowed
    FLAG_SHELF_LESSON = 18,          // shelves can be stocked from the shop floor
    FLAG_DOOR_CLOSED = 23,           // the shop door and the fairy's talk are held
    FLAG_SHELF_STOCKED = 24,         // an item was put on a shelf
    FLAG_FIRST_OUTING = 25,          // set with FLAG_LEFT_SHOP the first time
    FLAG_LEFT_SHOP = 26,             // the heroine has left the shop once
    FLAG_FRONT_ROW_STOCKED = 27,     // an item stands in the window row
    FLAG_SHELVES_FULL = 29,          // every shelf cell stocked: the stocking lesson ends
    FLAG_COUNTER_LESSONS = 31,       // the counter lessons are still to come
    FLAG_COUNTER_LESSONS_DONE = 32,
    FLAG_SCRIPTED_DAY_DONE = 34,
    FLAG_STORY_TUTORIAL = 36,        // the story tutorial's shop days
    FLAG_TUTORIAL_REPEAT = 37,       // the tutorial phase runs again; "Depart!" opens the dungeon map
    FLAG_SCRIPTED_DAY = 38,          // a single scripted trading day
    FLAG_FAIRY_TALK = 39,            // the fairy can be talked to
    FLAG_DUNGEON_TUTORIAL_DONE = 56, // the dungeon-entry tutorial is done
    FLAG_FIRST_FLOOR_SEEN = 59,      // the first floor's event ran
    FLAG_FIRST_DEFEAT_SEEN = 64,
    FLAG_TIME_LECTURE = 67,          // the fairy offers the time lecture
    FLAG_TRIAL_CLEARED = 57,         // the trial floor's tutorial gate was taken: hiring costs a fee
    FLAG_TRIAL_CHEST = 58,           // the trial floor holds the tutorial chest; hitting it opens the gate
    FLAG_DUNGEON_1_BOSS_BEATEN = 69, // the first dungeon's boss was beaten; its customer comes
    FLAG_EVENT_3_4_SEEN = 70,
    FLAG_EVENT_3_5_SEEN = 71,
    FLAG_SELLERS = 72,               // seller customers allowed (tutorial lesson 1)
    FLAG_REQUESTS = 73,              // request customers allowed (tutorial lesson 2)
    FLAG_PLACE_DONE_FIRST = 96,      // 96..99: a town place's event ran in this day phase
    FLAG_EVENT_3_7_DUE = 112,
    FLAG_THIRD_DUNGEON_OPEN = 113,   // set as event 3_7 starts
    FLAG_EVENT_4_6_SEEN = 119,
    FLAG_EVENT_8_5_DUE = 123,
    FLAG_EVENT_8_5_SEEN = 124,
    FLAG_EVENT_8_6_SEEN = 125,
    FLAG_QUEST_CUSTOMER_DUE = 128,   // the ingredient quest's customer comes
    FLAG_QUEST_GIVEN = 129,          // the ingredient quest runs
    FLAG_QUEST_GIVEN_DATE = 130,     // a byte: the date's low byte when it was given
    FLAG_QUEST_PAID = 131,
    FLAG_EVENT_5_5_SEEN = 132,
    FLAG_GUILD_SEQUENCE = 136,       // the merchants' guild's story sequence runs
    FLAG_GUILD_SEQUENCE_1 = 137,
    FLAG_GUILD_SEQUENCE_2 = 138,
    FLAG_GUILD_SEQUENCE_3 = 139,
    FLAG_GUILD_SEQUENCE_END = 140,   // the guild's story sequence has run
    FLAG_EVENT_6_5_DUE = 141,        // a quest item stood in the showcase
    FLAG_EVENT_6_5_SEEN = 142,
    FLAG_EVENT_6_6_SEEN = 143,
    FLAG_STORY_VISIT = 144,          // the story visit runs in the shop
    FLAG_STORY_VISIT_HOLD = 145,     // the story visit holds the heroine still
    FLAG_STORY_VISIT_SEEN = 160,
    FLAG_STORY_VISIT_STARTED = 161,
    FLAG_EVENT_7_4_DUE = 151,
    FLAG_EVENT_7_4_SEEN = 152,
    FLAG_FOURTH_DUNGEON_OPEN = 153,  // set as event 7_5 starts
    FLAG_EVENT_7_9_DUE = 159,        // the tower's last duel was won: its customer comes
    FLAG_EVENT_7_9_SEEN = 162,
    FLAG_SELLER_ONLY_COMES = 163,    // the customer who only sells comes; the plaza's built-in rule sets it
    FLAG_TOWER_STORY_FLOOR = 154,    // the story floor of the tower: one block, no gates, the
                                     // HUD keeps its cut-scene look (bars in, top bar away)
    FLAG_EVENT_9_1_DUE = 165,        // the shop starts event 9_1 at its tick 300
    FLAG_EVENT_9_1_SEEN = 166,
    FLAG_EVENT_9_2_SEEN = 167,
    FLAG_FIFTH_DUNGEON_OPEN = 171,   // set as event 12_3 starts
    FLAG_EVENT_0_8_DUE = 168,        // the shop starts event 0_8 at its tick 630
    FLAG_TOWER_TOP = 176,            // the tower top: one block, no gates, the HUD's cut-scene look
    FLAG_ENDLESS = 180,              // set when the game turns endless
    FLAG_STANDING_WALKER = 181,      // the shop's standing walker shows; the shop pans out to the dungeon scene
    FLAG_DUNGEON_SCENE = 182,        // the dungeon scene's stage follows the shop; a floor's boss group
                                     // is held back and its switches wait
    FLAG_TOWER_FIRST_BLOCK = 155,    // the tower's first block was played
    FLAG_FINAL_BOSS_MET = 183,       // the last floor's boss has made its entrance: a retry skips the walk
    FLAG_STORY_FLOOR_CLEARED = 184,  // with FLAG_ADVENTURER_7_AVAILABLE the sixth dungeon is offered
    FLAG_FLOOR_99_EVENT = 185,       // the event before floor index 99 ran
    FLAG_LEVEL_EVENT_6 = 189,        // event 19-1 of merchant level 6 has run
    FLAG_LEVEL_EVENT_14 = 190,       // event 19-2 of merchant level 14 has run
    FLAG_DOOR_ENTRY = 191,           // the event creature was met on a floor; cleared whenever the
                                     // shop is entered by the door
    FLAG_ONE_BUYER = 195,            // the planner stops at the first buyer
    FLAG_ORDER_DAY = 196,            // two order placements are planned
    FLAG_COLLECTION_COMPLETE = 200,  // every item of the table has been held
    FLAG_NO_TOWNSFOLK = 201,         // customer types 11..29 stay away; the collection no longer checks
    FLAG_REPORTED = 205,
    FLAG_TIME_OUT_EVENT_SEEN = 206,  // a floor's time ran out once             // adventurer 6 was available when the last loop ended
    FLAG_ADVENTURER_CARD = 208,      // 208 + a: adventurer a is available through her True Card
    FLAG_RUN_SUMMARY_FIRST = 224,    // 224..233: summaries of the last run; in survival
                                     // play they let customer types come
    FLAG_TRIAL_GATE_OPENING = 60,    // the trial floor's return gate is being revealed after the lessons
    FLAG_DUNGEON_1_BOSS_INTRO_SEEN = 68, // the second dungeon's boss floor introduced its boss once
    FLAG_GARDEN_BOSS_INTRO_SEEN = 114,   // the garden's boss floor played its introduction
    FLAG_TOWER_FIRST_DUEL_INTRO_SEEN = 156, // the tower's first duel was introduced
    FLAG_TOWER_FIRST_DUEL_WON = 157,
    FLAG_TOWER_LAST_DUEL_INTRO_SEEN = 158,
    FLAG_DEEP_FLOOR_10_STORY_SEEN = 172, // the fifth dungeon's floor 10 took the party into its event once
    FLAG_DEEP_FLOOR_30_STORY_SEEN = 173, // the fifth dungeon's floor 30 took the party home once
    FLAG_DEEP_DUEL_WON = 174,            // the fifth dungeon's floor 50 duel was won
    FLAG_DEEP_FLOOR_60_EVENT_SEEN = 175,
    FLAG_GARDEN_BOSS_BEATEN = 202,       // the garden's boss floor was cleared: a revisit opens at once
    FLAG_DEEP_DUEL_CLOSED = 203,         // the floor 50 duel's closing event ran: a revisit opens at once
    FLAG_MEETING_FLOOR_SEEN = 204,       // the fifth dungeon's floor 80 meeting was staged
    FLAG_PRIZE_CHEST_OPENED = 47,    // the second dungeon's prize chest gave its prize
    FLAG_CREATURE_MEETING_FIRST = 120, // 120..123: the event creature's meetings 1..4 were had
    FLAG_PAY_EVERY_DAY = 3,
    FLAG_ADVENTURER_7_AVAILABLE = 11, // FLAG_ADVENTURER_AVAILABLE + 7; opens the sixth dungeon
    FLAG_QUOTA_DIVIDED = 14,
    FLAG_SHOP_CALLS = 40, // the story waits in the shop: the town map marks the shop alone
    FLAG_ADVENTURERS_GUILD_CALLS = 52,
    FLAG_DEPARTURE_EVENT_A = 53,     // the adventurers' guild's two first-departure events seen
    FLAG_DEPARTURE_EVENT_B = 54,
    FLAG_DEPARTURE_EVENTS_DONE = 55, // the run after them is pending
    FLAG_GUILD_LEFT = 74,            // the merchants' guild was left once
    FLAG_SHOP_AFTER_RUN = 115,
    FLAG_SHOP_AFTER_RUN_DONE = 116,
    FLAG_MORNING_EVENT_DUE = 118, // raised when event 4_5 starts
    FLAG_MORNING_EVENT_SEEN = 149,
    FLAG_SURVIVAL_OPENING_SEEN = 164,
    FLAG_DELIVERY_DUE = 186, // the story's item delivery waits: the day's last phase goes to town
    FLAG_NO_ENEMIES = 216,   // a test switch: floors place no enemies
    FLAG_CHEST_TEST = 217,   // a test switch: a chest rolls its loot 1000 times
    FLAG_RETINUE_MET = 244,  // the floor visitor with a retinue started its event
    FLAG_EVENT_17_42_OPEN_A = 320, // with FLAG_EVENT_17_42_OPEN_B, set by earlier scenes
    FLAG_EVENT_17_42_OPEN_B = 322,
    FLAG_EVENT_17_42_SEEN = 323,
};

struct GameState;
// A flag of a game record: set when non-zero.
bool storyFlag(const GameState& game, int32_t flag);
// A flag of the running game.
bool storyFlag(int32_t flag);
void setStoryFlag(int32_t flag, uint8_t value = 1);
