// dungeon/dungeon_files.h: the data files the dungeon asks for by name that
// the sample-data tools make too (the voices of a run's end and of a trap).
#pragma once
#include <cstdint>

#include "engine/adventurer_record.h"

// The heroine's cry when adventurer 0..7 is defeated (4 and 5 take clips
// 16 and 15), and the voices of a return and of a cleared dungeon.
constexpr const char* DEFEAT_VOICES[ADVENTURER_COUNT] = {
    "bin/se/00sa/action/00sa_btl11.bin", "bin/se/00sa/action/00sa_btl12.bin",
    "bin/se/00sa/action/00sa_btl13.bin", "bin/se/00sa/action/00sa_btl14.bin",
    "bin/se/00sa/action/00sa_btl16.bin", "bin/se/00sa/action/00sa_btl15.bin",
    "bin/se/00sa/action/00sa_btl17.bin", "bin/se/00sa/action/00sa_btl18.bin",
};
constexpr const char* RETURNED_VOICE = "bin/se/01yo/action/01yo_btl03.bin";
constexpr const char* CLEARED_VOICE = "bin/se/00sa/shop/sa_yata.bin";
// The heroine's cry when a floor's trap springs on the character.
constexpr const char* TRAP_VOICE = "bin/se/00sa/action/00sa_btl04.bin";

// Adventurer 0..7's line as a boss fight begins: one clip, or two that a
// draw chooses between; adventurer 5 has none.
struct BossStartVoice {
    int32_t count;
    const char* paths[2];
};
constexpr BossStartVoice BOSS_START_VOICES[ADVENTURER_COUNT] = {
    {1, {"bin/se/02vu/action/02vu_09.bin", nullptr}},
    {2, {"bin/se/03re/action/03re_13a.bin", "bin/se/03re/action/03re_13b.bin"}},
    {2, {"bin/se/04zi/start/04zi_13a.bin", "bin/se/04zi/start/04zi_13e.bin"}},
    {2, {"bin/se/05za/start/05za_13a.bin", "bin/se/05za/start/05za_14.bin"}},
    {1, {"bin/se/06zu/start/06zu_15.bin", nullptr}},
    {0, {nullptr, nullptr}},
    {1, {"bin/se/08de/start/08de_12a.bin", nullptr}},
    {1, {"bin/se/09zo/start/09zo_19a.bin", nullptr}},
};

// The duel bosses' fixed clips: the archer's lines as she fires from cover
// in her last bout (her first two bouts take the adventurer's attack and
// critical lines), and alma's before a heavy shot and at her great spell.
constexpr const char* ARCHER_LAST_BOUT_VOICES[6] = {
    "bin/se/05za/skill/05za_03a.bin", "bin/se/05za/skill/05za_04.bin",  "bin/se/05za/skill/05za_04a.bin",
    "bin/se/05za/skill/05za_07a.bin", "bin/se/05za/skill/05za_08a.bin", "bin/se/05za/skill/05za_09.bin",
};
constexpr const char* ALMA_HEAVY_SHOT_VOICE = "bin/se/09zo/skill/09zo_10a.bin";
constexpr const char* ALMA_GREAT_SPELL_VOICE = "bin/se/09zo/skill/09zo_09a.bin";
