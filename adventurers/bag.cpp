/*
 * Keeps the adventurer's bag as a fixed array of item keys, where ITEM_KEY_NONE marks a free entry
 * and gBagCapacity limits how many entries take new items. It also applies what items do: worn
 * charms that fire and may break, food and medicine that change HP, SP and the HP bonus, and
 * pickups taken from the floor. A key holds its id above ITEM_KEY_ID_SHIFT, flag bits, and a plus
 * level in its low bits. A departure copy of the bag lets used items be struck off, and a small
 * queue hands keys thrown away in the menu back one at a time. tryItemEffect marks a broken charm,
 * and announceBrokenItem, called each tick, shows that break on its 29th call afterwards.
 */
#include "adventurers/bag.h"

#include "adventurers/adventurers_files.h"
#include "adventurers/balloon.h"
#include "adventurers/party.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/random.h"
#include "engine/save_file.h"
#include "engine/sound.h"
#include "field/field.h"
#include "shop/shop.h"

#include <utility>

namespace {

// Ticks that useMedicine writes into a buff timer for a buff medicine.
constexpr int32_t MEDICINE_BUFF_TICKS = 3600;
// Upper bound that useMedicine clamps an adventurer's hpBonus to; medicine taken at this bound
// adds no more max HP.
constexpr int32_t HP_BONUS_MAX = 200;
constexpr int32_t CONDITION_HEARTY = 13;       // food counts double
constexpr int32_t CONDITION_POOR_APPETITE = 14;   // food counts half
constexpr int32_t PICKUP_COIN_FIRST = 4;      // pickup kinds 0..3 are gems

// True when the key's unidentified flag bit is set; rearrangeBag uses it to keep unidentified
// items behind identified ones.
bool isUnidentified(int32_t key) { return (key & ITEM_KEY_UNIDENTIFIED) != 0; }

}  // namespace

// Item keys of the bag, with ITEM_KEY_NONE for a free entry; only the first gBagCapacity entries
// (at most BAG_SIZE) take new items, though several routines scan all BAG_SIZE.
int32_t gBag[BAG_SIZE];
// Bag entries usable on this run: set from the merchant level by sizeBagForLevel and reset to
// BAG_SIZE by resetBagState.
int32_t gBagCapacity;
// Keys packed at departure; strikeFromDeparture removes one entry per matching key.
int32_t gBagAtDeparture[BAG_SIZE];
// 0 when no break is pending; otherwise it counts up from 1 on each announceBrokenItem call until
// the break is shown at 30.
int32_t gBrokenItemTimer;
// Key of the charm that broke, kept for the balloon because the slot itself already holds the
// broken item.
int32_t gBrokenItemKey = ITEM_KEY_NONE;
// Keys thrown away in the menu, with -1 for free slots, plus a flag that tells takeMenuUsedItem
// whether any were queued.
UsedItemQueue gUsedItems;

// Bag size grows with merchant level: below 16 gives 20, 16..22 gives 25, 23..38 gives 30, and 39
// or more gives 35; level 23, for example, gives 30.
int32_t bagCapacityForLevel(int32_t merchantLevel) {
    if (merchantLevel >= 39) return 35;
    if (merchantLevel >= 23) return 30;
    if (merchantLevel >= 16) return 25;
    return 20;
}

// Puts the key in the first free entry among the first min(capacity, BAG_SIZE) entries and returns
// 1; when all are taken it returns 0 and leaves the bag unchanged.
int32_t addToBag(int32_t key, int32_t capacity) {
    int32_t n = capacity < BAG_SIZE ? capacity : BAG_SIZE;
    for (int32_t i = 0; i < n; ++i) {
        if (gBag[i] != ITEM_KEY_NONE) continue;
        gBag[i] = key;
        return 1;
    }
    return 0;
}

// Counts occupied entries within capacity plus live rising pickups, so chest items still in flight
// reserve their room. Full means the count reaches gBagCapacity; capacity 20 with 19 entries
// filled and one rising pickup is full.
bool isBagFull() {
    int32_t n = gBagCapacity < BAG_SIZE ? gBagCapacity : BAG_SIZE;
    int32_t used = 0;
    for (int32_t i = 0; i < n; ++i) used += gBag[i] != ITEM_KEY_NONE;
    // Items rising out of a chest are already on their way into the bag.
    for (const Pickup& p : gPickups) used += p.kind >= 0 && p.state == PICKUP_RISING && !p.frozen;
    return used >= gBagCapacity;
}

void emptyBag() {
    for (int32_t& key : gBag) key = ITEM_KEY_NONE;
}

// Returns the bag, its departure copy, the broken-charm state and the used-item queue to their
// starting values; capacity goes back to the full BAG_SIZE until sizeBagForLevel sets it.
void resetBagState() {
    emptyBag();
    gBagCapacity = BAG_SIZE;
    for (int32_t& key : gBagAtDeparture) key = ITEM_KEY_NONE;
    gBrokenItemTimer = 0;
    gBrokenItemKey = ITEM_KEY_NONE;
    gUsedItems = UsedItemQueue{};
    // Free used-item slots must be -1, not the zero the value-initialised queue holds, because
    // queueUsedItem and takeMenuUsedItem look for -1.
    for (int32_t& key : gUsedItems.menuUsedItems) key = -1;
}

// The run's adventurer; null when gChosenAdventurer names none, who then
// wears nothing and says nothing.
static AdventurerRecord* chosenRecord() {
    if (gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT) return nullptr;
    return &runningGameState().adventurers[gChosenAdventurer];
}

// True when any equipment slot of the chosen adventurer holds a key whose id (the bits above
// ITEM_KEY_ID_SHIFT) equals itemId; false when no adventurer is chosen.
bool isItemEquipped(int32_t itemId) {
    const AdventurerRecord* a = chosenRecord();
    if (!a) return false;
    for (int32_t key : a->equipment)
        if (key != ITEM_KEY_NONE && key >> ITEM_KEY_ID_SHIFT == itemId) return true;
    return false;
}

// The equipment slot of the chosen adventurer that holds the item; null when none does.
static int32_t* equippedSlot(int32_t itemId) {
    AdventurerRecord* a = chosenRecord();
    if (!a) return nullptr;
    for (int32_t& key : a->equipment)
        if (key != ITEM_KEY_NONE && key >> ITEM_KEY_ID_SHIFT == itemId) return &key;
    return nullptr;
}

// Position of party member 0, where item effects, balloons and number popups are placed.
static const Vector3& leader() { return gParty.positions[0]; }

// Returns 0 with no effect when the item is not worn. Otherwise it plays the flash, sound, balloon
// and hit-stop and returns 1. With breakDivisor n the item breaks when randomInt() % n is 0, so it
// breaks on every use when n is 1 and also when n is 0 or less.
int32_t tryItemEffect(int32_t itemId, int32_t breakDivisor, int32_t hitStop) {
    int32_t* slot = equippedSlot(itemId);
    if (!slot) return 0;
    int32_t r = breakDivisor > 0 ? randomInt() % breakDivisor : 0;
    spawnEffectSet(nullptr, leader().x, leader().y + 2.0f, leader().z, EFFECT_SET_CHARM_FLASH, 1.2f,
                   EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    playSoundEffect(SOUND_CAST);
    setBalloon(4, *slot, 2, fairyBalloonSide(), 90);
    startHitStop(hitStop);
    // The broken key is saved for the later announcement, and the slot gets the bare broken item
    // id with flags and plus dropped, so isItemEquipped no longer finds the charm.
    if (r == 0) {
        gBrokenItemTimer = 1;
        gBrokenItemKey = *slot;
        *slot = ITEM_BROKEN << ITEM_KEY_ID_SHIFT;
    }
    return 1;
}

// Trap guard breaks when the draw modulo 4 is 0 and the luck charm when it is 0 modulo 3; both use
// 30 ticks of hit-stop.
int32_t tryItemEffect2508() { return tryItemEffect(ITEM_TRAP_GUARD, 4, 30); }
int32_t tryItemEffect2509() { return tryItemEffect(ITEM_LUCK, 3, 30); }

// Called each tick. It does nothing while no break is pending, then shows the break on the call
// that raises the timer to 30 and clears the timer, so each break is shown once.
void announceBrokenItem() {
    if (gBrokenItemTimer <= 0) return;
    if (++gBrokenItemTimer < 30) return;
    gBrokenItemTimer = 0;
    spawnEffectSet(nullptr, leader().x, leader().y + 2.0f, leader().z, EFFECT_SET_CHARM_BROKEN, 1.3f,
                   EFFECT_LIFETIME_DEFAULT, 0.0f, 0);
    playSoundEffect(SOUND_SHATTER);
    setBalloon(5, gBrokenItemKey, 2, fairyBalloonSide(), 90);
    startHitStop(30);
}

// Plays a random line from the chosen adventurer's damage set, or from the fatal set when fatal is
// nonzero and adventurer 6 is chosen; nothing plays when no adventurer is chosen.
void playDamageVoice(int32_t fatal) {
    if (!chosenRecord()) return;
    int32_t who = gChosenAdventurer;
    const DamageVoiceSet& set = fatal && who == 6 ? DEDAR_FATAL_VOICES : DAMAGE_VOICES[who];
    playVoice(set.paths[randomInt() % set.count]);
}

// The order matters. The voice reflects HP after the hit. The revive charm then restores full HP
// and always breaks, because its divisor is 1. The emergency heal is tested only after that, so a
// revived character is not healed twice. It fires below half max HP and adds half of max capped at
// 100, so max 150 adds 75.
void applyDamageToPlayer(int32_t amount) {
    PartyState& party = gParty;
    party.hp -= static_cast<float>(amount);
    // Berserk or Dark Soul silences the damage voice.
    if (party.berserkTimer <= 0 && party.darkSoulTimer <= 0) playDamageVoice(party.hp <= 0.0f ? 1 : 0);
    int32_t most = chosenMaxHp();
    if (party.hp <= 0.0f && tryItemEffect(ITEM_REVIVE, 1, 30)) party.hp = static_cast<float>(most);
    if (party.hp > 0.0f && party.hp < static_cast<float>(most / 2) && tryItemEffect(ITEM_EMERGENCY_HEAL, 5, 30))
        party.hp += static_cast<float>(most / 2 < 100 ? most / 2 : 100);
    // A surviving hit schedules a heroine remark 30 ticks later only when the cooldown is 0, and
    // every surviving hit sets the cooldown back to 120.
    if (party.hp > 0.0f) {
        if (gDungeonControl.heroineCommentCooldown == 0) gDungeonControl.heroineCommentDelay = 30;
        gDungeonControl.heroineCommentCooldown = 120;
    }
    party.holdCharge = 0;
}

// The popup shows the requested amount even when less is gained, and HP at 0 or below gains
// nothing. The return is the change in whole HP after clamping to max: 95 of 100 healed by 20
// returns 5.
int32_t healHp(int32_t amount, int32_t popup) {
    PartyState& party = gParty;
    if (popup) spawnNumberPopup(leader().x, leader().y + 0.5f, leader().z, amount, POPUP_TYPE_HP_HEAL);
    float old = party.hp;
    if (party.hp > 0.0f) party.hp += static_cast<float>(amount);
    float most = static_cast<float>(chosenMaxHp());
    if (party.hp > most) party.hp = most;
    return static_cast<int32_t>(party.hp) - static_cast<int32_t>(old);
}

// Works like healHp except that SP rises even from 0.
int32_t healSp(int32_t amount, int32_t popup) {
    PartyState& party = gParty;
    if (popup) spawnNumberPopup(leader().x, leader().y + 0.5f, leader().z, amount, POPUP_TYPE_SP_HEAL);
    float old = party.sp;
    party.sp += static_cast<float>(amount);
    float most = static_cast<float>(chosenMaxSp());
    if (party.sp > most) party.sp = most;
    return static_cast<int32_t>(party.sp) - static_cast<int32_t>(old);
}

// Permanent max-HP gain of an HP medicine, looked up by its offset from ITEM_MEDICINE_HP_FIRST,
// and 0 for any other item; the values equal the low ends of the ranges useMedicine rolls.
int32_t getMaxHpGain(int32_t key) {
    static const int32_t GAINS[] = {2, 3, 4, 5, 6, 7, 9};
    int32_t id = itemKeyId(key);
    return id >= ITEM_MEDICINE_HP_FIRST && id <= ITEM_MEDICINE_HP_LAST ? GAINS[id - ITEM_MEDICINE_HP_FIRST] : 0;
}

// A food's value raised by its plus level: v + max(1, p v / 5).
static int32_t foodValue(int32_t key, int32_t v) {
    // v 20 at plus 2 gives 20 + 8 = 28; v 3 at plus 1 gives 3 * 1 / 5 = 0, which is raised to 1,
    // so the result is 4.
    int32_t p = itemKeyPlus(key);
    if (p <= 0 || v <= 0) return v;
    int32_t raise = p * v / 5;
    return v + (raise > 1 ? raise : 1);
}

// Definition row of a key's id; null for a negative key or an id that findItemDef does not find.
static const ItemDefinition* definitionOf(int32_t key) {
    int32_t row = key < 0 ? -1 : findItemDef(itemKeyId(key));
    return row < 0 ? nullptr : &gItemDefinitions[row];
}

// A food's HP value is stored in its definition's attack field and its SP value in defence; both
// are raised by the plus level.
int32_t getFoodHp(int32_t key) {
    const ItemDefinition* def = definitionOf(key);
    return def ? foodValue(key, def->attack) : 0;
}

int32_t getFoodSp(int32_t key) {
    const ItemDefinition* def = definitionOf(key);
    return def ? foodValue(key, def->defence) : 0;
}

// The random extra of a food value and the floor's appetite conditions.
static int32_t eatenValue(int32_t v, int32_t lowSpan, int32_t midSpan, int32_t highSpan) {
    // Adds a random 0..span, where span depends on v: low up to 19, high from 40, mid between.
    // Then the hearty condition doubles the result and poor appetite halves it, both applying when
    // both are active. With spans 3, 7, 9, a v of 30 becomes 30..37 before conditions.
    int32_t span = v <= 19 ? lowSpan : v >= 40 ? highSpan : midSpan;
    v += randomInt() % (span + 1);
    if (isFloorConditionActive(CONDITION_HEARTY)) v *= 2;
    if (isFloorConditionActive(CONDITION_POOR_APPETITE)) v /= 2;
    return v;
}

// HP and SP are held in range even by a food that gives nothing: a
// character eating at 0 HP stands up with 1.
int32_t useFood(int32_t key, int32_t* hpGain, int32_t* spGain) {
    PartyState& party = gParty;
    int32_t d = getFoodHp(key);
    if (d != 0) d = eatenValue(d, 3, 7, 9);
    int32_t oldHp = static_cast<int32_t>(party.hp);
    if (party.hp > 0.0f) party.hp += static_cast<float>(d);
    float mostHp = static_cast<float>(chosenMaxHp());
    if (party.hp < 1.0f) party.hp = 1.0f;
    if (party.hp > mostHp) party.hp = mostHp;
    *hpGain = static_cast<int32_t>(party.hp) - oldHp;

    int32_t s = getFoodSp(key);
    if (s != 0) s = eatenValue(s, 1, 2, 3);
    int32_t oldSp = static_cast<int32_t>(party.sp);
    party.sp += static_cast<float>(s);
    float mostSp = static_cast<float>(chosenMaxSp());
    if (party.sp < 0.0f) party.sp = 0.0f;
    if (party.sp > mostSp) party.sp = mostSp;
    *spGain = static_cast<int32_t>(party.sp) - oldSp;
    // Bit 1 is set when the food had an HP value and bit 2 when it had an SP value, even if
    // clamping left that gain at 0.
    return (d != 0 ? 1 : 0) | (s != 0 ? 2 : 0);
}

// Ids above the HP medicines, up to ITEM_ALL_BUFF_MEDICINE, set buff timer (id -
// ITEM_MEDICINE_HP_LAST - 1) to MEDICINE_BUFF_TICKS. They return 0 for the first such id and 30
// for the rest, not a max-HP change. Ids beyond those return 0 and change nothing.
int32_t useMedicine(int32_t key) {
    int32_t id = itemKeyId(key);
    if (id > ITEM_MEDICINE_HP_LAST) {
        if (id > ITEM_ALL_BUFF_MEDICINE) return 0;
        gParty.buffTimers[id - ITEM_MEDICINE_HP_LAST - 1] = MEDICINE_BUFF_TICKS;
        return id == ITEM_MEDICINE_HP_LAST + 1 ? 0 : 30;
    }
    static const int32_t LOW[] = {2, 3, 4, 5, 6, 7, 9}, HIGH[] = {3, 4, 5, 7, 8, 9, 12};
    // Ids below ITEM_MEDICINE_HP_FIRST give a fixed 10. HP medicines roll between LOW and HIGH of
    // their row, so the third row gives 4..5.
    int32_t gain = 10;
    if (id >= ITEM_MEDICINE_HP_FIRST) {
        int32_t i = id - ITEM_MEDICINE_HP_FIRST;
        gain = LOW[i] + randomInt() % (HIGH[i] - LOW[i] + 1);
    }
    AdventurerRecord* a = chosenRecord();
    if (!a) return 0;
    // The return compares max HP before and after raising the bonus, so a bonus already at
    // HP_BONUS_MAX returns 0 even though current HP still rises by gain, up to max.
    int32_t old = chosenMaxHp();
    int32_t bonus = a->hpBonus + gain;
    a->hpBonus = static_cast<int16_t>(bonus > HP_BONUS_MAX ? HP_BONUS_MAX : bonus);
    int32_t most = chosenMaxHp();
    if (gParty.hp > 0.0f) {
        gParty.hp += static_cast<float>(gain);
        if (gParty.hp > static_cast<float>(most)) gParty.hp = static_cast<float>(most);
    }
    return most - old;
}

// Kinds below PICKUP_ITEM_FIRST are not items. The key is built from the id (kind -
// PICKUP_ITEM_FIRST) shifted up, itemFlags at bit 4 and plus in the low bits. A full bag gets the
// fairy's balloon and returns 0; otherwise the day score rises by 1 and the voice, popup and sound
// play.
int32_t pickUpItem(int32_t kind, int32_t itemFlags, int32_t plus) {
    if (kind < PICKUP_ITEM_FIRST) return 0;
    int32_t key = (kind - PICKUP_ITEM_FIRST) << ITEM_KEY_ID_SHIFT | itemFlags << 4 | plus;
    if (!addToBag(key, gBagCapacity)) {
        setBalloon(1, 0, 2, fairyBalloonSide(), 90);   // the fairy: the bag is full
        return 0;
    }
    runningGameState().dayScore = addScore(runningGameState().dayScore, 1);
    playVoice(PICKUP_VOICES[randomInt() % 2]);
    startItemGetPopup(key);
    playSoundEffect(SOUND_PICKUP);
    return 1;
}

// Gems skip the bag. The gem queue shifts one place toward its end, dropping its last kind, and
// the new kind enters at 0. Items are refused through isBagFull, which also counts rising chest
// items; a refused pickup stays on the floor.
void pickUpNearest() {
    PartyState& party = gParty;
    int32_t i = party.nearestPickup;
    if (i < 0 || i >= PICKUP_POOL_SIZE || gPickups[i].kind < 0) return;
    const Pickup& p = gPickups[i];
    if (p.kind < PICKUP_COIN_FIRST) {   // a gem
        for (int32_t q = PARTY_GEM_QUEUE - 1; q > 0; q--) party.gemQueue[q] = party.gemQueue[q - 1];
        party.gemQueue[0] = p.kind;
        playSoundEffect(SOUND_GEM);
        freePickupAt(i);
        return;
    }
    if (isBagFull()) {
        setBalloon(1, 0, 2, fairyBalloonSide(), 90);
        return;
    }
    pickUpItem(p.kind, p.itemFlags, p.plus);
    freePickupAt(i);
}

// Runs on return. Possessed keys within capacity are removed from the bag. Each other equipped key
// of the chosen adventurer (adventurer 0 when none is named) then goes into any of the BAG_SIZE
// entries, or to storage when none is free, before restoreEquipment runs.
void settleBagOnReturn() {
    int32_t capacity = gBagCapacity < BAG_SIZE ? gBagCapacity : BAG_SIZE;
    for (int32_t i = 0; i < capacity; ++i)
        if (gBag[i] != ITEM_KEY_NONE && (gBag[i] & ITEM_KEY_POSSESSED)) gBag[i] = ITEM_KEY_NONE;
    int32_t chosen = gChosenAdventurer < 0 || gChosenAdventurer >= ADVENTURER_COUNT ? 0 : gChosenAdventurer;
    const AdventurerRecord& adventurer = runningGameState().adventurers[chosen];
    for (int32_t key : adventurer.equipment) {
        if (key == ITEM_KEY_NONE || (key & ITEM_KEY_POSSESSED)) continue;
        // Mended: an item that found no room in the bag was dropped when the
        // saved equipment came back; it goes to storage instead.
        if (!addToBag(key, BAG_SIZE)) addItemToStorage(key);
    }
    restoreEquipment();
}

void sizeBagForLevel(int32_t merchantLevel) {
    gBagCapacity = bagCapacityForLevel(merchantLevel);
}

// Clears both the bag and its departure copy over all BAG_SIZE entries.
void unpackDepartureBag() {
    for (int32_t i = 0; i < BAG_SIZE; ++i) gBag[i] = gBagAtDeparture[i] = ITEM_KEY_NONE;
}

// Packs the occupied entries among the first entries to the front, keeping their order, and frees
// the rest: [A, none, B] becomes [A, B, none].
void closeUpBag(int32_t entries) {
    int32_t kept = 0;
    for (int32_t i = 0; i < entries; ++i)
        if (gBag[i] != ITEM_KEY_NONE) gBag[kept++] = gBag[i];
    for (int32_t i = kept; i < entries; ++i) gBag[i] = ITEM_KEY_NONE;
}

void putInBag(int32_t entry, int32_t key) {
    gBag[entry] = key;
}

// Writes the entry into both the bag and the departure copy, so strikeFromDeparture can find it
// later.
void packForDeparture(int32_t entry, int32_t key) {
    gBag[entry] = key;
    gBagAtDeparture[entry] = key;
}

// Every occupied entry goes to storage, and all BAG_SIZE entries are freed.
void returnBagToStorage() {
    for (int32_t& key : gBag) {
        if (key != ITEM_KEY_NONE) addItemToStorage(key);
        key = ITEM_KEY_NONE;
    }
}

// Strikes only the first matching departure entry, so a key packed twice needs two calls; the
// return tells whether one was found.
bool strikeFromDeparture(int32_t key) {
    for (int32_t& departed : gBagAtDeparture) {
        if (departed != ITEM_KEY_NONE && departed == key) {
            departed = ITEM_KEY_NONE;
            return true;
        }
    }
    return false;
}

// Clears the unidentified flag on every occupied entry across all BAG_SIZE entries.
void identifyBag() {
    for (int32_t& key : gBag) {
        if (key != ITEM_KEY_NONE) key &= ~ITEM_KEY_UNIDENTIFIED;
    }
}

// c counts occupied entries from 1. The c-th is removed, everything after it shifts down one place
// and the last entry is freed. A c of 0, or one past the count, removes nothing. [none, A, B] with
// c 2 removes B.
void removeBagItem(int32_t c) {
    int32_t seen = 0;
    for (int32_t i = 0; i < BAG_SIZE; i++) {
        if (gBag[i] == ITEM_KEY_NONE || ++seen != c) continue;
        for (int32_t j = i; j < BAG_SIZE - 1; j++) gBag[j] = gBag[j + 1];
        gBag[BAG_SIZE - 1] = ITEM_KEY_NONE;
        return;
    }
}

// Exchange sort over the first capacity entries; free entries stay where they are. Identified
// items end up first, ordered by itemListSortKey, and unidentified ones follow them.
void rearrangeBag(int32_t capacity) {
    for (int32_t i = 0; i < capacity; i++) {
        if (gBag[i] == ITEM_KEY_NONE) continue;
        for (int32_t j = i + 1; j < capacity; j++) {
            if (gBag[j] == ITEM_KEY_NONE) continue;
            bool swap = isUnidentified(gBag[i]) ? !isUnidentified(gBag[j])
                                                : !isUnidentified(gBag[j]) && itemListSortKey(gBag[j]) < itemListSortKey(gBag[i]);
            if (swap) std::swap(gBag[i], gBag[j]);
        }
    }
}

// Frees every slot and lowers the flag, so takeMenuUsedItem returns -1 until something is queued.
void clearUsedItems() {
    for (int32_t& key : gUsedItems.menuUsedItems) key = -1;
    gUsedItems.menuItemUsed = 0;
}

// Raises the flag and stores the key in the first free slot; when every slot is taken the key is
// not stored, though the flag is still raised.
void queueUsedItem(int32_t key) {
    gUsedItems.menuItemUsed = 1;
    for (int32_t& used : gUsedItems.menuUsedItems)
        if (used == -1) {
            used = key;
            break;
        }
}

// Returns and frees the first queued key. The call that finds the queue empty lowers the flag, so
// later calls return -1 at once.
int32_t takeMenuUsedItem() {
    if (gUsedItems.menuItemUsed != 1) return -1;
    for (int32_t& key : gUsedItems.menuUsedItems) {
        if (key == -1) continue;
        int32_t taken = key;
        key = -1;
        return taken;
    }
    gUsedItems.menuItemUsed = 0;
    return -1;
}
