// dungeon/enemy_kinds.cpp: the compiled-in enemy kind table.
#include "dungeon/dungeon.h"
#include "dungeon/enemy_cells.h"

#include <cstring>

// Name, model kind and number (a sprite kind's sheet, from
// dungeon/enemy_cells.h), scale, shadow, animation speed, HP, exp, attack,
// defence, magic, magic defence, push radius, centre height, hit radius, wall
// radius, drops. Kinds named " " are used by number only.
static const EnemyKind COMPILED_KINDS[] = {
    {"slime_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[0], 0.8f, 0.15f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 0
    {"slime_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[1], 0.8f, 0.15f, 2.0f, 20, 4, 30, 16, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 1
    {"slime_blue", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[2], 0.8f, 0.15f, 1.0f, 15, 3, 30, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 2
    {"slime_yellow", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[3], 0.8f, 0.15f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 3
    {"slime_pink", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[4], 0.8f, 0.15f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 4
    {"slime_iron", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[5], 0.8f, 0.15f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 5
    {"bat_yellow", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[6], 0.8f, 0.2f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 4.0f, 2.0f, 0.6f, {3101, 3102}},  // 6
    {"bat_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[7], 0.8f, 0.2f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 4.0f, 2.0f, 0.6f, {3101, 3102}},  // 7
    {"bat_blue", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[8], 0.8f, 0.2f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 4.0f, 2.0f, 0.6f, {3101, 3102}},  // 8
    {"bat_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[9], 0.8f, 0.2f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 4.0f, 2.0f, 0.6f, {3101, 3102}},  // 9
    {"bee_yellow", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[10], 0.4f, 0.1f, 1.0f, 5, 1, 25, 4, 0, 10, 1.5f, 4.0f, 4.0f, 1.5f, {3101, 3102}},  // 10
    {"bee_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[11], 0.5f, 0.1f, 1.0f, 5, 1, 25, 4, 0, 10, 1.5f, 4.0f, 4.0f, 1.5f, {3101, 3102}},  // 11
    {"bee_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[12], 0.6f, 0.1f, 1.0f, 5, 1, 25, 4, 0, 10, 1.5f, 4.0f, 4.0f, 1.5f, {3101, 3102}},  // 12
    {"mushroom_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[13], 0.8f, 0.15f, 1.0f, 15, 4, 25, 6, 0, 10, 1.5f, 5.0f, 2.0f, 1.5f, {3101, 3102}},  // 13
    {"mushroom_violet", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[14], 0.8f, 0.15f, 1.0f, 15, 4, 25, 6, 0, 10, 1.5f, 5.0f, 2.0f, 1.5f, {3101, 3102}},  // 14
    {"pumpkin", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[15], 1.0f, 0.18f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 15
    {"kobold", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[16], 0.8f, 0.18f, 1.0f, 20, 5, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 16
    {"roper_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[17], 0.8f, 0.18f, 1.0f, 15, 6, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 17
    {"roper_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[18], 0.8f, 0.18f, 1.0f, 15, 10, 35, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 18
    {"roper_blue", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[19], 0.8f, 0.18f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 19
    {"roper_yellow", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[20], 0.8f, 0.18f, 1.0f, 15, 1, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 20
    {"roper_pink", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[21], 0.8f, 0.18f, 1.0f, 25, 10, 30, 8, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 21
    {"rabbit", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[22], 0.8f, 0.15f, 1.0f, 15, 5, 20, 8, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 22
    {"king_slime", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[23], 0.8f, 0.55f, 1.0f, 10, 20, 30, 8, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 23
    {"mouse_panel", ENEMY_MODEL_SKINNED, 0, 0.8f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 24
    {"rerado", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[25], 0.6f, 0.25f, 1.0f, 150, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 25
    {"stone_tunny", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[26], 0.6f, 0.25f, 1.0f, 15, 30, 25, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 26
    {"zazuru", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[27], 0.6f, 0.18f, 1.0f, 150, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 27
    {"glyph", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[28], 0.6f, 0.18f, 1.0f, 150, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 1.2f, {3101, 3102}},  // 28
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[29], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 29
    {"wren", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[30], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 30
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[31], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 31
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[32], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 32
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[33], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 33
    {"salamander", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[34], 0.9f, 0.18f, 1.0f, 15, 0, 40, 40, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 34
    {"gold_golem", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[35], 0.6f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 35
    {"silver_golem", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[36], 0.6f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 36
    {"bomb_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[37], 0.9f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 37
    {"bomb_blue", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[38], 0.9f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 38
    {"bomb_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[39], 0.9f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 39
    {"bomb_yellow", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[40], 0.9f, 0.18f, 1.0f, 15, 0, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 40
    {"alma", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[41], 0.6f, 0.18f, 1.0f, 305, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 41
    {"hydra", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[42], 1.0f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 42
    {"father", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[43], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 43
    {"knight_blue", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[44], 0.8f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 44
    {"knight_gray", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[45], 0.95f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 45
    {"knight_gold", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[46], 0.8f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 46
    {"knight_green", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[47], 0.9f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 47
    {"knight_red", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[48], 0.92f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 48
    {"king_knight", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[49], 1.2f, 0.18f, 1.0f, 15, 30, 2, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 49
    {"skeleton_white", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[50], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 50
    {"skeleton_gold", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[51], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 51
    {"GHOST_O", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[52], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 52
    {"GHOST_N", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[53], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 53
    {"king_bat", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[54], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 54
    {"king_pumpkin", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[55], 0.9f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 55
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[56], 0.95f, 0.18f, 1.0f, 15, 6, 10, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 56
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[57], 0.95f, 0.18f, 1.0f, 15, 10, 10, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 57
    {" ", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[58], 0.95f, 0.18f, 1.0f, 15, 1, 10, 4, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 58
    {"mouse_brave", ENEMY_MODEL_SKINNED, 1, 0.8f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 59
    {"mouse_tunny", ENEMY_MODEL_SKINNED, 2, 0.8f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 60
    {"golem", ENEMY_MODEL_SKINNED, 3, 0.9f, 0.65f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 61
    {"golem_right", ENEMY_MODEL_SKINNED, 4, 0.9f, 0.45f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 62
    {"golem_left", ENEMY_MODEL_SKINNED, 5, 0.9f, 0.45f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 63
    {"golem_dark", ENEMY_MODEL_SKINNED, 6, 0.8f, 0.65f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 64
    {"golem_dark_right", ENEMY_MODEL_SKINNED, 7, 0.8f, 0.45f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 65
    {"golem_dark_left", ENEMY_MODEL_SKINNED, 8, 0.8f, 0.45f, 1.0f, 150, 25, 1, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 66
    {"caterpillar", ENEMY_MODEL_SKINNED, 9, 1.3f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 67
    {"crab", ENEMY_MODEL_SKINNED, 10, 1.0f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 3.6f, {3101, 3102}},  // 68
    {"crab_black", ENEMY_MODEL_SKINNED, 11, 1.3f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 3.6f, {3101, 3102}},  // 69
    {"jellyfish", ENEMY_MODEL_SKINNED, 12, 1.0f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 70
    {"jellyfish_red", ENEMY_MODEL_SKINNED, 13, 0.8f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 71
    {"devil_hand", ENEMY_MODEL_SKINNED, 14, 0.8f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 72
    {"armgolem", ENEMY_MODEL_SKINNED, 15, 1.1f, 0.45f, 1.0f, 1, 0, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 73
    {"armgolem_core", ENEMY_MODEL_SKINNED, 16, 1.1f, 0.45f, 1.0f, 1, 25, 0, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 74
    {"armgolem_right_hand", ENEMY_MODEL_SKINNED, 17, 1.1f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 75
    {"armgolem_left_hand", ENEMY_MODEL_SKINNED, 18, 1.1f, 0.45f, 1.0f, 150, 25, 20, 30, 0, 10, 4.0f, 3.0f, 4.5f, 0.6f, {3101, 3102}},  // 76
    {"primeval_body", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[77], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 77
    {"primeval_feather", ENEMY_MODEL_SPRITE, ENEMY_KIND_SHEETS[78], 0.6f, 0.18f, 1.0f, 15, 30, 20, 20, 0, 10, 1.5f, 2.0f, 2.0f, 0.6f, {3101, 3102}},  // 78
    {"", ENEMY_MODEL_END, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, {-1, -1}},  // the end row
};

// The live kind table that the rest of the dungeon code reads and that the loader edits. Rows are
// picked by index. Name lookups scan from row 0 and stop at the first row whose model kind is
// ENEMY_MODEL_END, or at ENEMY_KIND_CAPACITY. Where names overlap, the lookup takes the longest
// one that prefixes the line. A line starting "golem_dark_left" matches "golem" (5 bytes),
// "golem_dark" (10) and "golem_dark_left" (15), and resolves to row 66.
EnemyKind gEnemyKinds[ENEMY_KIND_CAPACITY];

// loadEnemyKinds calls this before it parses "data/enemy.txt". A kind that the file does not name
// therefore keeps its compiled values instead of values from an earlier load. A matched line
// overwrites that row's six stats, clamped to 0..ENEMY_STAT_MAX, and resets both drop slots to -1
// before it reads the drop names. The copy below is not bounded by the capacity, so
// ENEMY_KIND_CAPACITY must be at least the 80 compiled rows.
void resetEnemyKinds() {
    // Clears the whole capacity, not just the compiled part. Rows past the copy then hold no
    // values left over from an earlier run. Name lookups never reach them, because the scan stops
    // at the copied end row.
    memset(gEnemyKinds, 0, sizeof gEnemyKinds);
    // Copies all 80 rows, including the end row. Its ENEMY_MODEL_END model kind is what stops
    // findEnemyKindAt, so leaving it out would let the scan run on to the capacity. Rows named " "
    // are skipped by the name scan as blank, so data files can never name them. They are only
    // reached by their number.
    memcpy(gEnemyKinds, COMPILED_KINDS, sizeof COMPILED_KINDS);
}

// Pins the compiled table at 80 rows: kinds 0 through 78 plus the end row. The trailing comments
// on each row give its index, and other code refers to kinds by those indices. A new kind belongs
// before the end row, and both this count and the sheet count below have to grow with it.
static_assert(sizeof COMPILED_KINDS / sizeof COMPILED_KINDS[0] == 80);
// Each sprite row takes its sheet from ENEMY_KIND_SHEETS at its own row number, and the highest
// such row is 78, which needs 79 entries. The skinned rows (24 and 59 through 76) carry plain
// model numbers 0 through 18 instead, so their slots in ENEMY_KIND_SHEETS are not read by this
// table.
static_assert(ENEMY_KIND_SHEET_COUNT == 79, "a sheet entry for every compiled kind");
