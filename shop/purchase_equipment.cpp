/*
 * Decides which equipment slot an adventurer customer's purchase would take, and puts the item
 * there. findAdventurerTargetSlot stores its choice, or -1, in gCounter.adventurerTargetSlot.
 * equipAdventurerPurchase first looks for a slot whose saved equipment the item beats, and
 * otherwise falls back on that stored choice. Both read the customer type and the item from
 * gCounter, compare four-stat totals from getItemStats, and act only for adventurer customer
 * types.
 */
#include "shop/purchase_equipment.h"
#include "engine/story_flags.h"

#include "engine/save_file.h"
#include "shop/counter.h"
#include "shop/customer_types.h"
#include "shop/item_db.h"
#include "shop/negotiation.h"
#include "shop/storage.h"


// The four stats of one item and their sum; the sums feed the 1.5 rule below.
struct ItemStats {
    int32_t values[ITEM_STAT_COUNT];
    int32_t total;
};

static ItemStats statsOf(int32_t itemKey) {
    // Zero-initialised because getItemStats adds into the array and total is summed from zero; an
    // empty key leaves all five at 0.
    ItemStats stats{};
    getItemStats(itemKey, stats.values);
    for (int32_t v : stats.values) stats.total += v;
    return stats;
}

// True when at least one of the four stats beats the worn item's, even if the candidate is lower
// everywhere else.
static bool anyStatHigher(const ItemStats& candidate, const ItemStats& worn) {
    for (int32_t i = 0; i < ITEM_STAT_COUNT; i++) {
        if (candidate.values[i] > worn.values[i]) return true;
    }
    return false;
}

// Both items go into the same equipment slot (their subcategories share it).
static bool sharesEquipSlot(int32_t a, int32_t b) {
    int32_t rowA = findItemDef(itemKeyId(a));
    int32_t rowB = findItemDef(itemKeyId(b));
    if (rowA < 0 || rowB < 0) return false;
    return isDifferentEquipSlot(gItemDefinitions[rowA].subcategoryId, gItemDefinitions[rowB].subcategoryId) == 0;
}

// Example: total 20 against other 14 gives 20 < 21, true; against 13 it gives 20 < 19.5, false.
static bool belowOneAndAHalf(int32_t total, int32_t other) {
    return total < static_cast<double>(1.5f) * other;
}

static bool isAdventurerType(int32_t type) { return type >= ADVENTURER_TYPE_FIRST && type <= ADVENTURER_TYPE_LAST; }

// The order item an adventurer will equip when one is picked, else the
// counter item.
static int32_t purchasedKey() { return gCounter.orderPick != ITEM_KEY_NONE ? gCounter.orderPick : gCounter.itemKey; }

void equipAdventurerPurchase() {
    int32_t type = gCounter.customerType;
    if (!isAdventurerType(type)) return;
    // Counted from ADVENTURER_TYPE_FIRST, so the first adventurer type is index 0.
    int32_t adventurer = type - ADVENTURER_TYPE_FIRST;
    AdventurerRecord& record = runningGameState().adventurers[adventurer];
    int32_t key = purchasedKey();
    ItemStats bought = statsOf(key);
    // The first slot whose item it beats; failing that, the slot the
    // comparison panel showed.
    int32_t taker = -1;
    for (int32_t slot = 0; slot < EQUIPMENT_SLOTS; slot++) {
        int32_t worn = record.equipment[slot];
        // A slot qualifies when it is filled, the adventurer may put the item there, and both
        // items share an equipment slot. The item must also beat a stat of the equipment saved for
        // that slot, while the saved total stays under 1.5 times the bought total.
        if (worn != ITEM_KEY_NONE && canEquip(adventurer, slot, key) && sharesEquipSlot(key, worn)) {
            ItemStats saved = statsOf(record.savedEquipment[slot]);
            if (anyStatHigher(bought, saved) && belowOneAndAHalf(saved.total, bought.total)) {
                taker = slot;
                break;
            }
        }
        // This runs after each slot's own test, so a stored target ends the scan at the first slot
        // that does not qualify; without a target, every slot is tested.
        if (gCounter.adventurerTargetSlot != -1) {
            taker = gCounter.adventurerTargetSlot;
            break;
        }
    }
    // Rejects both the case where no slot was found and a stored target outside
    // 0..EQUIPMENT_SLOTS-1.
    if (taker < 0 || taker >= EQUIPMENT_SLOTS) return;
    // The worn and the saved entries both get the key marked as belonging to the adventurer.
    record.equipment[taker] = record.savedEquipment[taker] = key | ITEM_KEY_POSSESSED;
}

void findAdventurerTargetSlot() {
    // Cleared first, so every early return leaves no target.
    gCounter.adventurerTargetSlot = -1;
    int32_t type = gCounter.customerType;
    if (!isAdventurerType(type)) return;
    int32_t adventurer = type - ADVENTURER_TYPE_FIRST;
    const GameState& game = runningGameState();
    const AdventurerRecord& record = game.adventurers[adventurer];
    int32_t key = purchasedKey();
    ItemStats candidate = statsOf(key);
    int32_t best = -1;
    int32_t bestTotal = 0;
    bool comparable = false;
    for (int32_t slot = 0; slot < EQUIPMENT_SLOTS; slot++) {
        int32_t worn = record.equipment[slot];
        if (worn == ITEM_KEY_NONE) continue;
        // The same item id counts as comparable even when the slot is skipped. A worn copy with an
        // equal or higher plus level blocks this slot; a lower one lets the slot be compared like
        // any other.
        if (itemKeyId(worn) == itemKeyId(key)) {
            comparable = true;
            if (itemKeyPlus(worn) >= itemKeyPlus(key)) continue;
        }
        if (!canEquip(adventurer, slot, key) || !sharesEquipSlot(key, worn)) continue;
        comparable = true;
        // candidate.total never changes inside the loop and the test is strict, so the first slot
        // that passes wins, and a candidate totalling 0 or less never wins.
        if (anyStatHigher(candidate, statsOf(worn)) && candidate.total > bestTotal) {
            best = slot;
            bestTotal = candidate.total;
        }
    }
    if (!comparable) {
        // Nothing like it is worn: the free slot it fills best.
        for (int32_t slot = 0; slot < EQUIPMENT_SLOTS; slot++) {
            // Only slots without initial equipment (getInitialEquipment gives -1) that the
            // adventurer may fill are tried.
            if (getInitialEquipment(adventurer, slot) != -1 || !canEquip(adventurer, slot, key)) continue;
            int32_t total = candidate.total;
            int32_t worn = record.equipment[slot];
            if (worn != ITEM_KEY_NONE) {
                // A worn item sharing the equipment slot takes this slot at once. Otherwise the
                // gain is the candidate's total less the worn one's, e.g. 30 - 12 = 18, and the
                // slot with the largest positive gain is kept.
                if (sharesEquipSlot(key, worn)) {
                    best = slot;
                    break;
                }
                total -= statsOf(worn).total;
            }
            if (total > bestTotal) {
                best = slot;
                bestTotal = total;
            }
        }
    }
    // The target is set only for an adventurer made known by the story flags, the first adventurer
    // type, or a held True Card outside Survival.
    bool known = storyFlag(game, FLAG_ADVENTURER_AVAILABLE + adventurer) ||
                 storyFlag(game, FLAG_ADVENTURER_CARD + adventurer) ||
                 type == ADVENTURER_TYPE_FIRST || (game.trueCards[adventurer] != 0 && game.playMode != PLAY_MODE_SURVIVAL);
    // Example: a worn total of 20 with bestTotal 14 gives 20 < 21, so the slot is kept. An empty
    // slot sums to 0 and passes whenever bestTotal is positive.
    if (known && best >= 0 && belowOneAndAHalf(statsOf(record.equipment[best]).total, bestTotal))
        gCounter.adventurerTargetSlot = best;
}
