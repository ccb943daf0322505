/*
 * Supplies the field's answers to the overlay screen: whether a pause menu, day report or item
 * choice may open now, and the steps taken around it. saveOverlayScene records the item list's
 * open flag, type and info state in gOverlayScreen before the overlay shows. leaveOverlayScene
 * hides the list and recomputes adventurer totals. restoreOverlayScene reopens the list from that
 * record afterwards, with the market and departure screens' list states saved and restored on the
 * same path.
 */
#include "game/overlay_scene.h"

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "engine/frame_loop.h"
#include "engine/overlay_screen.h"
#include "engine/sound.h"
#include "engine/stage_index.h"
#include "shop/shop.h"
#include "shop/shop_state.h"

// Field ticks of the morning sequence during which nothing may open; the test uses <=, so tick 140
// still refuses.
constexpr int32_t DAY_REPORT_HOLD_TICKS = 140;
// From this run-end timer value on, every overlay kind is held, not only the pause menu.
constexpr int32_t RUN_END_HOLD_TIMER = 120;

// On a shop stage, each later rule overriding the ruling before it.
int32_t fieldOverlayRuling(int32_t kind) {
    int32_t ruling = OVERLAY_ALLOW;
    if (!isShopLayout(gCurrentStage)) return ruling;
    if (gShopDayPhase != 0 && kind == OVERLAY_PAUSE_MENU) ruling = OVERLAY_REFUSE;
    if (gShopFloor.shopFloorState == SHOP_FLOOR_OPEN) {
        // A yes to the tutorial-cancel question refuses silently with the confirm sound; the rules
        // below can still turn that into a plain refusal, as in the morning hold.
        if (askCancelTutorial()) {
            playSoundEffect(SOUND_CONFIRM);
            ruling = OVERLAY_REFUSE_SILENT;
        } else {
            ruling = OVERLAY_REFUSE;
        }
    }
    if (gShopSequence == SHOP_SEQUENCE_MORNING && gFieldTicks <= DAY_REPORT_HOLD_TICKS) ruling = OVERLAY_REFUSE;
    if (gShopFloor.shopFloorState == SHOP_FLOOR_EDITING || gShopFloor.shopFloorState == SHOP_FLOOR_HOLDS_OVERLAY) ruling = OVERLAY_REFUSE;
    return ruling;
}

int32_t runEndHoldsOverlay(int32_t kind) {
    // For example, at a run-end timer of 50 only the pause menu is held; at 120 or more every kind
    // is.
    return gRun.runEndState != 0 && (gRun.runEndTimer >= RUN_END_HOLD_TIMER || kind == OVERLAY_PAUSE_MENU);
}

void saveOverlayScene() {
    OverlayScreenState& o = gOverlayScreen;
    o.itemListOpen = isItemListOpen() ? 1 : 0;
    o.itemListType = getItemListType();
    o.itemInfoState = getItemInfoState();
    // The item info is closed here, and restoreOverlayScene never reopens it.
    closeItemInfo();
    if (o.savedMode == GAME_MODE_MARKET) saveMarketListState();
    else if (o.savedMode == GAME_MODE_DEPARTURE) saveDepartureListState();
}

void leaveOverlayScene() {
    if (gGameMode == GAME_MODE_MARKET) resumeMarketScene();
    hideItemList();
    recomputeAdventurerTotals();
}

void restoreOverlayScene() {
    const OverlayScreenState& o = gOverlayScreen;
    // The info panel was closed on save, so a shop floor left showing it goes back to walking.
    if (gShopFloor.shopFloorState == SHOP_FLOOR_ITEM_INFO) gShopFloor.shopFloorState = SHOP_FLOOR_WALKING;
    if (o.itemListOpen) {
        openItemList(o.itemListType, 0);
        snapItemListOpen();
    }
    if (o.kind == OVERLAY_PAUSE_MENU) closeItemInfo();
    if (gGameMode == GAME_MODE_MARKET) restoreMarketListState();
    else if (gGameMode == GAME_MODE_DEPARTURE) restoreDepartureListState();
}
