// dungeon/block_shape_cells.h: the generator's block shapes as the links
// they join, which the minimap's tiles are laid out by. The floor generator
// fits each route cell's block by them and the picture tool draws the tiles
// from them, so a tile opens on exactly the sides its block does.
#pragma once
#include <cstdint>

// Five shapes (cross, straight, T, corner, dead end) in four quarter turns:
// pattern p is shape p % 5 turned p / 5 times. Only the centre and its four
// side neighbours are compared, given as up, left, centre, right, down.
constexpr int32_t BLOCK_SHAPE_COUNT = 5;
constexpr int32_t BLOCK_TURN_COUNT = 4;
constexpr int32_t BLOCK_PATTERN_COUNT = BLOCK_SHAPE_COUNT * BLOCK_TURN_COUNT;
enum BlockLink : int32_t { LINK_UP, LINK_LEFT, LINK_CENTRE, LINK_RIGHT, LINK_DOWN, BLOCK_LINK_COUNT };
constexpr int32_t BLOCK_SHAPE_PATTERNS[BLOCK_PATTERN_COUNT][BLOCK_LINK_COUNT] = {
    {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {1, 0, 1, 1, 0}, {0, 0, 1, 1, 0},   // turn 0
    {1, 1, 1, 1, 1}, {1, 0, 1, 0, 1}, {1, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 0, 1},   // turn 1
    {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 0, 1}, {0, 1, 1, 0, 0},   // turn 2
    {1, 1, 1, 1, 1}, {1, 0, 1, 0, 1}, {1, 1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 0, 1, 0, 0},   // turn 3
};
