// adventurers/adventurers_files.h: the data files the adventurers' code
// plays that the sound synthesiser (tools/makesounds) makes for the sample
// game. Only constants: the tools include it.
#pragma once
#include <cstdint>

#include "engine/adventurer_record.h"

// The heroine's voice at a level-up.
constexpr const char* LEVEL_UP_VOICE = "bin/se/00sa/system/00sa_sys03b.bin";

// The shop floor: the heroine back from town, the morning greetings (the
// heroine's and the fairy's, in the two orders they alternate in), the
// first time out of the door, the counter before its lessons, the fairy
// asked, a shelf chosen, a shelf stocked, the shop opened (heroine or
// fairy), the tables put back in order.
constexpr const char* BACK_FROM_TOWN_VOICE = "bin/se/00sa/system/00sa_sys10.bin";
// Entries 0 and 3 share one folder and entries 1 and 2 share the other. The four therefore read as
// two pairs with the speakers in opposite order: 0 then 1, and 2 then 3.
constexpr const char* MORNING_VOICES[4] = {
    "bin/se/00sa/system/00sa_sys01a.bin", "bin/se/01yo/system/01yo_sys01a.bin",
    "bin/se/01yo/system/01yo_sys01b.bin", "bin/se/00sa/system/00sa_sys01b.bin"};
// A single path with no variation, unlike the lists around it. Like every constant here it is a
// constexpr pointer, so it has internal linkage and each file that includes the header gets its
// own copy.
constexpr const char* FIRST_OUTING_VOICE = "bin/se/00sa/system/00sa_sys09.bin";
// One fixed line for the counter before its lessons. Nothing here varies with the day or the
// lesson.
constexpr const char* COUNTER_CLOSED_VOICE = "bin/se/00sa/system/00sa_sys06.bin";
// Both entries sit in a different subfolder from the system lines around them. No list here
// carries a runtime bound, so an index outside 0..1 reads past this array.
constexpr const char* FAIRY_ASKS_VOICES[2] = {"bin/se/01yo/tuika/yo_nandesuka.bin",
                                              "bin/se/01yo/tuika/yo_whats.bin"};
// The size is fixed by the brackets. Adding a fourth line means changing the 3 as well, or the
// compiler rejects the extra initializer.
constexpr const char* SHELF_VOICES[3] = {"bin/se/00sa/system/00sa_sys04a.bin", "bin/se/00sa/system/00sa_sys04b.bin",
                                         "bin/se/00sa/system/00sa_sys04c.bin"};
// If an initializer were dropped while the size stays 2, the missing slot would be a null pointer,
// not a compile error.
constexpr const char* SHELF_PLACED_VOICES[2] = {"bin/se/00sa/system/00sa_sys05a.bin",
                                                "bin/se/00sa/system/00sa_sys05b.bin"};
// The first three paths share one folder and the last two share the other, matching the
// heroine-or-fairy split named above. Indices 0..2 fall in the first group and 3..4 in the second.
constexpr const char* SHOP_OPEN_VOICES[5] = {
    "bin/se/00sa/system/00sa_sys11a.bin", "bin/se/00sa/system/00sa_sys11b.bin", "bin/se/00sa/system/00sa_sys11c.bin",
    "bin/se/01yo/system/01yo_sys11a.bin", "bin/se/01yo/system/01yo_sys11b.bin"};
// One path for the tables put back in order.
constexpr const char* TABLES_PLACED_VOICE = "bin/se/00sa/system/00sa_sys07.bin";
// The night talks: the heroine's line and the fairy's answer of each.
constexpr const char* NIGHT_HEROINE_VOICES[3] = {"bin/se/00sa/system/00sa_sys02a.bin",
                                                 "bin/se/00sa/system/00sa_sys02b.bin",
                                                 "bin/se/00sa/system/00sa_sys02c.bin"};
// Read in parallel with NIGHT_HEROINE_VOICES: entry i answers heroine line i, so both arrays must
// keep the same length (3) and order. Entries 0 and 1 name the same file, so the first two talks
// end with the same answer.
constexpr const char* NIGHT_FAIRY_VOICES[3] = {"bin/se/01yo/system/01yo_sys02.bin", "bin/se/01yo/system/01yo_sys02.bin",
                                               "bin/se/01yo/system/01yo_sys03.bin"};

// A run's start: the fairy's call or the chosen adventurer's line, then the
// heroine's; her remarks later on (low on health, or not).
constexpr const char* RUN_FAIRY_VOICE = "bin/se/01yo/action/01yo_btl01.bin";
// The heroine's two lines that come after RUN_FAIRY_VOICE or an adventurer's START_VOICES line.
constexpr const char* RUN_HEROINE_VOICES[2] = {"bin/se/00sa/action/00sa_btl01a.bin",
                                               "bin/se/00sa/action/00sa_btl01b.bin"};
// The low-health remark, used in place of a REMARK_VOICES line as the comment above describes.
constexpr const char* LOW_HEALTH_VOICE = "bin/se/00sa/action/00sa_btl03.bin";
// Two remarks for when health is not low. Both come from the same action folder as the low-health
// line.
constexpr const char* REMARK_VOICES[2] = {"bin/se/00sa/action/00sa_btl02a.bin", "bin/se/00sa/action/00sa_btl02b.bin"};
// A trap chest that springs its trap: the fairy's two cries or the heroine's.
constexpr const char* TRAP_CHEST_VOICES[3] = {"bin/se/01yo/tuika/yo_wana_b.bin", "bin/se/01yo/tuika/yo_wana_a.bin",
                                              "bin/se/00sa/event/sa_wana.bin"};

// Pairs a fixed four-slot path array with the number of slots in use, so rows of different lengths
// fit one table. count must stay at or below 4.
struct VoiceSet {
    // Number of leading entries of paths that name a file. Across START_VOICES it runs from 2 to
    // 4.
    int32_t count;
    // Slots past count are null, because aggregate initialization value-initializes the elements
    // left out. For example, a row {2, {a, b}} has paths[2] and paths[3] null.
    const char* paths[4];
};
// The adventurers' start lines, by adventurer.
constexpr VoiceSet START_VOICES[ADVENTURER_COUNT] = {
    {2, {"bin/se/02vu/action/02vu_08a.bin", "bin/se/02vu/action/02vu_08b.bin"}},
    {2, {"bin/se/03re/action/03re_08a.bin", "bin/se/03re/action/03re_08b.bin"}},
    {4,
     {"bin/se/04zi/start/04zi_11a.bin", "bin/se/04zi/start/04zi_11d.bin", "bin/se/04zi/start/04zi_12a.bin",
      "bin/se/04zi/start/04zi_12d.bin"}},
    {3, {"bin/se/05za/start/05za_10.bin", "bin/se/05za/start/05za_11.bin", "bin/se/05za/start/05za_12.bin"}},
    {4,
     {"bin/se/06zu/start/06zu_12.bin", "bin/se/06zu/start/06zu_12a.bin", "bin/se/06zu/start/06zu_13a.bin",
      "bin/se/06zu/start/06zu_14.bin"}},
    {4,
     {"bin/se/07do/start/n_10.bin", "bin/se/07do/start/n_11.bin", "bin/se/07do/start/n_12.bin",
      "bin/se/07do/start/n_13.bin"}},
    {2, {"bin/se/08de/start/08de_10b.bin", "bin/se/08de/start/08de_16b.bin"}},
    {2, {"bin/se/09zo/start/09zo_17.bin", "bin/se/09zo/start/09zo_18.bin"}},
};

// Member 0's cries when hit, by adventurer (one at random); Dedar's own set
// when the hit is fatal.
struct DamageVoiceSet {
    // Number of cries in use. Across DAMAGE_VOICES it ranges from 3 to 7, and 7 fills the array
    // exactly.
    int32_t count;
    // Seven slots, the longest row's length. A row with more cries needs this bound raised, while
    // shorter rows leave their tail null.
    const char* paths[7];
};
// Sized by ADVENTURER_COUNT from the engine header. With eight rows written, a smaller count fails
// to compile, and a larger one leaves the extra rows zeroed, with count 0 and null paths. Row i
// shares its folder with the lists tagged i in ACTION_VOICE_LISTS, and START_VOICES follows the
// same order.
constexpr DamageVoiceSet DAMAGE_VOICES[ADVENTURER_COUNT] = {
    {4,
     {"bin/se/02vu/action/02vu_10.bin", "bin/se/02vu/action/02vu_11a.bin", "bin/se/02vu/action/02vu_11b.bin",
      "bin/se/02vu/action/02vu_11c.bin"}},
    {4,
     {"bin/se/03re/action/03re_09a.bin", "bin/se/03re/action/03re_09b.bin", "bin/se/03re/action/03re_10a.bin",
      "bin/se/03re/action/03re_10b.bin"}},
    {5,
     {"bin/se/04zi/damage/04zi_14a.bin", "bin/se/04zi/damage/04zi_15a.bin", "bin/se/04zi/damage/04zi_15b.bin",
      "bin/se/04zi/damage/04zi_16a.bin", "bin/se/04zi/damage/04zi_16b.bin"}},
    {6,
     {"bin/se/05za/damage/05za_15a.bin", "bin/se/05za/damage/05za_16.bin", "bin/se/05za/damage/05za_16a.bin",
      "bin/se/05za/damage/05za_17.bin", "bin/se/05za/damage/05za_17c.bin", "bin/se/05za/damage/05za_18.bin"}},
    {7,
     {"bin/se/06zu/damage/dmg01.bin", "bin/se/06zu/damage/dmg02.bin", "bin/se/06zu/damage/dmg03.bin",
      "bin/se/06zu/damage/dmg04.bin", "bin/se/06zu/damage/dmg05.bin", "bin/se/06zu/damage/dmg06.bin",
      "bin/se/06zu/damage/dmg07.bin"}},
    {6,
     {"bin/se/07do/damage/n_14_a.bin", "bin/se/07do/damage/n_14_b.bin", "bin/se/07do/damage/n_15_a.bin",
      "bin/se/07do/damage/n_15_b.bin", "bin/se/07do/damage/n_16_a.bin", "bin/se/07do/damage/n_16_b.bin"}},
    {7,
     {"bin/se/08de/damage/08de_13.bin", "bin/se/08de/damage/08de_13b.bin", "bin/se/08de/damage/08de_14.bin",
      "bin/se/08de/damage/08de_14a.bin", "bin/se/08de/damage/08de_14b.bin", "bin/se/08de/damage/08de_15.bin",
      "bin/se/08de/damage/08de_15a.bin"}},
    {3, {"bin/se/09zo/damage/09zo_06.bin", "bin/se/09zo/damage/09zo_07.bin", "bin/se/09zo/damage/09zo_08.bin"}},
};
// Kept outside DAMAGE_VOICES but shaped as a DamageVoiceSet with count 3, so slots 3..6 are null.
// Its folder matches row 6 of DAMAGE_VOICES, the row whose adventurer gets this set on a fatal
// hit.
constexpr DamageVoiceSet DEDAR_FATAL_VOICES = {
    3, {"bin/se/08de/damage/08de_16.bin", "bin/se/08de/damage/08de_16b.bin", "bin/se/08de/damage/08de_16c.bin"}};
// The heroine's word when an item goes into the bag.
constexpr const char* PICKUP_VOICES[2] = {"bin/se/00sa/action/00sa_btl05a.bin", "bin/se/00sa/action/00sa_btl05b.bin"};

// ---- The adventurers' lines in their attacks and skills, each list in the
// order of the values its shuffle bag returns.
// The swordsman: attack, critical attack, both skills.
constexpr const char* VUROR_ATTACK_VOICES[3] = {"bin/se/02vu/action/02vu_01.bin", "bin/se/02vu/action/02vu_02.bin",
                                                "bin/se/02vu/action/02vu_03.bin"};
// Entries 1 and 2 share a stem and differ only by a suffix letter, as in many lists below. Each is
// still a separate file and a separate entry.
constexpr const char* VUROR_CRITICAL_VOICES[3] = {"bin/se/02vu/action/02vu_04.bin", "bin/se/02vu/action/02vu_05a.bin",
                                                  "bin/se/02vu/action/02vu_05b.bin"};
// Both skills named above draw from this one two-entry list. ACTION_VOICE_LISTS tags it adventurer
// 0 with a hand-written count of 2.
constexpr const char* VUROR_SKILL_VOICES[2] = {"bin/se/02vu/action/02vu_06.bin", "bin/se/02vu/action/02vu_07.bin"};
// The thief: attack, the shout of a critical and of the clone skill, the dash, the throw.
constexpr const char* RERADO_ATTACK_VOICES[8] = {"bin/se/03re/action/03re_01a.bin", "bin/se/03re/action/03re_01b.bin",
                                                 "bin/se/03re/action/03re_02a.bin", "bin/se/03re/action/03re_02b.bin",
                                                 "bin/se/03re/action/03re_03a.bin", "bin/se/03re/action/03re_03b.bin",
                                                 "bin/se/03re/action/03re_04a.bin",
                                                 "bin/se/03re/action/03re_04b.bin"};
// One two-line list serves both occasions named above: a critical and the clone skill.
constexpr const char* RERADO_SHOUT_VOICES[2] = {"bin/se/03re/action/03re_06a.bin", "bin/se/03re/action/03re_06b.bin"};
// Two dash lines, tagged adventurer 1 with count 2 in the table at the end.
constexpr const char* RERADO_DASH_VOICES[2] = {"bin/se/03re/action/03re_05a.bin", "bin/se/03re/action/03re_05b.bin"};
// Two throw lines. Their stem follows the dash pair in numbering but sits in its own list.
constexpr const char* RERADO_THROW_VOICES[2] = {"bin/se/03re/action/03re_07a.bin", "bin/se/03re/action/03re_07b.bin"};
// The magician: attack, critical, charged shot and its critical, the skills.
constexpr const char* ZIREZUZ_ATTACK_VOICES[4] = {"bin/se/04zi/action/04zi_01a.bin",
                                                  "bin/se/04zi/action/04zi_01b.bin",
                                                  "bin/se/04zi/action/04zi_02b.bin",
                                                  "bin/se/04zi/action/04zi_02d.bin"};
// Four critical lines. None is shared with the charged-critical pair below, which has its own
// files.
constexpr const char* ZIREZUZ_CRITICAL_VOICES[4] = {"bin/se/04zi/action/04zi_04a.bin",
                                                    "bin/se/04zi/action/04zi_04b.bin",
                                                    "bin/se/04zi/action/04zi_05a.bin",
                                                    "bin/se/04zi/action/04zi_05c.bin"};
// Lines for the charged shot when it is not critical.
constexpr const char* ZIREZUZ_CHARGED_VOICES[2] = {"bin/se/04zi/action/04zi_03a.bin",
                                                   "bin/se/04zi/action/04zi_03b.bin"};
// The second entry is the same file as ZIREZUZ_WARP_VOICE, so a change to that path changes both
// sounds.
constexpr const char* ZIREZUZ_CHARGED_CRITICAL_VOICES[2] = {"bin/se/04zi/action/04zi_06a.bin",
                                                            "bin/se/04zi/action/04zi_07c.bin"};
// Five skill lines, the longest of this adventurer's lists, drawn from a separate skill folder.
constexpr const char* ZIREZUZ_SKILL_VOICES[5] = {"bin/se/04zi/skill/04zi_08a.bin", "bin/se/04zi/skill/04zi_09a.bin",
                                                 "bin/se/04zi/skill/04zi_09c.bin", "bin/se/04zi/skill/04zi_10a.bin",
                                                 "bin/se/04zi/skill/04zi_10d.bin"};
// The archer: attack, critical, the shots' skills, the bouncing shot, the binding.
constexpr const char* ZAZURU_ATTACK_VOICES[4] = {"bin/se/05za/attack/05za_01.bin", "bin/se/05za/attack/05za_01b.bin",
                                                 "bin/se/05za/attack/05za_06a.bin",
                                                 "bin/se/05za/attack/05za_06b.bin"};
// Three critical lines. The last has no suffix letter, unlike the first two's pair.
constexpr const char* ZAZURU_CRITICAL_VOICES[3] = {"bin/se/05za/attack/05za_02.bin",
                                                   "bin/se/05za/attack/05za_02b.bin",
                                                   "bin/se/05za/attack/05za_05.bin"};
// ZAZURU_BINDING_VOICES reuses entries 0 and 1 of this list.
constexpr const char* ZAZURU_SHOT_VOICES[3] = {"bin/se/05za/skill/05za_03a.bin", "bin/se/05za/skill/05za_04a.bin",
                                               "bin/se/05za/skill/05za_04.bin"};
// Entry 0 is also the third binding line below.
constexpr const char* ZAZURU_BOUNCE_VOICES[2] = {"bin/se/05za/skill/05za_09.bin", "bin/se/05za/skill/05za_07a.bin"};
// Built wholly from paths used elsewhere: entries 0 and 1 equal ZAZURU_SHOT_VOICES[0] and [1], and
// entry 2 equals ZAZURU_BOUNCE_VOICES[0]. A path changed in one list has to be changed here too to
// stay the same sound.
constexpr const char* ZAZURU_BINDING_VOICES[3] = {"bin/se/05za/skill/05za_03a.bin", "bin/se/05za/skill/05za_04a.bin",
                                                  "bin/se/05za/skill/05za_09.bin"};
// The black belt: first and second attack, critical, the rush, Berserk, the grab's finish.
constexpr const char* ZUZI_ATTACK_VOICES[6] = {"bin/se/06zu/attack/06zu_01.bin", "bin/se/06zu/attack/06zu_01a.bin",
                                               "bin/se/06zu/attack/06zu_01b.bin", "bin/se/06zu/attack/06zu_02a.bin",
                                               "bin/se/06zu/attack/06zu_03.bin", "bin/se/06zu/attack/06zu_03b.bin"};
// Seven lines for the second attack, tied with DEDAR_ATTACK_VOICES as the longest action list.
constexpr const char* ZUZI_SECOND_VOICES[7] = {"bin/se/06zu/attack/06zu_04a.bin", "bin/se/06zu/attack/06zu_04b.bin",
                                               "bin/se/06zu/attack/06zu_05.bin", "bin/se/06zu/attack/06zu_05a.bin",
                                               "bin/se/06zu/attack/06zu_06.bin", "bin/se/06zu/attack/06zu_06a.bin",
                                               "bin/se/06zu/attack/06zu_06b.bin"};
// Four critical lines, kept apart from both attack lists above.
constexpr const char* ZUZI_CRITICAL_VOICES[4] = {"bin/se/06zu/attack/06zu_07a.bin", "bin/se/06zu/attack/06zu_07b.bin",
                                                 "bin/se/06zu/attack/06zu_08.bin", "bin/se/06zu/attack/06zu_08a.bin"};
// Three rush lines sharing one stem.
constexpr const char* ZUZI_RUSH_VOICES[3] = {"bin/se/06zu/skill/06zu_10.bin", "bin/se/06zu/skill/06zu_10a.bin",
                                             "bin/se/06zu/skill/06zu_10b.bin"};
// Three lines for Berserk, also sharing one stem.
constexpr const char* ZUZI_BERSERK_VOICES[3] = {"bin/se/06zu/skill/06zu_09.bin", "bin/se/06zu/skill/06zu_09a.bin",
                                                "bin/se/06zu/skill/06zu_09b.bin"};
// Two lines for the grab's finish.
constexpr const char* ZUZI_FINISH_VOICES[2] = {"bin/se/06zu/skill/06zu_11.bin", "bin/se/06zu/skill/06zu_11a.bin"};
// The lancer: attack, critical, the skills.
constexpr const char* DODA_ATTACK_VOICES[5] = {"bin/se/07do/attack/n2_01.bin", "bin/se/07do/attack/n2_03.bin",
                                               "bin/se/07do/attack/n2_05.bin", "bin/se/07do/attack/n2_07.bin",
                                               "bin/se/07do/attack/n2_10.bin"};
// Four critical lines, interleaved in numbering with the attack list above (even stems here, odd
// there).
constexpr const char* DODA_CRITICAL_VOICES[4] = {"bin/se/07do/attack/n2_02.bin", "bin/se/07do/attack/n2_04.bin",
                                                 "bin/se/07do/attack/n2_06.bin", "bin/se/07do/attack/n2_08.bin"};
// Three skill lines, kept in the attack folder like the two lists above.
constexpr const char* DODA_SKILL_VOICES[3] = {"bin/se/07do/attack/n2_09.bin", "bin/se/07do/attack/n2_11.bin",
                                              "bin/se/07do/attack/n2_13.bin"};
// The assassin: attack, Dark Soul, the rush, critical, the shadow.
constexpr const char* DEDAR_ATTACK_VOICES[7] = {"bin/se/08de/attack/08de_01a.bin", "bin/se/08de/attack/08de_01c.bin",
                                                "bin/se/08de/attack/08de_04.bin", "bin/se/08de/attack/08de_04a.bin",
                                                "bin/se/08de/attack/08de_04b.bin", "bin/se/08de/attack/08de_05a.bin",
                                                "bin/se/08de/attack/08de_05b.bin"};
// Dark Soul lines. The rush pair below comes from the same skill folder.
constexpr const char* DEDAR_DARK_SOUL_VOICES[2] = {"bin/se/08de/skill/08de_08a.bin",
                                                   "bin/se/08de/skill/08de_09a.bin"};
// Its first entry has the same stem as DEDAR_DARK_SOUL_VOICES[0] without the suffix letter, but it
// is a different file.
constexpr const char* DEDAR_RUSH_VOICES[2] = {"bin/se/08de/skill/08de_08.bin", "bin/se/08de/skill/08de_09b.bin"};
// Six critical lines taken from the attack folder, mixing several stems.
constexpr const char* DEDAR_CRITICAL_VOICES[6] = {"bin/se/08de/attack/08de_02.bin", "bin/se/08de/attack/08de_02a.bin",
                                                  "bin/se/08de/attack/08de_02b.bin",
                                                  "bin/se/08de/attack/08de_03a.bin", "bin/se/08de/attack/08de_06.bin",
                                                  "bin/se/08de/attack/08de_07a.bin"};
// A one-element array rather than a lone pointer, so it fits ACTION_VOICE_LISTS with count 1 like
// the other lists.
constexpr const char* DEDAR_SHADOW_VOICES[1] = {"bin/se/08de/skill/08de_08b.bin"};
// The golem: attack, the strong lines, the skill's start and end.
constexpr const char* ZOZE_ATTACK_VOICES[3] = {"bin/se/09zo/attack/09zo_01.bin", "bin/se/09zo/attack/09zo_02.bin",
                                               "bin/se/09zo/attack/09zo_03.bin"};
// Two strong-attack lines, listed separately from the ordinary attack three.
constexpr const char* ZOZE_STRONG_VOICES[2] = {"bin/se/09zo/attack/09zo_04.bin", "bin/se/09zo/attack/09zo_05.bin"};
// Two skill lines: entry 0 at the skill's start and entry 1 at its end, in the order the comment
// above gives.
constexpr const char* ZOZE_SKILL_VOICES[2] = {"bin/se/09zo/skill/09zo_11.bin", "bin/se/09zo/skill/09zo_16.bin"};
// A lone path, so it is not in ACTION_VOICE_LISTS. It names the same file as
// ZIREZUZ_CHARGED_CRITICAL_VOICES[1].
constexpr const char* ZIREZUZ_WARP_VOICE = "bin/se/04zi/action/04zi_07c.bin";

// Every list above with its adventurer (0..7), for the tools and the checks.
struct ActionVoiceList {
    // Adventurer index 0..7, the same numbering as the rows of START_VOICES and DAMAGE_VOICES.
    int32_t adventurer;
    // Written by hand, because the pointer below carries no length. It must equal the size of the
    // array it points at, or a reader that walks count entries stops short or reads past the end.
    int32_t count;
    // Points at the first element of one of the arrays above. They are constexpr with static
    // storage, so the pointer stays valid for the whole program.
    const char* const* paths;
};
// Unsized, so its length follows the rows written, 34 here. Rows are grouped by adventurer in
// ascending order. It holds only the multi-line action lists: ZIREZUZ_WARP_VOICE, START_VOICES,
// DAMAGE_VOICES and the shop and run lines are not in it.
constexpr ActionVoiceList ACTION_VOICE_LISTS[] = {
    {0, 3, VUROR_ATTACK_VOICES},
    {0, 3, VUROR_CRITICAL_VOICES},
    {0, 2, VUROR_SKILL_VOICES},
    {1, 8, RERADO_ATTACK_VOICES},
    {1, 2, RERADO_SHOUT_VOICES},
    {1, 2, RERADO_DASH_VOICES},
    {1, 2, RERADO_THROW_VOICES},
    {2, 4, ZIREZUZ_ATTACK_VOICES},
    {2, 4, ZIREZUZ_CRITICAL_VOICES},
    {2, 2, ZIREZUZ_CHARGED_VOICES},
    {2, 2, ZIREZUZ_CHARGED_CRITICAL_VOICES},
    {2, 5, ZIREZUZ_SKILL_VOICES},
    {3, 4, ZAZURU_ATTACK_VOICES},
    {3, 3, ZAZURU_CRITICAL_VOICES},
    {3, 3, ZAZURU_SHOT_VOICES},
    {3, 2, ZAZURU_BOUNCE_VOICES},
    {3, 3, ZAZURU_BINDING_VOICES},
    {4, 6, ZUZI_ATTACK_VOICES},
    {4, 7, ZUZI_SECOND_VOICES},
    {4, 4, ZUZI_CRITICAL_VOICES},
    {4, 3, ZUZI_RUSH_VOICES},
    {4, 3, ZUZI_BERSERK_VOICES},
    {4, 2, ZUZI_FINISH_VOICES},
    {5, 5, DODA_ATTACK_VOICES},
    {5, 4, DODA_CRITICAL_VOICES},
    {5, 3, DODA_SKILL_VOICES},
    {6, 7, DEDAR_ATTACK_VOICES},
    {6, 2, DEDAR_DARK_SOUL_VOICES},
    {6, 2, DEDAR_RUSH_VOICES},
    {6, 6, DEDAR_CRITICAL_VOICES},
    {6, 1, DEDAR_SHADOW_VOICES},
    {7, 3, ZOZE_ATTACK_VOICES},
    {7, 2, ZOZE_STRONG_VOICES},
    {7, 2, ZOZE_SKILL_VOICES},
};
