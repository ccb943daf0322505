// dungeon/enemy_death.cpp: damage to an enemy, its death (kill combo,
// experience, the drop roll) and the dying sequences, the boss endings
// among them.
#include <cmath>

#include "adventurers/adventurers_state.h"
#include "dungeon/enemies.h"
#include "dungeon/loot_odds.h"
#include "dungeon/pickups.h"
#include "dungeon/spawn_tables.h"
#include "engine/overlay_screen.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "field/field_state.h"
#include "shop/shop.h"

// dropRandomItem draws uniformly from the first v + 1 entries, so entries near the end come up
// only on later floors or with the larger add.
const int32_t RANDOM_DROP_IDS[RANDOM_DROP_COUNT] = {4008, 4001, 4025, 4009, 4026, 4002, 4003, 4027, 4004, 4028,
                                                    4017, 4012, 4029, 4005, 4013, 4031, 4018, 4014, 4033, 4007};

namespace {

constexpr int32_t HIT_FLASH = 30;
// At most this many small pickups (or single experience points) from one hit.
constexpr int32_t SMALL_PICKUPS_MAX = 25;
// The floor condition under which addExperience doubles every award.
constexpr int32_t CONDITION_DOUBLE_EXP = 2;
// Set on a one-in-three chance when an ordinary enemy dies off a boss floor.
constexpr int32_t RESPAWN_FRAMES = 600;
// A dying bomb blasts on this frame even if it touches nothing. Its first dying frame is raised to
// 480 (blue), 360 (green) or 240 (the others), so the blast comes 60, 180 or 300 frames later.
constexpr int32_t BOMB_BLAST_FRAME = 540;
// The second kill of each of these two bosses in dungeon 1 always drops its
// slot-0 item: {kind, first-kill flag, second-kill flag}.
constexpr int32_t FORCED_DROPS[2][3] = {{KIND_KING_SLIME, 240, 241}, {KIND_MOUSE_PANEL, 242, 243}};

AdventurerRecord* runAdventurer() {
    // Null for an out-of-range choice; the experience and level steps then do nothing.
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return nullptr;
    return &runningGameState().adventurers[gChosenAdventurer];
}

// A strong adventurer gets half the rewards of weak enemies (at least one).
int32_t weakEnemyShare(int32_t n, const Enemy& e) {
    const AdventurerRecord* a = runAdventurer();
    // For example level 20 against an enemy of level 9 halves the share, since 20 > 18: 5 becomes
    // 2, and 1 becomes 0, which is raised back to 1.
    if (n > 0 && a && a->level >= 9 && a->level > 2 * e.level) {
        n /= 2;
        if (n < 1) n = 1;
    }
    return n;
}

void sprayGem(const Enemy& e, int32_t callerWord) {
    // The drop kind comes from pickDropKind, half a unit above the enemy's feet. callerWord is 1
    // from a hit and 0 from a kill.
    sprayDropsRandomPlus(partyOwner(), e.position.x, e.position.y + 0.5f, e.position.z, pickDropKind(), 1, 1.0f, 0,
                         callerWord);
}

void addExperience(int32_t amount) {
    AdventurerRecord* a = runAdventurer();
    if (!a) return;
    a->experience += isFloorConditionActive(CONDITION_DOUBLE_EXP) ? 2 * amount : amount;
}

// Only the state changes; the kind, the timers and the position stay, which is why dyingOrdinary
// can set respawnTimer after freeing.
void freeEnemy(Enemy& e) { e.state = ENEMY_FREE; }

void turnDying(Enemy& e) {
    e.state = ENEMY_DYING;
    // Clearing the count makes the new dying sequence start at frame 1 on its next update.
    e.dyingFrames = 0;
}

void effectSetAt(Enemy& e, float x, float y, float z, int32_t set, float scale) {
    spawnEffectSet(&e, x, y, z, set, scale, -1, 0.0f, 0);
}

void slowMotionAndGuard(int32_t slowMotion, int32_t invincibility) {
    gRun.slowMotionTimer = slowMotion;
    makeLeaderInvincible(invincibility);
}

// Fades alpha by step; below 0 the record is freed. True once freed.
bool fadeOut(Enemy& e, int32_t step) {
    // For example step 16 takes an alpha of 100 to 4 after six frames and to −12 on the seventh,
    // which frees the record.
    e.alpha -= step;
    if (e.alpha >= 0) return false;
    freeEnemy(e);
    return true;
}

void turnOtherLivingDying(const Enemy& e) {
    // Records that are already dying or free are left as they are.
    for (Enemy& o : gEnemies)
        if (&o != &e && o.state == ENEMY_ALIVE) turnDying(o);
}

bool anotherLivingOfKind(const Enemy& e) {
    for (const Enemy& o : gEnemies)
        if (&o != &e && o.state == ENEMY_ALIVE && o.kind == e.kind) return true;
    return false;
}

// An item drop of the kind's slot on this floor; false when it lists none.
bool dropKindItem(Enemy& e, int32_t slot) {
    int32_t id = getKindDropItem(e.kind, slot, e.variant);
    // −1 and 0 both mean the kind lists no item for this slot.
    if (id == -1 || id == 0) return false;
    int32_t flag = 0;
    if (slot == 0) {
        int32_t row = findItemDef(id);
        // Only slot 0 can set the flag: on a coin, when the merchant level plus one is below the
        // item's si.
        if (row >= 0 && runningGameState().merchantLevel + 1 < gItemDefinitions[row].si) flag = randomInt() & 1;
    }
    sprayDropsRandomPlus(partyOwner(), e.centre.x, e.centre.y, e.centre.z, id + PICKUP_ITEM_FIRST, 1, 0.0f, flag, 0);
    return true;
}

void dropRandomItem(Enemy& e, int32_t add, int32_t cap) {
    // For example floor 5 of dungeon 2 gives (5 + 4) / 3 = 3. With add 4 and cap 7 that is 7, so
    // indices 0 to 7; with add 7 and cap 19 it is 10, so indices 0 to 10.
    int32_t v = static_cast<int32_t>(static_cast<float>(gFloorIndex + 2 * gRun.dungeonIndex) / 3.0f) + add;
    if (v > cap) v = cap;
    int32_t id = RANDOM_DROP_IDS[randomInt() % (v + 1)];
    sprayDropsRandomPlus(partyOwner(), e.centre.x, e.centre.y, e.centre.z, id + PICKUP_ITEM_FIRST, 1, 0.0f, 0, 0);
}

bool forcedDrop(const Enemy& e) {
    // Only in dungeon 1. A boss's first kill sets its first flag and gives no forced drop; the
    // second kill sets the second flag and forces one; later kills return false.
    if (gRun.dungeonIndex != 1) return false;
    uint8_t* flags = runningGameState().storyFlags;
    for (const auto& row : FORCED_DROPS) {
        if (e.kind != row[0]) continue;
        if (!flags[row[1]]) {
            flags[row[1]] = 1;
            return false;
        }
        if (flags[row[2]]) return false;
        flags[row[2]] = 1;
        return true;
    }
    return false;
}

void rollDrop(Enemy& e) {
    // The odds accumulate into per-mille bounds. For example odds 0.3, 0.1, 0.2 give bounds 300,
    // 400, 600, and a roll of 350 falls in class 1.
    int32_t r = randomInt() % 1000;
    bool boss = isBossKind(e.kind);
    // Called before the roll, so the story flags advance on every drop roll for these kinds.
    bool forced = forcedDrop(e);
    float bound[DROP_CLASSES];
    float sum = 0.0f;
    for (int32_t i = 0; i < DROP_CLASSES; i++) {
        sum += gDropOdds.odds[i];
        bound[i] = sum * 1000.0f;
    }
    float roll = static_cast<float>(r);
    if (!forced && roll < bound[0]) {
        // A boss in the two random classes gets nothing, and the odds are not updated.
        if (boss) return;
        dropRandomItem(e, 4, 7);
        updateDropOdds(0, 0);
    } else if (!forced && roll < bound[1]) {
        if (boss) return;
        dropRandomItem(e, 7, 19);
        updateDropOdds(0, 1);
    } else if (forced || roll < bound[2]) {
        // A forced drop always takes class 2; −1 is reported when the kind lists no item for the
        // slot.
        updateDropOdds(0, dropKindItem(e, 0) ? 2 : -1);
    } else if (roll < bound[3]) {
        updateDropOdds(0, dropKindItem(e, 1) ? 3 : -1);
    } else if (roll < bound[4]) {
        updateDropOdds(0, dropKindItem(e, 2) ? 4 : -1);
    } else {
        updateDropOdds(0, -1);
    }
}

// Every kind number from KIND_BOMB_RED to KIND_BOMB_YELLOW counts as a bomb.
bool isBomb(int32_t kind) { return kind >= KIND_BOMB_RED && kind <= KIND_BOMB_YELLOW; }

// A bomb moving fast enough goes off on another enemy or a map surface.
bool bombTouches(const Enemy& e) {
    const Vector3& v = e.velocity;
    float speed = sqrtf(v.x * v.x + v.z * v.z);
    // A bomb moving at 0.01 or less horizontally never goes off by touch.
    if (speed <= 0.01f) return false;
    for (const Enemy& o : gEnemies) {
        // Dying records count as well; only free records and records with a negative kind are
        // skipped.
        if (&o == &e || o.state == ENEMY_FREE || o.kind < 0) continue;
        float dx = o.position.x - e.position.x, dz = o.position.z - e.position.z;
        if (sqrtf(dx * dx + dz * dz) < 1.5f) return true;
    }
    const EnemyKind& kind = enemyKindOf(e);
    float reach = 3.0f * kind.wallRadius * kind.scale;
    float dx = v.x, dz = v.z;
    // A slow bomb's probe is stretched to the reach. For example wallRadius 0.5 at scale 1 gives a
    // reach of 1.5, so a speed of 0.3 along x probes 1.5 along x.
    if (speed < reach) {
        dx = v.x / speed * reach;
        dz = v.z / speed * reach;
    }
    float t = 0.0f;
    CollisionHit hit = {};
    if (!castMapSegment(e.position.x, e.position.y + 0.2f, e.position.z, dx, 0.0f, dz, &t, &hit)) return false;
    // A damage surface does not set the bomb off, and only a hit inside the probe (t < 1) counts.
    return hitSurface(hit) != SURFACE_DAMAGE && t < 1.0f;
}

void dyingBomb(Enemy& e) {
    int32_t least = e.kind == KIND_BOMB_BLUE ? 480 : e.kind == KIND_BOMB_GREEN ? 360 : 240;
    // Raised only on the first dying frame; after that, updateDyingEnemy's count climbs from here
    // toward BOMB_BLAST_FRAME.
    if (e.dyingFrames < least) e.dyingFrames = least;
    if (!bombTouches(e) && e.dyingFrames != BOMB_BLAST_FRAME) return;
    // The record is freed first, but the effect and the blast attack still read its position.
    freeEnemy(e);
    playSoundEffect(SOUND_EXPLOSION);
    effectSetAt(e, e.position.x, e.position.y, e.position.z, EFFECT_SET_BLAST, 2.0f);
    startCameraShake(32, 4, 4, 1.0f);
    spawnEnemyAttack(e, ATTACK_DEATH_BLAST, ATTACK_SIDE_TRAP);
}

// The duel bosses' poses while the floor script plays their defeat.
void posedAtStart(Enemy& e, float dz) {
    const Vector3& start = gFloorPlan.floorStartPos;
    // Three units to the −x side of the floor start, offset along z by the boss's own amount,
    // facing +x (yaw π/2).
    e.position = Vector3{start.x - 3.0f, start.y, start.z + dz};
    setMotion(e.motion, MOTION_STAND);
    e.motion.direction = 2;
    e.yaw = PI / 2.0f;
}

void shrinkAndRise(Enemy& e) {
    // With scaleX 1.0 the record is freed after about 20 frames. Its height follows the script
    // timer: a timer of 40 puts it at 10.
    e.scaleX -= 0.05f;
    e.scaleY += 0.2f;
    e.position.y = static_cast<float>(gFloorScript.sequenceTimer) * 0.25f;
    if (e.scaleX < 0.0f) freeEnemy(e);
}

void dyingDuelBoss(Enemy& e, int32_t n, int32_t slowMotion, float poseDz, int32_t shrinkState) {
    if (n == 1) slowMotionAndGuard(slowMotion, 1200);
    // The thief does not end the fight on frame 60.
    if (e.kind != KIND_DUEL_THIEF && n == 60) endFightIfLastOfKind(e);
    // In dungeon 5 the script poses are skipped, and the boss fades at 16 a frame from frame 60.
    if (gRun.dungeonIndex == 5) {
        if (n >= 60) fadeOut(e, 16);
        return;
    }
    if (gFloorScript.state == 5) posedAtStart(e, poseDz);
    else if (gFloorScript.state == shrinkState) shrinkAndRise(e);
}

void dyingDuelArcher(Enemy& e, int32_t n) {
    if (n == 1) {
        slowMotionAndGuard(60, 1200);
        // The archer ends the fight at once; clearBossArena then breaks the arena's objects over
        // the following frames.
        turnOtherLivingDying(e);
    }
    clearBossArena(e, n);
    // From script state 9 the archer is placed each frame at a fixed z and starts fading once the
    // sequence timer is past 60.
    if (gFloorScript.state >= 9) {
        e.motion.direction = 2;
        e.position = Vector3{gFloorPlan.floorStartPos.x - 3.0f, gFloorPlan.floorStartPos.y, 55.5f};
        e.yaw = PI / 2.0f;
        if (gFloorScript.sequenceTimer > 60) fadeOut(e, 16);
    }
}

// The 3D bosses: bursts until 120 and a fade from 100.
void dying3DBoss(Enemy& e, int32_t n, int32_t motion) {
    if (n == 1) slowMotionAndGuard(60, 1200);
    if (n == 60) endFightIfLastOfKind(e);
    // stepBossDeathBurst fires on frames 1, 9, 17 and so on up to 113.
    if (n > 0 && n < 120) stepBossDeathBurst(e);
    if (n >= 100) {
        e.alpha -= 8;
        if (e.alpha < 0) {
            // Clamped to 0 before the arms copy it, so an arm is never given a negative alpha.
            e.alpha = 0;
            freeEnemy(e);
        }
        // The golem arms go with the body (the jellyfish carry none). A free
        // record keeps the kind it last had: an arm left from an earlier
        // floor is no arm of this one.
        if (e.kind != KIND_JELLYFISH && e.kind != KIND_JELLYFISH_RED)
            for (Enemy& arm : gEnemies)
                if (arm.state != ENEMY_FREE && isGolemArm(arm.kind)) {
                    arm.alpha = e.alpha;
                    // The state is copied too, so the arms are freed on the same frame as the
                    // body.
                    arm.state = e.state;
                }
    }
    // Set every frame, so the defeated motion holds for the whole sequence.
    setEnemyMotion(e, motion);
}

void dyingArmgolem(Enemy& e, int32_t n) {
    // Pinned at height 1 with no vertical speed, which cancels the dying gravity.
    e.position.y = 1.0f;
    e.velocity.y = 0.0f;
    if (n == 1) slowMotionAndGuard(60, 1200);
    if (gRun.dungeonIndex == 5 && n >= 60) {
        if (n == 60) endFightIfLastOfKind(e);
        fadeOut(e, 4);
    }
    // The bursts fall on frames 65, 73 and so on up to 233.
    if (n > 60 && n < 240) stepBossDeathBurst(e);
    if (n >= 302) setEnemyMotion(e, MOTION_ARMGOLEM_FALLEN);
    else if (n >= 2) setEnemyMotion(e, MOTION_ARMGOLEM_FALLING);
}

void dyingArmgolemCore(Enemy& e, int32_t n) {
    e.position.y = 1.0f;
    e.velocity.y = 0.0f;
    setEnemyMotion(e, MOTION_ARMGOLEM_FALLING);
    if (gRun.dungeonIndex == 5 && n >= 60) fadeOut(e, 16);
}

void dyingKing(Enemy& e, int32_t n) {
    if (n == 1) {
        // While another of the kind still lives, the leader's guard is only 60 frames, since the
        // fight goes on.
        slowMotionAndGuard(60, anotherLivingOfKind(e) ? 60 : 1200);
        startCameraShake(8, 4, 4, 1.0f);
        playSoundEffect(SOUND_EXPLOSION);
        playSoundEffect(SOUND_THUD);
        effectSetAt(e, e.centre.x, e.centre.y, e.centre.z, EFFECT_SET_BURST, 1.0f);
        // The king is hidden from frame 1; its bursts start at 65 and it is freed at 120.
        e.alpha = 0;
    }
    if (n == 60) endFightIfLastOfKind(e);
    if (n > 60) stepBossDeathBurst(e);
    if (n == 120) freeEnemy(e);
}

void dyingMouse(Enemy& e, int32_t n) {
    setEnemyMotion(e, MOTION_MOUSE_DEFEATED);
    if (n == 1) slowMotionAndGuard(60, 1200);
    if (n == 20 || n == 38) {
        startCameraShake(8, 4, 4, 1.0f);
        playSoundEffect(SOUND_HEAVY_LANDING);
    }
    if (n == 60) {
        startDefeatOrbit();
        // At frame 60 the mouse is moved to a fixed point and turned to yaw −π, other effects are
        // cleared and the remaining enemies start dying.
        e.position = Vector3{-40.0f, 0.0f, -40.0f};
        e.yaw = -PI;
        resetEffects(0);
        turnOtherLivingDying(e);
    }
    if (n == 200) startAfterimage(80);
    if (n == 280 || n == 284) {
        startCameraShake(24, 4, 4, 1.0f);
        playSoundEffect(SOUND_HEAVY_LANDING);
        startAfterimage(32);
    }
    if (n >= 300) {
        // Fades by 2 a frame from frame 300, clamped at 0; motes spawn until frame 347, and the
        // record is freed at 500.
        e.alpha = e.alpha - 2 < 0 ? 0 : e.alpha - 2;
        if (n < 348) {
            float u = randomUnit();
            float u2 = randomUnit();
            spawnEffectObject(&e, e.position.x + (u - 0.5f) * 5.0f, 0.5f, e.position.z + u2 * 6.0f, EFFECT_DEATH_MOTES, 0.4f, 3);
        }
    }
    if (n == 500) freeEnemy(e);
}

void dyingRevivable(Enemy& e, int32_t n) {
    // The skeleton collapses at frame 1 and starts rising at 60; at 90 it uses one revive and
    // lives again.
    if (n == 1) {
        setMotion(e.motion, MOTION_SKELETON_COLLAPSE);
        playSoundEffect(SOUND_BONES_FALL);
    } else if (n == 60) {
        setMotion(e.motion, MOTION_SKELETON_RISE);
        playSoundEffect(SOUND_BONES_RISE);
    } else if (n == 90) {
        e.revives--;
        e.state = ENEMY_ALIVE;   // with the HP killEnemy gave back
    }
}

void dyingOrdinary(Enemy& e, int32_t n) {
    // Runs only on the second dying frame, so the record is freed one frame after its death.
    if (n != 2) return;
    freeEnemy(e);
    // Trap-spawned and summoned records never respawn.
    if (e.trapSpawned == 0 && e.summoned == 0 && randomInt() % 3 == 0 && !isBossFloor()) e.respawnTimer = RESPAWN_FRAMES;
    startCameraShake(8, 4, 4, 1.0f);
    playSoundEffect(SOUND_DEFEATED);
    effectSetAt(e, e.centre.x, e.centre.y, e.centre.z, EFFECT_SET_BURST, 0.7f);
}

}  // namespace

void damageEnemy(Enemy& e, int32_t amount, int32_t flags) {
    float before = e.hp;
    e.hp -= static_cast<float>(amount);
    e.hitFlash = HIT_FLASH;
    // The kind hooks run before the popups, the pickups and the death test.
    if (e.kind == KIND_DUEL_THIEF) onDuelThiefDamaged(e);
    else if (e.kind == KIND_GLYPH) onGlyphDamaged(e);
    else if (e.kind == KIND_ALMA) onAlmaDamaged(e);
    // A zero hit shows no labels and gives no pickups.
    if (amount == 0) flags = 0;
    spawnDamagePopup(e.centre.x, e.centre.y, e.centre.z, amount, POPUP_TYPE_ENEMY_DAMAGE);
    // Flag bit k shows the k-th label.
    constexpr int32_t LABELS[4][2] = {{1, POPUP_TYPE_LABEL_FIRST},
                                      {2, POPUP_TYPE_LABEL_FIRST + 1},
                                      {4, POPUP_TYPE_LABEL_FIRST + 2},
                                      {8, POPUP_TYPE_LABEL_FIRST + 3}};
    // Each label shown gets the next index (0, 1, ...) in the popup's amount slot, which stacks
    // the labels.
    int32_t stack = 0;
    for (const auto& label : LABELS)
        if (flags & label[0]) spawnDamagePopup(e.centre.x, e.centre.y, e.centre.z, stack++, label[1]);
    if (flags != 0) {
        // Pickups come from the HP the hit actually took, a quarter of it capped at 25. For
        // example 30 HP hit for 50 gives 30 / 4 = 7.
        int32_t absorbed = static_cast<int32_t>(before) < amount ? static_cast<int32_t>(before) : amount;
        int32_t n = absorbed / 2 / 2;
        if (n > SMALL_PICKUPS_MAX) n = SMALL_PICKUPS_MAX;
        n = weakEnemyShare(n, e);
        for (int32_t i = 0; i < n; i++) {
            // When gSEasyDisp is set, each pickup becomes one experience point added directly
            // instead of a gem.
            if (gSEasyDisp == 0) sprayGem(e, 1);
            else addExperience(1);
        }
    }
    // The armgolem's hook runs after the popups and before the death test.
    if (e.kind == KIND_ARMGOLEM) onArmgolemDamaged(e);
    // Any HP below 1 counts as dead: 0.5 is set to 0.
    if (e.hp >= 1.0f) return;
    e.hp = 0.0f;
    // A kill delay keeps the record alive at 0 HP.
    if (e.killDelay <= 0) killEnemy(e);
}

void killEnemy(Enemy& e) {
    e.hp = 0.0f;
    // A skeleton with revives left comes back with full HP.
    if ((e.kind == KIND_SKELETON_WHITE || e.kind == KIND_SKELETON_GOLD) && e.revives > 0) {
        e.hp = e.maxHp;
        e.shownHp = 0.0f;
    }
    e.dyingFrames = 0;
    e.state = ENEMY_DYING;
    // While revives remain, the rewards below are skipped, so they come only with the final death.
    if (e.revives > 0) return;

    FloorStatus& combo = gFloorStatus;
    // Consecutive kills of one kind build the combo, although trap-spawned and summoned kills do
    // not add to it; any other kind resets it to 0.
    if (e.kind == combo.enemyKillComboKind) {
        if (e.trapSpawned == 0 && e.summoned == 0) combo.enemyKillCombo++;
    } else {
        combo.enemyKillCombo = 0;
    }
    combo.enemyKillComboKind = e.kind;

    const EnemyKind& kind = enemyKindOf(e);
    // For example baseExp 10, level 6 and combo 2 give (10 + 3) × 0.8 + 2 = 12.4, truncated to 12.
    int32_t n = static_cast<int32_t>(static_cast<float>(kind.baseExp + e.level / 2) * 0.8f +
                                     static_cast<float>(combo.enemyKillCombo));
    if (e.trapSpawned == 1 || e.summoned == 1) n = 1;
    if (e.trapSpawned == 2) n = 0;
    n = weakEnemyShare(n, e);
    // A kind with no base experience gives nothing, even when trap-spawned or summoned.
    if (kind.baseExp == 0) n = 0;
    for (int32_t i = 0; i < n; i++) {
        if (gSEasyDisp == 0) sprayGem(e, 0);
        else addExperience(10);
    }
    AdventurerRecord* a = runAdventurer();
    // levelUp is called at most once per kill, however far the experience passes the mark.
    if (gSEasyDisp != 0 && n > 0 && a && a->experience >= a->nextLevelExp) levelUp(*a);

    // Summoned enemies still roll for a drop; trap-spawned ones never do.
    if (e.trapSpawned == 0) rollDrop(e);
}

void stepBossDeathBurst(Enemy& e) {
    // Fires on dying frames 1, 9, 17 and so on. Each burst lands within ±2.5 of the enemy
    // horizontally and up to 5 above it.
    if (e.dyingFrames % 8 != 1) return;
    startCameraShake(8, 4, 4, 1.0f);
    playSoundEffect(SOUND_EXPLOSION);
    playSoundEffect(SOUND_THUD);
    float u1 = randomUnit();
    float u2 = randomUnit();
    float u3 = randomUnit();
    effectSetAt(e, e.position.x + (u1 - 0.5f) * 5.0f, e.position.y + u2 * 5.0f, e.position.z + (u3 - 0.5f) * 5.0f,
                EFFECT_SET_BURST, 1.0f);
}

Enemy* endFightIfLastOfKind(Enemy& e) {
    for (Enemy& o : gEnemies)
        if (&o != &e && o.state == ENEMY_ALIVE && o.kind == e.kind) return &o;
    for (Enemy& o : gEnemies) {
        if (o.state != ENEMY_ALIVE) continue;
        // Every living record turns dying, including `e` itself if it still counts as alive.
        turnDying(o);
        setMotion(o.motion, MOTION_DEFEATED);
    }
    return nullptr;
}

void clearBossArena(Enemy& e, int32_t frame) {
    BreakableObjects& b = gBreakableObjects;
    for (int32_t k = 0; k < b.count && k < BREAKABLE_OBJECT_MAX; k++) {
        if (!b.alive[k]) continue;
        // Object k bursts at frame 10 + 4k and vanishes ten frames later: object 2 bursts at 18
        // and is removed at 28.
        if (frame == 10 + 4 * k) {
            float x = b.position[k][0], y = b.position[k][1] + 2.0f, z = b.position[k][2];
            spawnEffect(&e, x, y, z, PARTICLE_BLAST_CORE, 1.0f, -1, 0.0f, 0);
            spawnEffect(&e, x, y, z, PARTICLE_BLAST_SPRAY, 1.0f, -1, 0.0f, 0);
            spawnEffect(&e, x, y, z, PARTICLE_BLAST_DUST, 0.4f, -1, 0.0f, 0);
            // The break sound plays only for every third object.
            if (k % 3 == 0) playSoundEffect(SOUND_OBJECT_BREAKS);
            startCameraShake(10, 4, 4, 1.0f);
        }
        if (frame == 20 + 4 * k) b.alive[k] = 0;
    }
    if (frame == 30) turnOtherLivingDying(e);
}

void updateDyingEnemy(Enemy& e) {
    // Refreshed on every dying frame, so allocEnemy's count of reuse scans starts only once the
    // record is freed.
    e.reuseTimer = ENEMY_REUSE_SCANS;
    // Counted before use, so each sequence's first frame is 1.
    int32_t n = ++e.dyingFrames;
    // The dying records keep falling with no speed limit; a kicked one falls at half the rate.
    e.velocity.y -= e.kicked ? 0.025f : 0.05f;
    switch (e.kind) {
    case KIND_DUEL_THIEF: dyingDuelBoss(e, n, 120, -1.5f, 6); break;
    case KIND_GLYPH: case KIND_ALMA: dyingDuelBoss(e, n, 60, -6.5f, 7); break;
    case KIND_DUEL_ARCHER: dyingDuelArcher(e, n); break;
    case KIND_JELLYFISH: case KIND_JELLYFISH_RED: dying3DBoss(e, n, MOTION_JELLYFISH_DEFEATED); break;
    case KIND_CRAB: case KIND_CRAB_BLACK: dying3DBoss(e, n, MOTION_CRAB_DEFEATED); break;
    case KIND_CATERPILLAR: dying3DBoss(e, n, MOTION_CATERPILLAR_DEFEATED); break;
    case KIND_GOLEM: case KIND_GOLEM_DARK: dying3DBoss(e, n, MOTION_GOLEM_DEFEATED); break;
    case KIND_ARMGOLEM: dyingArmgolem(e, n); break;
    case KIND_ARMGOLEM_CORE: dyingArmgolemCore(e, n); break;
    case KIND_KING_SLIME: case KIND_KING_KNIGHT: case KIND_KING_BAT: case KIND_KING_PUMPKIN: dyingKing(e, n); break;
    case KIND_MOUSE_PANEL: case KIND_MOUSE_BRAVE: case KIND_MOUSE_TUNNY: dyingMouse(e, n); break;
    default:
        // Any kind without a sequence of its own ends here: a bomb, a record that still has
        // revives, or an ordinary death.
        if (isBomb(e.kind)) dyingBomb(e);
        else if (e.revives > 0) dyingRevivable(e, n);
        else dyingOrdinary(e, n);
    }
}
