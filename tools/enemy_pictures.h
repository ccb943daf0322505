// tools/enemy_pictures.h: the creature enemies' character sheets for the
// picture tool. Each family has a look of its own (slimes, bats, bees,
// mushrooms, the pumpkin, the kobold, ropers, the rabbit, the wren, the
// salamander, golems, bombs, knights, skeletons, ghosts and the ending's
// apparition and its feather), drawn in the shared sheet layout's ten frames
// (five facings, standing and stepping) with bold shapes and a dark outline,
// so they read at the size the floor camera shows them. The story's people
// keep the person figure of the sheet tool.
#pragma once
#include <cstdint>

#include "tools/picture_canvas.h"

bool isEnemySheet(int32_t sheet);
// Frame `frame` (facing frame % 5, 0 front .. 4 back, the side ones looking
// toward +x; step frame / 5) of a creature's sheet: 64 x 96 on the colour key.
Canvas drawEnemyFrame(int32_t sheet, int32_t frame);
