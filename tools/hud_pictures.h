// tools/hud_pictures.h: the HUD's pictures for the picture tool, to the
// layout of field/hud_cells.h: its pieces in the item window picture, the
// gauges, the enemy panel, the minimap's tiles and the experience ring.
#pragma once
#include <cstdint>

#include "engine/sprites.h"
#include "tools/picture_canvas.h"

// A cell of field/hud_cells.h as a flat panel.
void cellPanel(Canvas& c, const SpriteSource& cell, float radius, uint32_t fill, uint32_t edge, float width);
// The HUD's pieces of the item window picture, where they leave the list
// window's pieces alone.
void drawHudPieces(Canvas& c);
Canvas drawGauges(int32_t width, int32_t height, uint32_t first, uint32_t second);
Canvas drawEnemyPanel();
// An enemy kind's icon for the enemy panel, 64 x 64.
Canvas drawEnemyIcon(int32_t kind);
Canvas drawMinimap();
Canvas drawExperienceRing();
