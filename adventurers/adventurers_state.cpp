// The adventurers' rows of the game's state registry: one per record, with
// its reset, what of it the run checksum hashes and the bytes a snapshot
// copies.
#include "adventurers/adventurers_state.h"

#include "engine/state_table.h"

// Hashes shopFloorState and then ten more words in a fixed order. The order matters, because
// reordering changes every checksum. The menu lists and counts, the lecture slide, the second menu
// cursor, the vending fields and the decoration backup never enter the hash, so they may differ
// between runs without changing it. The scope argument is ignored.
static void hashShopFloor(StateHash& h, ChecksumScope) {
    h.i32(gShopFloor.shopFloorState);
    for (int32_t v : {gShopFloor.shopEditMode, gShopFloor.selectedShelf, gShopFloor.shopMenuSlide,
                      gShopFloor.shopMenuDelay, gShopFloor.shopMenuCursor[0], gShopFloor.leavingShop,
                      gShopFloor.morningGreeting, gShopFloor.nightTalkVariant, gShopFloor.shopActionTimer[0],
                      gShopFloor.shopActionTimer[1]})
        h.i32(v);
}

// The atmosphere, the whole grid and the carried shelf's items are hashed as words. The placement
// cell, the cursor position and shopEditState are left out.
static void hashShopGrid(StateHash& h, ChecksumScope) {
    hashWord(h, gShopAtmosphere);
    hashWord(h, gShopGrid);
    hashWord(h, gShopPlacement.shelfCarry);
}

// Only autoWalk and the fairy's wander enter the checksum. autoWalkTarget is copied by snapshots
// but never hashed.
static void hashFollower(StateHash& h, ChecksumScope) {
    h.i32(gFollower.autoWalk);
    h.i32(gFollower.fairyWander.phase);
    h.i32(gFollower.fairyWander.ticks);
    h.f32(gFollower.fairyWander.targetX);
    h.f32(gFollower.fairyWander.targetZ);
}

// A free slot (kind 0) adds only its kind. The age and position left behind in a freed slot
// therefore never change the checksum, while a live slot adds its age and position.
static void hashAttackObjects(StateHash& h, ChecksumScope) {
    hashWord(h, gCombat);
    for (const AttackObject& a : gAttackObjects) {
        h.i32(a.kind);
        if (a.kind == 0) continue;
        h.i32(a.age);
        h.f32(a.position.x);
        h.f32(a.position.y);
        h.f32(a.position.z);
    }
}

// Each row gives a name, the globals a snapshot copies, their reset and their hash. A null hash
// means the row is reset and snapshotted but never checksummed. The bag row copies gUsedItems but
// its hash leaves it out.
static const StateRow ROWS[] = {
    stateRow<gAttackObjects, gCombat>("attack objects", resetAttackObjects, hashAttackObjects),
    stateRow<gShopFloor>("shop floor", resetShopFloorBootState, hashShopFloor),
    stateRow<gShopAtmosphere, gShopGrid, gShopPlacement>("shop grid", resetShopGridState, hashShopGrid),
    stateRow<gBag, gBagCapacity, gBagAtDeparture, gBrokenItemTimer, gBrokenItemKey, gUsedItems>(
        "bag", resetBagState, hashWords<gBag, gBagCapacity, gBagAtDeparture, gBrokenItemTimer, gBrokenItemKey>),
    stateRow<gBalloon>("balloon", resetBalloonState, nullptr),
    stateRow<gVoiceBags>("voice bags", resetVoiceBags, hashWords<gVoiceBags>),
    stateRow<gParty, gChosenAdventurer, gSkillCounts, gSkillSlots>("party", resetPartyState, nullptr),
    stateRow<gFollower>("motion", resetMotionState, hashFollower),
    stateRow<gDungeonControl>("dungeon control", resetDungeonControlState, nullptr),
    stateRow<gTimeOut>("time out", resetTimeLimitState, nullptr),
};
// The row count comes from the array's size, so adding a row here needs no other change.
const StateTable ADVENTURERS_STATE = {"adventurers", ROWS, (int32_t)(sizeof ROWS / sizeof ROWS[0])};
