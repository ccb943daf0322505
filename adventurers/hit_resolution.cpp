// What one attack object touches at its position, and the consequences:
// an enemy's damage with its knock-back, flinch and hit-stop; the controlled
// character's damage, guard, stun and push; the blows on chests, trees,
// grass and gates. One target per call. Main thread.
#include <cmath>
#include <initializer_list>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/bag.h"
#include "adventurers/balloon.h"
#include "adventurers/hit_broad_phase.h"
#include "adventurers/party.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/loaders.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "engine/story_flags.h"
#include "field/field_state.h"
#include "shop/shop.h"

namespace {

// Passed to showLastHit for each enemy struck; HIT_STOP is started on every enemy or character
// hit, and CRITICAL_HIT_STOP is started after it for the party's criticals.
constexpr int32_t LAST_HIT_FRAMES = 180;
constexpr int32_t HIT_STOP = 4;
constexpr int32_t CRITICAL_HIT_STOP = 8;
// Used both as the row index and as the kind given to getEnemyLevelScale whenever ownerEnemy is
// outside the pool's range.
constexpr int32_t NO_OWNER_ROW = 26;             // the attacker row of an object without an owner

// Label bits of a hit on an enemy, as damageEnemy shows them.
constexpr int32_t LABEL_CRITICAL = 1, LABEL_BACK = 2, LABEL_SIDE = 4, LABEL_BUSY = 8;

// buffTimers is indexed from ITEM_SPEED_MEDICINE, so medicine must be that item or a later one; a
// buff counts as running while its timer is above zero.
bool buffRuns(const PartyState& p, int32_t medicine) { return p.buffTimers[medicine - ITEM_SPEED_MEDICINE] > 0; }

bool isAnyOf(int32_t v, std::initializer_list<int32_t> list) {
    for (int32_t x : list)
        if (v == x) return true;
    return false;
}

// Adds or subtracts whole turns until the angle lies in [-PI, PI]; for example 4.0 becomes 4.0 -
// 2PI ≈ -2.28.
float wrapAngle(float a) {
    while (a > PI) a -= 2.0f * PI;
    while (a < -PI) a += 2.0f * PI;
    return a;
}

// The facing offset of a target with heading `heading` toward the object;
// 0 when it faces the object squarely.
float facingOffset(float dx, float dz, float heading) { return wrapAngle(atan2f(dx, dz) - heading + PI); }

// Truncates toward zero, so times(7, 1.5f) gives 10, not 10.5 or 11.
int32_t times(int32_t damage, float f) { return (int32_t)((float)damage * f); }

// Damage below 1 still deals 1; then a chance of a little more.
int32_t withBonus(int32_t damage) {
    // The modulus is damage / 5, so 12 gets 12 or 13 (modulus 2), while anything under 5,
    // including the lifted 1, gets 0 or 1 extra from the low random bit.
    if (damage < 1) damage = 1;
    return damage + (damage >= 5 ? randomInt() % (damage / 5) : (randomInt() & 1));
}

// Only the owner's index is range-checked; its kind is used as stored to pick the row.
const EnemyKind& attackerRow(const AttackObject& a) {
    if (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE) return gEnemyKinds[gEnemies[a.ownerEnemy].kind];
    return gEnemyKinds[NO_OWNER_ROW];
}
int32_t attackerKind(const AttackObject& a) {
    return (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE) ? gEnemies[a.ownerEnemy].kind : NO_OWNER_ROW;
}

// Two effect objects, a then b, at one point and one scale.
void effectObjects(float x, float y, float z, int32_t a, int32_t b, float scale) {
    spawnEffectObject(nullptr, x, y, z, a, scale, 1);
    spawnEffectObject(nullptr, x, y, z, b, scale, 1);
}

// Scans the whole ring, so an object whose serial is still recorded on a target is not resolved
// against it again.
bool serialSeen(const int32_t* ring, int32_t serial) {
    for (int32_t i = 0; i < ENEMY_HIT_SERIALS; ++i)
        if (ring[i] == serial) return true;
    return false;
}

// ---- Step 1: the enemies.

struct EnemyHit {
    // The tried point, the offset from the object to it (dx, dy, dz), its horizontal distance h,
    // its scaled reach, and whether it is the body centre.
    Vector3 point;
    float dx, dy, dz, h;
    float reach;
    bool onCentre;
};

bool crab(int32_t kind) { return kind == KIND_CRAB || kind == KIND_CRAB_BLACK; }

// A cylinder test: horizontally the object's radius plus the point's reach, vertically the point's
// half-height v against 0.8 of the object's radius. For example, with hitRadius 2 and reach 3, h =
// 4.9 gives 2.9 < 3, so it hits.
bool testPoint(const AttackObject& a, const Enemy& e, const Vector3& p, float r, bool centre, EnemyHit& out) {
    const EnemyKind& row = gEnemyKinds[e.kind];
    float dx = p.x - a.position.x, dy = p.y - a.position.y, dz = p.z - a.position.z;
    // Keeps h above zero, since hitEnemy divides by it.
    if (dx == 0.0f && dz == 0.0f) dz = 0.01f;
    float h = sqrtf(dx * dx + dz * dz);
    float reach = r * row.hitRadius * row.scale;
    float v = r * row.centreHeight * row.scale;
    // The 0.8 factor here is the same one the broad phase widens boxes by, so its candidate list
    // does not drop a hit this test finds.
    if (!(h - a.hitRadius < reach && dy - 0.8f * a.hitRadius < v && -v < dy + 0.8f * a.hitRadius)) return false;
    out = EnemyHit{p, dx, dy, dz, h, reach, centre};
    return true;
}

// Points are tried in enemyHitPoints order and the first that passes is kept, so a crab's body is
// preferred over its legs and claws.
bool findEnemyPoint(const AttackObject& a, const Enemy& e, EnemyHit& out) {
    EnemyHitPoint points[ENEMY_HIT_POINTS_MAX];
    int32_t n = enemyHitPoints(e, points);
    for (int32_t k = 0; k < n; ++k)
        if (testPoint(a, e, *points[k].at, points[k].radius, points[k].centre, out)) return true;
    return false;
}

// A dying enemy stays hittable only while kicked; a trap's object passes over the enemy that owns
// it.
bool skipEnemy(const AttackObject& a, const Enemy& e) {
    if (e.dormancy > 0 || e.busy != 0) return true;
    if (a.side == ATTACK_SIDE_TRAP && a.ownerEnemy == e.index) return true;
    if (e.state != ENEMY_ALIVE && e.state != ENEMY_DYING) return true;
    if (e.state == ENEMY_DYING && e.kicked == 0) return true;
    return serialSeen(e.hitSerials, a.serial);
}

// Defences scale with the square of sizeFactor: defence 20 at size 1.5 becomes 45.
int32_t baseDamage(const AttackObject& a, const Enemy& e) {
    const EnemyKind& row = gEnemyKinds[e.kind];
    int32_t def = 0, mdef = 0;
    if (!e.noDefence) {
        def = (int32_t)((float)row.defence * e.sizeFactor * e.sizeFactor);
        mdef = (int32_t)((float)row.magicDefence * e.sizeFactor * e.sizeFactor);
    }
    float atk, mag;
    if (a.side == ATTACK_SIDE_PARTY) {
        atk = (float)gParty.totals[0];
        mag = (float)gParty.totals[2];
    } else {
        const EnemyKind& attacker = attackerRow(a);
        float scale = getEnemyLevelScale(attackerKind(a));
        atk = (float)attacker.attack * scale;
        mag = (float)attacker.magic * scale;
    }
    // Example: attack 100 against defence 45 gives 50 - 11.25 = 38.75, truncated to 38. The result
    // can be negative.
    int32_t physical = (int32_t)(atk / 2.0f - (float)def / 4.0f);
    int32_t magical = (int32_t)(mag / 2.0f - (float)mdef / 4.0f);
    int32_t v;
    if (isAnyOf(a.kind, {ATTACK_DEATH_BLAST, ATTACK_CHARGED_BOLT, ATTACK_MAGIC_BLAST, ATTACK_MAGIC_BEAM, ATTACK_BARRAGE,
                         ATTACK_ORBIT, ATTACK_BLACK_HOLE})) v = magical;
    else if (isAnyOf(a.kind, {ATTACK_DASH_STRIKE, ATTACK_SLASH_WAVE, ATTACK_FIST_DASH_STRIKE, ATTACK_VOLLEY,
                              ATTACK_BOUNCING_ARROW, ATTACK_PULL})) v = (physical + magical) / 2;
    else v = physical;
    // power scales the chosen value, which is then truncated again.
    return (int32_t)((float)v * a.power);
}

// The dark-soul particle replaces every other effect on party hits; a blocked hit from either side
// shows the 41/42 pair.
void enemyHitEffects(const AttackObject& a, float x, float y, float z, bool blocked) {
    if (a.side == ATTACK_SIDE_PARTY && gParty.darkSoulTimer > 0)
        spawnEffect(nullptr, x, y, z, PARTICLE_DARK_HIT, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
    else if (a.side == ATTACK_SIDE_PARTY && !blocked)
        a.critical ? effectObjects(x, y, z, 3, 15, 0.2f) : effectObjects(x, y, z, 1, 25, 0.2f);
    else if (blocked)
        effectObjects(x, y, z, 41, 42, 0.2f);
    else
        effectObjects(x, y, z, 1, 25, 0.2f);
}

// Checks run in order and the first match wins, so a throw sounds the same even when blocked.
int32_t enemyHitSound(const AttackObject& a, bool blocked) {
    if (a.kind == ATTACK_THROW) return SOUND_VORTEX;
    if (blocked) return SOUND_SPARKS;
    if (a.side == ATTACK_SIDE_TRAP) return SOUND_THUD;
    if (a.critical) return SOUND_EXPLOSION;
    if (a.kind == ATTACK_FIST) return SOUND_THUD;
    if (a.kind == ATTACK_FIST_SECOND || a.kind == ATTACK_FIST_DASH_STRIKE) return SOUND_BURN_HIT;
    if (isAnyOf(a.kind, {ATTACK_GRAB, ATTACK_GRAB_BLOW, ATTACK_GRAB_FINISH}))
        return (randomInt() & 1) ? SOUND_THUD : SOUND_BURN_HIT;
    if (isAnyOf(a.kind, {ATTACK_SWORD_SWING, ATTACK_THRUST, ATTACK_ASSASSIN_STRIKE, ATTACK_DARK_STRIKE,
                         ATTACK_DARK_CRITICAL})) return SOUND_SLASH_HIT;
    return SOUND_THUD;
}

// a0 is 0 when the enemy faces the object squarely and near ±PI when the object is behind it.
int32_t hitEnemy(AttackObject& a, int32_t slot, const EnemyHit& hit) {
    const Enemy& e = gEnemies[slot];
    const EnemyKind& row = gEnemyKinds[e.kind];
    float a0 = facingOffset(hit.dx, hit.dz, e.yaw);
    bool blocked = e.kind == KIND_DEVIL_HAND;
    // Unless the crab is in AI state 6 and turned over, a hit on a leg or claw, or one more than
    // 0.9424778 rad off its front, is blocked.
    if (crab(e.kind) && !(aiState(e) == 6 && crabTurnedOver(e) == 1))
        blocked = blocked || !hit.onCentre || fabsf(a0) >= 0.9424778f;

    // The impact point lies on the near edge of the struck point's reach, toward the object, and
    // 85% of the way up from the object to that point.
    float ix = hit.point.x - hit.reach * hit.dx / hit.h;
    float iy = a.position.y + 0.85f * hit.dy;
    float iz = hit.point.z - hit.reach * hit.dz / hit.h;
    float vh = sqrtf(a.velocity.x * a.velocity.x + a.velocity.z * a.velocity.z);
    // k rescales the object's horizontal velocity to length 0.7: at speed 3.5, k is 0.2. An object
    // with no horizontal speed gives no horizontal knock.
    float k = vh > 0.0f ? 0.7f / vh : 0.0f;
    // The unreduced factor, kept for the push that finishes a kicked enemy.
    const float k0 = k;
    // Recorded first, so this object cannot hit the same enemy again.
    markEnemyHitBy(slot, a.serial);

    int32_t damage = 0, labels = 0;
    const bool vortex = a.kind == ATTACK_THROW;
    // A throw deals no damage. It stuns only kinds with modelKind 0 other than the wisp, for 120
    // or 600 frames less the object's age, never below zero: age 200 with no boss gives 400.
    if (vortex) {
        if (row.modelKind == 0 && e.kind != KIND_WISP) {
            int32_t l = hasBossOnFloor() ? 120 : 600;
            stunEnemy(slot, l - a.age > 0 ? l - a.age : 0);
            startHitStop(HIT_STOP);
            k = 0.0f;
        }
    } else {
        gParty.hitFlags |= 2;
        damage = baseDamage(a, e);
        if (a.side == ATTACK_SIDE_PARTY) {
            // The floor doubling and the buff doubling stack, so both together multiply by four.
            if (isFloorConditionActive(5) || isFloorConditionActive(3)) damage *= 2;
            if (buffRuns(gParty, ITEM_POWER_MEDICINE) || buffRuns(gParty, ITEM_ALL_BUFF_MEDICINE)) damage *= 2;
        } else if (isFloorConditionActive(4) || isFloorConditionActive(3)) {
            damage *= 2;
        }
        // Integer halving after any doubling: 15 becomes 7.
        if (isFloorConditionActive(7) || isFloorConditionActive(6)) damage /= 2;
        if (crab(e.kind) && hit.onCentre && a.kind == ATTACK_DEATH_BLAST && aiState(e) != 6) flipCrab(slot);
        // Guarding needs no hit stun and an offset under 1.0995574 rad. It blocks the hit and
        // raises the guard.
        if (e.blocking && e.hitStun == 0 && fabsf(a0) < 1.0995574f) {
            blocked = true;
            raiseEnemyGuard(slot);
        }
        if (aiState(e) >= 1 && aiState(e) <= 6) {
            damage = times(damage, 1.2f);
            labels |= LABEL_BUSY;
        }
        // Back and side are exclusive: 1.5 times at or beyond 3PI/4, otherwise 1.2 times at or
        // beyond PI/4.
        if (fabsf(a0) >= 3.0f * PI / 4.0f) {
            damage = times(damage, 1.5f);
            labels |= LABEL_BACK;
        } else if (fabsf(a0) >= PI / 4.0f) {
            damage = times(damage, 1.2f);
            labels |= LABEL_SIDE;
        }
        if (a.side == ATTACK_SIDE_PARTY) {
            if (gParty.berserkTimer > 0 || gParty.darkSoulTimer > 0) damage = times(damage, 1.5f);
            if (a.critical) {
                damage *= 2;
                labels |= LABEL_CRITICAL;
            }
        }
        // Blocked hits deal 0. The iron slime keeps its value, clamped at 0, without the bonus.
        // Others go through withBonus, so they deal at least 1.
        if (blocked) damage = 0;
        else if (e.kind == KIND_SLIME_IRON) damage = damage > 0 ? damage : 0;
        else damage = withBonus(damage);

        // 60 frames for a magic blast and 40 otherwise; later steps may set this again.
        flinchEnemy(slot, a.kind == ATTACK_MAGIC_BLAST ? 60 : 40);
        if (!blocked) flashEnemyWhite(slot, 6);
        // An enemy that is kicked and out of hit points keeps 0.3 of the knock, whatever its guard
        // mode or the attack kind.
        if (e.kicked && e.hp <= 0.0f) {
            k *= 0.3f;
        } else {
            if (e.guardMode == 1) k = 0.0f;
            else if (e.guardMode == 2) k *= 0.5f;
            switch (a.kind) {
            case ATTACK_PULL: k = 0.0f; startEnemySplit(slot); flinchEnemy(slot, 60); break;
            case ATTACK_DASH_CRASH: k *= 1.5f; flinchEnemy(slot, 60); break;
            case ATTACK_BARRAGE: case ATTACK_LANCE_FLURRY: case ATTACK_FAN_SHOTS: case ATTACK_BUBBLE_FAN:
            case ATTACK_WIDE_SHOT: k *= 0.3f; break;
            case ATTACK_HELD_BEAM: k *= 0.1f; break;
            case ATTACK_SCATTER_FAN: case ATTACK_AIMED_FAN: k *= 0.2f; break;
            // Bit 1 of hitFlags cancels a fist's knock entirely; otherwise it keeps 0.2.
            case ATTACK_FIST: k = (gParty.hitFlags & 1) ? 0.0f : k * 0.2f; break;
            default: break;
            }
        }
        // Cleared on every damaging hit, then set to 30 for the two grab kinds, which also cancel
        // the knock.
        holdEnemyKill(slot, 0);
        if (a.kind == ATTACK_GRAB || a.kind == ATTACK_GRAB_BLOW) {
            holdEnemyKill(slot, 30);
            k = 0.0f;
        }
        startHitStop(HIT_STOP);
    }

    // Whether the blow moves the enemy.
    bool killsKicked = e.kicked && e.hp - (float)damage <= 0.0f;
    // A finishing blow on a kicked enemy always moves it, with k0 and a 0.5 lift. Otherwise the
    // enemy moves only if its hitResponse is 0 and the hit was neither blocked nor met with guard
    // mode 1; if it does not move, the flinch is set to 0.
    if ((e.hitResponse == 0 && !blocked && e.guardMode != 1) || killsKicked) {
        knockEnemyBack(slot, killsKicked ? Vector3{k0 * a.velocity.x, 0.5f, k0 * a.velocity.z}
                                         : Vector3{k * a.velocity.x, 0.3f, k * a.velocity.z});
    } else {
        flinchEnemy(slot, 0);
    }

    enemyHitEffects(a, ix, iy, iz, blocked);
    if ((a.kind == ATTACK_BOLT || a.kind == ATTACK_CHARGED_BOLT) && damage > 0)
        spawnEffectObject(nullptr, e.centre.x, e.centre.y, e.centre.z, EFFECT_DRAIN_ORBS, 0.2f, 1);
    playSoundEffect(enemyHitSound(a, blocked));

    showLastHit(e.index, LAST_HIT_FRAMES);
    if (a.critical && a.side == ATTACK_SIDE_PARTY && !vortex) startHitStop(CRITICAL_HIT_STOP);
    // The recorded damage is capped at the truncated hit points: 40 against 25.7 records 25.
    int32_t hpLeft = (int32_t)e.hp;
    gCombat.lastDamage = damage < hpLeft ? damage : hpLeft;
    // A dying (kicked) enemy is pushed but not damaged again: its reward is paid.
    if (!vortex && e.state == ENEMY_ALIVE) woundEnemy(slot, damage, labels);
    // Played only when hit points are exactly 0 and the enemy has a guard mode.
    if (e.guardMode != 0 && e.hp == 0.0f) playEnemyMotion(slot, MOTION_DEFEATED);
    // Every hit resolved here counts, even one blocked or dealing 0.
    return 1;
}

// The first enemy, in pool order, that the object hits.
int32_t resolveEnemies(AttackObject& a) {
    // The list stays null when hitCandidates returns -1, and then slots run 0 to ENEMY_POOL_SIZE -
    // 1.
    const int16_t* list = nullptr;
    int32_t n = hitCandidates(a, &list);
    if (n < 0) n = ENEMY_POOL_SIZE;
    for (int32_t c = 0; c < n; ++c) {
        const int32_t slot = list ? list[c] : c;
        const Enemy& e = gEnemies[slot];
        if (skipEnemy(a, e)) continue;
        EnemyHit hit;
        if (findEnemyPoint(a, e, hit)) return hitEnemy(a, slot, hit);
    }
    return 0;
}

// ---- Step 2: the controlled character.

bool magicKind(int32_t kind) {
    // These kinds take the magic path in playerDamage and the magic hit effect in resolvePlayer.
    return isAnyOf(kind, {ATTACK_DEATH_BLAST, ATTACK_SALAMANDER_BODY, ATTACK_SPIT, ATTACK_SPIKE, ATTACK_BOUNCING_BALL,
                          ATTACK_BUBBLE, ATTACK_SLAM, ATTACK_BOMB_BLAST, ATTACK_GHOST_TRAP, ATTACK_GHOST_SHOT,
                          ATTACK_SCREECH, ATTACK_FAN_SPREAD, ATTACK_DASH_BODY, ATTACK_SWEEP_BEAM});
}

int32_t playerHitSound(int32_t kind) {
    if (isAnyOf(kind, {ATTACK_SLIME_BODY, ATTACK_ROPER_BODY, ATTACK_SALAMANDER_BODY})) return SOUND_SHATTER;
    if (isAnyOf(kind, {ATTACK_KNIGHT_CHARGE, ATTACK_THIEF_BLOW, ATTACK_BEE_STING, ATTACK_GLYPH_SLASH,
                       ATTACK_GLYPH_SLASH_ENRAGED})) return SOUND_CUT_HIT;
    if (kind == ATTACK_SPIT) return SOUND_MAGIC_HIT;
    return SOUND_THUD;
}

// 0 not guarded, 1 guarded, 2 parried (the object breaks).
int32_t guardOf(AttackObject& a, PartyState& p, float px, float pz) {
    // Only a character whose action state is free can guard or dodge. The angle test compares the
    // push direction with the character's facing.
    if (p.actionState != ACTION_FREE) return 0;
    if (fabsf(wrapAngle(atan2f(px, pz) - p.facing + PI)) >= PI / 4.0f) return 0;
    int32_t who = gChosenAdventurer;
    // Adventurers 0 and 5 block these two thrown kinds, and the object keeps flying.
    if ((who == 0 || who == 5) && (a.kind == ATTACK_KOBOLD_THROW || a.kind == ATTACK_LOBBED_SHOT)) {
        playSoundEffect(SOUND_CLANG);
        return 1;
    }
    // Adventurer 0 parries these three kinds; resolvePlayer then sets the object's kind to 0.
    if (who == 0 && isAnyOf(a.kind, {ATTACK_SPIT, ATTACK_SLASH_WAVE, ATTACK_GHOST_SHOT})) {
        playSoundEffect(SOUND_CLANG);
        return 2;
    }
    // Adventurer 1 dodges while tapWindow is between 1 and 29, which starts a 30-frame dodge
    // timer.
    if (who == 1 && p.tapWindow >= 1 && p.tapWindow <= 29) {
        p.dodgeTimer = 30;
        setMotion(p.motions[0], MOTION_RERADO_DODGE);
        playSoundEffect(SOUND_ITEM_SHOWN);
        return 1;
    }
    return 0;
}

// Whole numbers throughout, as the blows dealt to enemies are once their
// attack is known: only the attacker's level scale is a float product.
int32_t playerDamage(const AttackObject& a, const PartyState& p) {
    const EnemyKind& row = attackerRow(a);
    float l = getEnemyLevelScale(attackerKind(a));
    int32_t damage;
    if (magicKind(a.kind)) {
        // Example: magic 30 at scale 1.5 gives 45 / 2 = 22, minus a defence of 20 / 4 = 5, so 17.
        // A magic guard that triggers cuts this to 4.
        damage = (int32_t)((float)row.magic * l) / 2 - p.totals[3] / 4;
        if (tryItemEffect(ITEM_MAGIC_GUARD, 10, 5)) damage /= 4;
    } else {
        int32_t atk = (int32_t)((float)row.attack * l);
        // Contact hits use a quarter of attack instead of half.
        damage = (a.kind == ATTACK_CONTACT ? atk / 4 : atk / 2) - p.totals[1] / 4;
        if (tryItemEffect(ITEM_PHYSICAL_GUARD, 10, 5)) damage /= 4;
    }
    // Each halving truncates. A result below 1 is lifted to 1 by withBonus in resolvePlayer before
    // any trap cap.
    if (p.berserkTimer > 0 || p.darkSoulTimer > 0) damage /= 2;
    if (isFloorConditionActive(0) || isFloorConditionActive(3)) damage *= 2;
    if (isFloorConditionActive(8) || isFloorConditionActive(6)) damage /= 2;
    if (buffRuns(p, ITEM_GUARD_MEDICINE) || buffRuns(p, ITEM_ALL_BUFF_MEDICINE)) damage /= 2;
    return damage;
}

int32_t resolvePlayer(AttackObject& a) {
    PartyState& p = gParty;
    // While invincible, the character is not tested at all, so the object may hit later.
    if (p.invincibility > 0) return 0;
    const Vector3 t = p.positions[0];
    float dx = t.x - a.position.x, dy = t.y - a.position.y, dz = t.z - a.position.z;
    if (dx == 0.0f && dz == 0.0f) dz = 0.01f;
    float h = sqrtf(dx * dx + dz * dz);
    // The character's own radius is a fixed 2.
    bool inside = h - a.hitRadius < 2.0f && dy < a.hitRadius && dy > -(a.hitRadius + 5.0f);
    // A throw only stops the character's horizontal motion, with no damage or stun.
    if (a.kind == ATTACK_THROW) {
        if (!inside) return 0;
        p.velocity.x = p.velocity.z = 0.0f;
        return 1;
    }
    if (!inside) return 0;
    // The impact point is on the character's edge, 2 units toward the object.
    float ix = t.x - 2.0f * dx / h, iy = a.position.y, iz = t.z - 2.0f * dz / h;
    // A moving object pushes along its own path, even one falling straight
    // down (whose push is then nil); only a still one pushes away from itself.
    float px = a.velocity.x, pz = a.velocity.z;
    if (a.velocity.x == 0.0f && a.velocity.y == 0.0f && a.velocity.z == 0.0f) {
        px = dx;
        pz = dz;
    }
    float pl = sqrtf(px * px + pz * pz);
    // Normalises the push to length 0.3, or 0 when there is no horizontal direction.
    float k = pl > 0.0f ? 0.3f / pl : 0.0f;

    int32_t guard = guardOf(a, p, px, pz);
    if (guard) {
        // A guard gives 15 frames of invincibility and a 4-frame flash; a clean hit gives 30 and
        // 6.
        p.invincibility = 15;
        p.motions[0].whiteFlash = 4;
    } else {
        p.motions[0].whiteFlash = 6;
        p.invincibility = 30;
    }
    startHitStop(HIT_STOP);

    int32_t damage = playerDamage(a, p);
    int32_t dmg = 0;
    if (!guard) {
        if (a.kind == ATTACK_BEE_STING && p.ailmentTimers[0] < 120) p.ailmentTimers[0] = 120;
        // power applies before the bonus, and the product is truncated.
        dmg = withBonus((int32_t)((float)damage * a.power));
        // A trap enemy never finishes the character. Owner-less objects
        // (falling rocks, rolling logs) have no such mark.
        if (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE && gEnemies[a.ownerEnemy].trapSpawned == 2) {
            // Example: hp 5.9 gives a cap of 4, leaving 1.9. The cap is lowered to 0 if hp is
            // below 1.
            int32_t cap = (int32_t)p.hp - 1;
            if (dmg > cap) dmg = cap;
            if (dmg < 0) dmg = 0;
        }
        applyDamageToPlayer(dmg);
    }
    gCombat.lastDamage = dmg;

    // These timers cancel any stun while the character is alive, but damage still applies.
    if ((p.berserkTimer > 0 || p.darkSoulTimer > 0 || p.zazuruTimer > 0) && p.hp > 0.0f) {
        p.stunTimer = 0;
    } else if (guard) {
        p.stunTimer = 0;
        // A guarded hit pushes at half strength; the two thrown kinds bounce back along the
        // opposite direction at 0.2 of k.
        p.velocity.x = 0.5f * k * px;
        p.velocity.z = 0.5f * k * pz;
        if (a.kind == ATTACK_KOBOLD_THROW || a.kind == ATTACK_LOBBED_SHOT) {
            a.velocity.x = -0.2f * k * px;
            a.velocity.z = -0.2f * k * pz;
        }
    } else if (a.kind == ATTACK_OPPONENT_BOLT) {
        p.stunTimer = 0;
        p.invincibility = 4;
        startHitStop(2);
        p.actionState = ACTION_STUNNED;
        setMotion(p.motions[0], MOTION_STUNNED);
        p.velocity = {0.1f * px, 0.0f, 0.1f * pz};
    } else if (a.kind == ATTACK_ROPER_BODY && p.hp > 0.0f) {
        // The roper's body sets its owner's behaviour state to 1 instead of stunning the
        // character.
        if (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE) setEnemyBehaviourState(a.ownerEnemy, 1);
    } else {
        p.stunTimer = isAnyOf(a.kind, {ATTACK_BODY_BLOW, ATTACK_DEATH_BLAST, ATTACK_OPPONENT_HEAVY_SHOT}) ? 70 : 30;
        p.actionState = ACTION_STUNNED;
        setMotion(p.motions[0], MOTION_STUNNED);
        p.velocity = {k * px, 0.4f, k * pz};
    }
    // A hit dealing 0, guarded or capped by a trap enemy, stuns for at most 2 frames.
    if (dmg == 0 && p.stunTimer > 2) p.stunTimer = 2;
    // endRun is called before hp is clamped to 0 and the character is lifted.
    if (p.hp <= 0.0f) {
        endRun(RUN_DEFEATED);
        p.hp = 0.0f;
        p.velocity.y = 0.5f;
    }
    if (a.kind == ATTACK_ROPER_BODY) {
        // With no owner, 0 is passed as the tether value.
        int32_t tether = (a.ownerEnemy >= 0 && a.ownerEnemy < ENEMY_POOL_SIZE) ? gEnemies[a.ownerEnemy].index : 0;
        spawnEffectObject(nullptr, ix, iy, iz, EFFECT_TETHER_ORBS, 0.2f, tether);
    }
    if (!guard) {
        spawnDamagePopup(t.x, t.y, t.z, dmg, POPUP_TYPE_PARTY_DAMAGE);
        playSoundEffect(playerHitSound(a.kind));
        if (magicKind(a.kind))
            spawnEffectSet(nullptr, ix, iy, iz, EFFECT_SET_MAGIC_HIT, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
        else effectObjects(ix, iy, iz, 1, 25, 0.2f);
        // Returns 1 for a clean hit and 2 for a guarded one; a parry also empties the object's
        // kind.
        return 1;
    }
    effectObjects(ix, iy, iz, 1, 25, 0.1f);
    if (guard == 2) a.kind = 0;
    return 2;
}

// ---- Step 3: the floor objects.

int32_t trapKindUnder(float x, float z, int32_t deep, int32_t shallow) {
    // Cells are 40 units wide, counted toward negative x and z from 20, with truncation: x = -100
    // gives -120 / -40 = 3. Positions off the grid count as shallow.
    int32_t col = (int32_t)((x - 20.0f) / -40.0f), row = (int32_t)((z - 20.0f) / -40.0f);
    if (col < 0 || row < 0 || col >= MAP_GRID_SIZE || row >= MAP_GRID_SIZE) return shallow;
    // Shape index 5 or more selects the deep kind.
    return gFloorGrid.mapGrid[row][col].shapeIndex >= 5 ? deep : shallow;
}

void openTrapChest(int32_t object) {
    const FloorObject& o = gFloorObjects[object];
    float x = o.position.x, z = o.position.z;
    int32_t fired;
    // Dungeon 0 always uses the floor-based kind. Elsewhere, one time in ten fires kind 10 and
    // treats it as not fired. Otherwise, random values 0 to 2 pick from KINDS and 3 falls back to
    // the floor-based kind.
    if (gRun.dungeonIndex == 0) {
        fired = triggerTrap(x, z, trapKindUnder(x, z, 5, 4));
    } else if (randomInt() % 10 == 0) {
        triggerTrap(x, z, 10);
        fired = 0;
    } else {
        static constexpr int32_t KINDS[3] = {8, 9, 6};
        int32_t r = randomInt() & 3;
        fired = triggerTrap(x, z, r < 3 ? KINDS[r] : trapKindUnder(x, z, 5, 4));
    }
    openFloorObject(object);
    // The voice and the 60-frame cooldown follow only when triggerTrap returns 1.
    if (fired == 1) {
        playVoice(TRAP_CHEST_VOICES[randomInt() % 3]);
        gParty.hitCooldown = 60;
    }
    runningGameState().dayScore = addScore(runningGameState().dayScore, 2);
}

int32_t openTreasureChest(int32_t object) {
    const FloorObject& o = gFloorObjects[object];
    gParty.promptKind = 4;
    gParty.hitCounter = 1;
    // With a full bag, the chest stays shut, a balloon is shown, and the call still counts as
    // handled.
    if (isBagFull()) {
        keepChestShut(object);
        setBalloon(1, 0, 2, 0, 180);
        return 1;
    }
    openFloorObject(object);
    // Under the test flag, loot is rolled 1000 times and a debug message is shown for each roll
    // that fails.
    if (storyFlag(FLAG_CHEST_TEST)) {
        for (int32_t i = 0; i < 1000; ++i)
            if (!rollChestLoot(o.position.x, o.position.y + 0.5f, o.position.z))
                showDebugMessage("\x95\xf3\x94\xa0\x83\x47\x83\x89\x81\x5b", 0);
    } else {
        rollChestLoot(o.position.x, o.position.y + 0.5f, o.position.z);
    }
    runningGameState().dayScore = addScore(runningGameState().dayScore, 2);
    return 1;
}

int32_t hitFloorObject(AttackObject& a, int32_t object, float dx, float dz) {
    const FloorObject& o = gFloorObjects[object];
    // Recorded first, so this object cannot strike the same floor object again.
    markFloorObjectHitBy(object, a.serial);
    if (isAnyOf(a.kind, {ATTACK_SWORD_SWING, ATTACK_CRITICAL_SLASH, ATTACK_ASSASSIN_STRIKE, ATTACK_DARK_STRIKE,
                         ATTACK_DARK_CRITICAL})) gParty.hitFlags |= 2;
    const float x = o.position.x, y = o.position.y, z = o.position.z;
    if (o.kind == FLOOR_OBJECT_GRASS_A || o.kind == FLOOR_OBJECT_GRASS_B) {
        stopFloorObjectShake(object);
        spawnEffectObject(nullptr, x - dx / 2.0f, y + 0.5f * o.size.y, z - dz / 2.0f, EFFECT_GRASS_BURST, o.size.x, 6);
        playSoundEffect(SOUND_GRASS_CUT);
    } else {
        playSoundEffect(SOUND_CLANG);
        if (o.kind == FLOOR_OBJECT_TREE_A)
            spawnEffectObject(nullptr, x - dx / 2.0f, y + 20.5f * o.size.y, z - dz / 2.0f, EFFECT_LEAF_BURST, o.size.x, 6);
    }
    // Hit points of -1 mean the object is never chipped; the blow only shows its effects.
    if (o.hitPoints == -1) {
        if (o.kind == FLOOR_OBJECT_TREE_A || o.kind == FLOOR_OBJECT_TREE_B)
            spawnEffectObject(nullptr, a.position.x, a.position.y, a.position.z, EFFECT_HIT_SPARKS, 0.2f, 1);
        return 1;
    }
    // The object is chipped first; while hit points remain, only sparks show.
    chipFloorObject(object);
    if (o.hitPoints > 0) {
        spawnEffectObject(nullptr, a.position.x, a.position.y, a.position.z, EFFECT_HIT_SPARKS, 0.2f, 1);
        return 1;
    }
    if (o.kind == FLOOR_OBJECT_RETURN_GATE) {
        activateFloorObject(object);
    } else if ((o.kind == FLOOR_OBJECT_CHEST || o.kind == FLOOR_OBJECT_TRAP_CHEST) &&
               storyFlag(FLAG_TRIAL_CHEST)) {
        openFloorObject(object);
        armGatePrompt();
    } else if (o.kind == FLOOR_OBJECT_TRAP_CHEST) {
        openTrapChest(object);
    } else if (o.kind == FLOOR_OBJECT_CHEST) {
        openTreasureChest(object);
        // A chest left shut by a full bag is not marked broken, so another attack can strike it
        // again.
        if (o.state != FLOOR_OBJECT_OPENED) return 1;
    }
    markFloorObjectBroken(object);
    return 1;
}

int32_t resolveFloorObjects(AttackObject& a) {
    // Scans in index order up to whichever is smaller, gFloorObjectsEnd or FLOOR_OBJECT_MAX, and
    // stops at the first object hit.
    for (int32_t i = 0; i < gFloorObjectsEnd && i < FLOOR_OBJECT_MAX; ++i) {
        const FloorObject& o = gFloorObjects[i];
        if (o.kind == FLOOR_OBJECT_FREE || o.state != FLOOR_OBJECT_IDLE || o.kind == FLOOR_OBJECT_MAGIC_CIRCLE)
            continue;
        if (serialSeen(o.recentAttacks, a.serial)) continue;
        const FloorObjectKindRow& row = FLOOR_OBJECT_KINDS[o.kind];
        float dx = o.position.x - a.position.x, dy = o.position.y - a.position.y, dz = o.position.z - a.position.z;
        if (dx == 0.0f && dz == 0.0f) dz = 0.01f;
        // The kind row's first two values, both scaled by size.x, give the object's radius and
        // height; the vertical window reaches from the object's height plus the object's radius
        // below up to its radius above.
        float h = sqrtf(dx * dx + dz * dz) - a.hitRadius;
        float r = row.values[0] * o.size.x, height = row.values[1] * o.size.x;
        if (h < r && dy < a.hitRadius && -(height + a.hitRadius) < dy) return hitFloorObject(a, i, dx, dz);
    }
    return 0;
}

}  // namespace

int32_t resolveAttackHit(AttackObject& a) {
    // While a run end, gate or equip prompt, or event is pending, nothing is resolved and
    // hitCheckRan stays unset.
    if (gRun.runEndState > 0 || gRun.gatePrompt > 0 || gRun.equipPrompt > 0 || gEventReady != 0) return 0;
    gCombat.hitCheckRan = 1;
    // Enemies are tried only while the party has hit points. A trap object that hits an enemy
    // returns before the character is tried, so each call touches one target at most.
    if ((a.side == ATTACK_SIDE_PARTY || a.side == ATTACK_SIDE_TRAP) && gParty.hp > 0.0f) {
        if (resolveEnemies(a)) return 1;
    }
    if (a.side == ATTACK_SIDE_ENEMY || a.side == ATTACK_SIDE_TRAP) return resolvePlayer(a);
    if (a.side == ATTACK_SIDE_PARTY) return resolveFloorObjects(a);
    return 0;
}
