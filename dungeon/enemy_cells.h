// dungeon/enemy_cells.h: the character sheet each compiled enemy kind is
// drawn from on the floor, by kind number; -1 for a kind drawn as a model
// (or not drawn). The compiled kind table takes its sprite kinds' sheets
// from here, and the picture tool cuts each kind's enemy-panel icon from
// the same sheet.
#pragma once
#include <cstdint>

constexpr int32_t ENEMY_KIND_SHEETS[] = {
      5,   8,   4,   9,   7,   6,  11,  13,   // 0..7
     12,  14,  17,  16,  15,  18,  34,  19,   // 8..15
     20,  22,  24,  21,  25,  23,  26,  33,   // 16..23
     -1,  27,  -1,  30,  41,  31,  48,  35,   // 24..31
     35,  35,  46,  44,  45,  49,  51,  50,   // 32..39
     52,  42,  23,  65,  53,  54,  55,  56,   // 40..47
     57,  58,  59,  60,  61,  62,  63,  64,   // 48..55
     22,  24,  21,  -1,  -1,  -1,  -1,  -1,   // 56..63
     -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,   // 64..71
     -1,  -1,  -1,  -1,  -1,  66,  67,        // 72..78
};
constexpr int32_t ENEMY_KIND_SHEET_COUNT = (int32_t)(sizeof ENEMY_KIND_SHEETS / sizeof ENEMY_KIND_SHEETS[0]);
