// dungeon/breakable_objects.cpp: the breaking of the arenas' blocks. The
// attack objects count the blows; the last one lands here.
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/enemies.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "field/field_state.h"

namespace {

constexpr float ENEMY_LIFT = 0.2f;

}  // namespace

void destroyBreakableObject(int32_t i) {
    if (i < 0 || i >= BREAKABLE_OBJECT_MAX) return;
    BreakableObjects& b = gBreakableObjects;
    b.alive[i] = 0;
    float x = b.position[i][0], y = b.position[i][1], z = b.position[i][2];
    playSoundEffect(SOUND_OBJECT_BREAKS);
    spawnEffect(nullptr, x, y + 2.0f, z, PARTICLE_BLAST_CORE, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
    spawnEffect(nullptr, x, y + 2.0f, z, PARTICLE_BLAST_SPRAY, 1.0f, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
    spawnEffect(nullptr, x, y + 2.0f, z, PARTICLE_BLAST_DUST, 0.4f, EFFECT_LIFETIME_DEFAULT, 0.0f, EFFECT_ATTACH_FREE);
    startCameraShake(10, 4, 4, 1.0f);
    // An enemy or loot, never both.
    if ((randomInt() & 3) == 0) {
        int32_t kind = randomInt() % 2 == 0 ? KIND_PUMPKIN : KIND_SLIME_BLUE;
        spawnEnemy(x, y + ENEMY_LIFT, z, kind);
    } else if ((randomInt() & 7) == 0 && !isBagFull()) {
        rollChestLoot(x, y, z);
    }
}
