// field/effect_cells.h: the cells of the two 256 x 256 effect sheets,
// "bmp/effect_shot.bmp" (the shot picture) and "bmp/effect.bmp" (the effect
// picture), and of the paralysis marks "bmp/effect_mahi.bmp", as the world
// effect passes and the template meshes read them. The picture tool draws
// every listed cell with the look named, in list order (a later cell may
// cover part of an earlier one where the drawing shares texels).
#pragma once
#include <cstdint>

// What a cell shows. The sheets are drawn on the colour key, which loads as
// transparent black: nothing under the additive and darkening blends, and
// nothing under the 3D pass's alpha blending either. A cell that pass draws
// is drawn crisp (LOOK_CRISP added to its look): its faint edge is keyed
// away and the rest brightened, so no dark rim shows around it.
enum EffectCellLook : int32_t {
    LOOK_GLOW = 0,     // a round glow, brightest at the centre
    LOOK_STREAK = 1,   // a bright line down the middle, the length of the cell
    LOOK_RING = 2,     // a bright ring
    LOOK_STAR = 3,     // a four-pointed spark
    LOOK_PUFF = 4,     // a soft cloud
    LOOK_BAND = 5,     // a band bright across its middle rows
    LOOK_SHAPE_MASK = 0xFF,
    LOOK_CRISP = 0x100,
};

struct EffectCell {
    int32_t x, y, w, h;
    int32_t look;    // EffectCellLook
    uint32_t hue;    // 0xAARRGGBB at full strength
};

constexpr uint32_t EFFECT_HUE_WHITE = 0xFFFFFFFF;
constexpr uint32_t EFFECT_HUE_GOLD = 0xFFFFE0A0;
constexpr uint32_t EFFECT_HUE_SKY = 0xFFA0D0FF;
constexpr uint32_t EFFECT_HUE_EMBER = 0xFFFFA080;
constexpr uint32_t EFFECT_HUE_LEAF = 0xFFB0FFB0;
constexpr uint32_t EFFECT_HUE_GREY = 0xFFC0C0C0;

// The shot picture: arrows and slashes, the burst of kind 31 and the
// swing arcs' sparks.
constexpr EffectCell SHOT_CELL_ARROW = {0, 0, 32, 121, LOOK_STREAK, EFFECT_HUE_WHITE};
constexpr EffectCell SHOT_CELL_NEEDLE = {32, 0, 32, 121, LOOK_STREAK, EFFECT_HUE_SKY};
constexpr EffectCell SHOT_CELL_SHARD = {64, 0, 16, 64, LOOK_STREAK, EFFECT_HUE_GOLD};
constexpr EffectCell SHOT_CELL_SPARK = {160, 32, 32, 32, LOOK_STAR, EFFECT_HUE_WHITE};
constexpr EffectCell SHOT_CELL_SLASH = {64, 64, 128, 64, LOOK_BAND, EFFECT_HUE_SKY};
constexpr EffectCell SHOT_CELL_BURST = {0, 192, 64, 64, LOOK_RING, EFFECT_HUE_GOLD};
constexpr EffectCell SHOT_CELL_TALL = {64, 192, 32, 64, LOOK_STREAK, EFFECT_HUE_EMBER};
constexpr EffectCell SHOT_CELL_WAVE = {192, 128, 64, 64, LOOK_RING | LOOK_CRISP, EFFECT_HUE_SKY};   // and kind 114
constexpr EffectCell SHOT_CELL_RING = {0, 128, 32, 32, LOOK_RING, EFFECT_HUE_WHITE};

constexpr EffectCell SHOT_CELLS[] = {
    SHOT_CELL_ARROW, SHOT_CELL_NEEDLE, SHOT_CELL_SHARD, SHOT_CELL_SLASH,
    {80, 0, 32, 32, LOOK_STAR | LOOK_CRISP, EFFECT_HUE_GOLD},   // the 3D pass's tumbling shards (kind 126)
    {112, 0, 32, 32, LOOK_STAR | LOOK_CRISP, EFFECT_HUE_SKY},
    {144, 0, 32, 32, LOOK_STAR | LOOK_CRISP, EFFECT_HUE_EMBER},
    {80, 32, 32, 32, LOOK_STAR | LOOK_CRISP, EFFECT_HUE_LEAF},
    {112, 32, 32, 32, LOOK_STAR | LOOK_CRISP, EFFECT_HUE_WHITE},
    SHOT_CELL_SPARK,
    {192, 0, 64, 64, LOOK_GLOW | LOOK_CRISP, EFFECT_HUE_EMBER},   // the 3D pass's shots and streaks
    {96, 128, 16, 32, LOOK_STREAK | LOOK_CRISP, EFFECT_HUE_WHITE},
    {96, 160, 16, 16, LOOK_STREAK | LOOK_CRISP, EFFECT_HUE_GOLD},
    SHOT_CELL_RING,                                       // the ground rings; gCellQuads[0]
    {32, 128, 32, 32, LOOK_GLOW, EFFECT_HUE_GOLD},
    {64, 128, 32, 32, LOOK_STAR, EFFECT_HUE_WHITE},       // gCellQuads[2]
    {0, 160, 32, 32, LOOK_GLOW, EFFECT_HUE_SKY},          // the swing arcs' two sparks
    {32, 160, 32, 32, LOOK_GLOW, EFFECT_HUE_GOLD},
    SHOT_CELL_WAVE,
    {192, 192, 64, 64, LOOK_GLOW | LOOK_CRISP, EFFECT_HUE_LEAF},
    {128, 192, 64, 64, LOOK_GLOW | LOOK_CRISP, EFFECT_HUE_SKY},
    SHOT_CELL_BURST, SHOT_CELL_TALL,
};

// The effect picture: sparks, smoke, rings, strips and the trail.
constexpr EffectCell EFFECT_CELL_TWIN_STAR_A = {64, 32, 32, 32, LOOK_STAR, EFFECT_HUE_GOLD};
// The paralysis marks: six frames 32 wide and 64 high side by side.
constexpr int32_t PARALYSIS_FRAME_COUNT = 6;
constexpr int32_t PARALYSIS_FRAME_WIDTH = 32;
constexpr int32_t EFFECT_SMOKE_ROW = 160;    // five frames, 32 wide, growing
constexpr int32_t EFFECT_BURST_ROW = 192;    // eight frames, 32 wide, a ring spreading
constexpr int32_t EFFECT_FLARE_ROW = 224;    // eight frames, 32 wide, a spark fading
constexpr int32_t EFFECT_FRAME_COUNT = 8;
constexpr int32_t EFFECT_SMOKE_FRAMES = 5;

constexpr EffectCell EFFECT_CELLS[] = {
    {0, 0, 64, 64, LOOK_GLOW, EFFECT_HUE_SKY},            // gCornerQuad: a wide glow
    {64, 0, 64, 32, LOOK_BAND, EFFECT_HUE_SKY},           // gBandRingStrip
    EFFECT_CELL_TWIN_STAR_A,                              // gPairQuads[0]
    {128, 0, 64, 128, LOOK_STREAK, EFFECT_HUE_WHITE},     // gCurveStrip: its width runs across u
    {192, 0, 32, 128, LOOK_STREAK, EFFECT_HUE_GOLD},      // gPillarQuad, gArchStrip
    {224, 0, 32, 64, LOOK_STREAK, EFFECT_HUE_SKY},        // gGroundCellQuad, the beams' half quad
    {224, 64, 32, 64, LOOK_STREAK, EFFECT_HUE_EMBER},
    {0, 64, 32, 64, LOOK_STREAK, EFFECT_HUE_WHITE},       // gStripeQuads[0], gHangingQuad
    {32, 64, 32, 64, LOOK_STREAK, EFFECT_HUE_SKY},        // gStripeQuads[1]
    {64, 64, 64, 64, LOOK_BAND, EFFECT_HUE_LEAF},         // gMidQuad, gFunnelStrip
    {96, 32, 32, 32, LOOK_BAND, EFFECT_HUE_GOLD},         // the trail, gPairQuads[1]
    {0, 128, 32, 32, LOOK_GLOW, EFFECT_HUE_WHITE},        // gCellQuads[0..7]
    {32, 128, 32, 32, LOOK_GLOW, EFFECT_HUE_SKY},
    {64, 128, 32, 32, LOOK_STAR, EFFECT_HUE_WHITE},
    {96, 128, 32, 32, LOOK_GLOW, EFFECT_HUE_GOLD},
    {128, 128, 32, 32, LOOK_STREAK, EFFECT_HUE_EMBER},
    {160, 128, 32, 32, LOOK_RING, EFFECT_HUE_LEAF},
    {192, 128, 32, 32, LOOK_STREAK, EFFECT_HUE_SKY},
    {224, 128, 32, 32, LOOK_GLOW, EFFECT_HUE_EMBER},
    {192, 160, 32, 32, LOOK_GLOW | LOOK_CRISP, EFFECT_HUE_WHITE},   // the report's confetti
    {224, 160, 32, 32, LOOK_STREAK, EFFECT_HUE_GOLD},     // the wide beams' half quad
};
