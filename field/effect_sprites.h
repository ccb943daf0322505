// field/effect_sprites.h: the sprites of the attack objects and of the
// hard-coded effect objects that the world effects pass draws, group by
// group, with the per-kind rules of size, colour and picture cell kept as
// small pure functions (the pass and the tests read them alike). Main
// thread, once per drawn frame, in the order drawWorldEffects gives.
#pragma once
#include <cstdint>

struct AttackObject;
struct EffectObject;
class GfxDevice;

// The groups of attack-object sprites: shot picture added, effect picture
// added, effect picture darkening.
enum AttackSpriteGroup : int32_t { ATTACK_SPRITES_SHOT = 0, ATTACK_SPRITES_EFFECT = 1, ATTACK_SPRITES_DARK = 2 };
// The groups of effect-object sprites: shot picture, effect picture, smoke.
enum EffectSpriteGroup : int32_t { EFFECT_SPRITES_SHOT = 0, EFFECT_SPRITES_EFFECT = 1, EFFECT_SPRITES_SMOKE = 2 };

// Walk the pools up to their marks and draw every object of the group's
// kinds by its row; the caller has bound the group's picture and blending.
void drawAttackSprites(int32_t group, int32_t count);
void drawEffectSprites(int32_t group, int32_t count);

// ---- The effect objects' picture rules, as the effect-object table names
// them: one sprite group's drawing of one object (slot its pool index).
void drawGroundRings(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawShockRings(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawProjectileStreak(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSparkle(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawPrizeSwarm(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawFence(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawTwinRings(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawPaleRingSlice(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawRingSlice(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSpiralBand(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSkillArch(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSnowFlake(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawEnemyOrb(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawRisingFlame(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawBubble(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawGroundWave(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawWeaponTrail(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawLongStreak(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawConvergedStreak(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawGatheringStreak(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawChargeSpark(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawUpburst(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawGuardSpark(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawGlowSprite(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawFlare(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawShotBurst(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawObjectGlow(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawEmber(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawConvergingSpark(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawFallingGlow(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawImpactFlash(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawGrowingFlash(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawHeroGroundStar(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSkillEmitter(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawTwinStar(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawRisingSparkle(GfxDevice* d, const EffectObject& o, int32_t slot);
void drawSmokePuff(GfxDevice* d, const EffectObject& o, int32_t slot);

// ---- The rules, pure.

// The width of a beam of attack kind 30, 136, 154, 104, 116, 121, 137, 157
// or 158 at an age (variant: kind 104's longer beam); below 0 nothing is
// drawn.
float attackBeamWidth(int32_t kind, int32_t age, int32_t variant);
// The animation cell (0..) of attack kinds 33, 37, 118 and 163 by age.
int32_t attackSpriteFrame(int32_t kind, int32_t age);
// The kind-131 blot's scale by age.
float blotScale(int32_t age);
// The grey of a swing-arc-free attack sprite of kinds 31, 90, 152, 107, 38,
// 30, 136, 154, 33, 37, 118, 163 by age; 0 or below draws nothing.
int32_t attackSpriteGrey(int32_t kind, int32_t age);

// The samples first..last (of 0..99) in a swing arc's window at an age,
// and c, one more than their count; none when last < first.
struct SwingWindow {
    int32_t first, last, c;
};
SwingWindow swingWindow(int32_t kind, int32_t age);
// The size of sample t, the j-th (from 1) of the window, for an arc of base
// scale s.
float swingSampleSize(int32_t kind, int32_t j, int32_t c, int32_t t, float s);

// The weapon trail's grey by age; 0 or below draws nothing.
int32_t trailGrey(int32_t age);
// The grey of one layer of the ground or shock rings of kind 65, 97, 98 or
// 114 whose layer age is t (the object's age, or 14 less for the delayed
// layer); 0 or below draws nothing.
int32_t ringLayerGrey(int32_t kind, int32_t age, int32_t t);
// A smoke puff's grey by kind and age, and its animation cell 0..4.
int32_t smokeGrey(int32_t kind, int32_t age);
int32_t smokeFrame(int32_t age);
