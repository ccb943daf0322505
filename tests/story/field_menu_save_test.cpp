// The pause menu's save page on a booted game: the slot takes the game with
// its resume point and kept bag while the running game stays as it was, and
// loading it back returns the kept bag to storage exactly once; a save that
// cannot reach the disk says so and leaves the slot as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "adventurers/adventurers_state.h"
#include "dungeon/dungeon.h"
#include "dungeon/dungeon_state.h"
#include "engine/dialogs.h"
#include "engine/frame_loop.h"
#include "engine/loaders.h"
#include "engine/story_flags.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "story/field_menu.h"
#include "story/save_list.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/harness/saved_game.h"
#include "tests/story/title_fixture.h"

namespace {

using FieldMenuSave = TitleGame;

int32_t countKey(const GameState& game, int32_t key) {
    int32_t n = 0;
    for (int32_t i = 0; i < STORAGE_ENTRY_COUNT; ++i) n += game.storage[i] == key;
    return n;
}

// Saves into the slot as the save page does on its first saving tick.
void saveNow(int32_t slot) {
    gFieldMenu.slotCursor = slot;
    gFieldMenu.slotTop = 0;
    listAllSaveSlots();
    gFieldMenu.noticeState = 2;
    gFieldMenu.saveCounter = 1;
    saveFromFieldMenu();
}

}  // namespace

TEST_F(FieldMenuSave, SavingAtTheDepartureScreenKeepsTheBagOnlyInTheSlot) {
    const int32_t sword = makeItemKey(1, 0, 2);
    const int32_t stored = makeItemKey(1501, 0, 0);
    GameState& saved = playedSlot(3);
    saved.storage[0] = stored;
    saved.storageCount = 1;
    testSaveImage().header.lastSaveSlot = 3;
    boot();
    chooseEntry(TITLE_LOAD);
    run(TITLE_WINDOW_SLIDE);
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gGameMode != GAME_MODE_TITLE && !isDialogActive(); }, 200));

    // The departure screen had packed the bag.
    gBag[0] = sword;
    gBag[KEPT_BAG_SIZE] = stored;
    gOverlayScreen.savedMode = GAME_MODE_DEPARTURE;
    saveNow(7);
    EXPECT_EQ(gFieldMenu.saveFailed, 0);
    EXPECT_EQ(gLastSaveSlot, 7);
    const GameState& slot = gSaveImage.slots[7];
    EXPECT_EQ(slot.resumeLocation, 1);
    EXPECT_EQ(slot.keptBag[0], sword);
    EXPECT_EQ(slot.keptBag2[0], stored);
    const GameState& game = runningGameState();
    EXPECT_EQ(game.keptBag[0], ITEM_KEY_NONE) << "the running game keeps no copy of the bag";
    EXPECT_EQ(game.keptBag2[0], ITEM_KEY_NONE);
    EXPECT_EQ(game.resumeLocation, 1) << "the running game takes its resume point";

    // Loading the slot: the bag's items come back into storage once each.
    restart();
    chooseEntry(TITLE_LOAD);
    run(TITLE_WINDOW_SLIDE);
    ASSERT_EQ(gTitle.rowCursor, 7);
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gGameMode != GAME_MODE_TITLE; }, 200));
    const GameState& loaded = runningGameState();
    EXPECT_EQ(countKey(loaded, sword), 1);
    EXPECT_EQ(countKey(loaded, stored), 2) << "the stored one and the bag's";
    EXPECT_EQ(loaded.storageCount, 3);
    for (int32_t key : gBag) EXPECT_EQ(key, -1);
}

TEST_F(FieldMenuSave, AFailedWriteIsShownAndTheSlotStaysAsItWas) {
    playedSlot(3);
    GameState& old = playedSlot(5, 7777);
    old.money = 4321;
    testSaveImage().header.lastSaveSlot = 3;
    boot();
    chooseEntry(TITLE_LOAD);
    run(TITLE_WINDOW_SLIDE);
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gGameMode != GAME_MODE_TITLE && !isDialogActive(); }, 200));
    runningGameState().money = 999;
    gOverlayScreen.savedMode = GAME_MODE_FIELD;
    // The files cannot be replaced: a folder stands in the way of each.
    std::filesystem::remove(path("save.dat"));
    std::filesystem::remove(path("_save.dat"));
    std::filesystem::create_directory(path("save.dat"));
    std::filesystem::create_directory(path("_save.dat"));
    saveNow(5);
    EXPECT_EQ(gFieldMenu.saveFailed, 1);
    EXPECT_GT(gMessageWindow.openCounter, 0) << "the failure is told";
    EXPECT_EQ(gSaveImage.slots[5].money, 4321);
    EXPECT_EQ(gSaveImage.slots[5].playTicks, 7777);
    EXPECT_EQ(runningGameState().money, 999);
    std::filesystem::remove(path("save.dat"));
    std::filesystem::remove(path("_save.dat"));
}

namespace {

using EndingSaveGame = TitleGame;

// Confirms every other tick until the condition holds.
template <typename Condition>
bool confirmUntil(Condition condition, int32_t limit) {
    for (int32_t i = 0; i < limit; ++i) {
        if (condition()) return true;
        holdButtons(i % 2 ? BUTTON_CONFIRM : 0, 1);
    }
    return condition();
}

}  // namespace

TEST_F(EndingSaveGame, YesSavesTheEndlessGameAndNoReturnsToTheTitle) {
    GameState& saved = playedSlot(2);
    saved.date = 36;
    saved.money = 70000;
    saved.totalScore = 5000;
    saved.storyFlags[FLAG_ADVENTURER_AVAILABLE + 0] = 1;
    testSaveImage().header.lastSaveSlot = 2;
    boot();
    chooseEntry(TITLE_LOAD);
    run(TITLE_WINDOW_SLIDE);
    tapButtons(BUTTON_CONFIRM, 0);
    ASSERT_TRUE(runUntil([] { return gGameMode == GAME_MODE_FIELD && !isDialogActive(); }, 300));

    // Day 36 ended with its payment made.
    gDayEndFinal = 1;
    gGameMode = GAME_MODE_ENDING_SAVE;
    enterEndingSaveScene();
    startSceneLoader();
    ASSERT_TRUE(confirmUntil([] { return gGameEnd.step == 7 && gYesNoWindow.openCounter > 0; }, 4000));
    const GameState& game = runningGameState();
    EXPECT_EQ(game.playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(game.date, 36);
    EXPECT_EQ(game.weekEndDay, 0);
    EXPECT_EQ(game.storyFlags[FLAG_ENDLESS], 1);
    EXPECT_EQ(game.storyFlags[FLAG_ADVENTURER_CARD + 0], 1) << "Vuror's True Card";
    EXPECT_EQ(gRecordsUnlocked, 1);
    EXPECT_EQ(gRecordMoney, 70000);
    EXPECT_EQ(gRecordScore, 5000);

    // Yes: the save page; confirm on the cursor's slot (the last one saved).
    ASSERT_TRUE(runUntil([] { return gYesNoWindow.openCounter >= 4; }, 20));
    holdButtons(BUTTON_CONFIRM, 1);
    ASSERT_TRUE(runUntil([] { return gGameEnd.savePageOpen == 1 && gFieldMenu.pageSlide == 10; }, 60));
    EXPECT_FALSE(isPointerShown()) << "the list marks its own row";
    // The slot the game came from asks first; no leaves it as it was, and
    // the question's pointer goes with the question.
    for (int32_t i = 0; i < SAVE_SLOT_COUNT && gTitle.slotList[gFieldMenu.slotCursor] != 2; ++i)
        tapButtons(BUTTON_DOWN, 8);
    ASSERT_EQ(gTitle.slotList[gFieldMenu.slotCursor], 2);
    holdButtons(BUTTON_CONFIRM, 1);
    ASSERT_TRUE(runUntil([] { return gYesNoWindow.openCounter >= 4; }, 20)) << "overwrite?";
    EXPECT_TRUE(isPointerShown());
    holdButtons(BUTTON_RIGHT, 1);
    holdButtons(0, 1);
    holdButtons(BUTTON_CONFIRM, 1);
    ASSERT_TRUE(runUntil([] { return gFieldMenu.pageMode == 0; }, 20));
    EXPECT_FALSE(isPointerShown()) << "the question's pointer stands beside another slot";
    EXPECT_EQ(gSaveImage.slots[2].date, 36);
    EXPECT_NE(gSaveImage.slots[2].playMode, PLAY_MODE_ENDLESS);
    gFieldMenu.slotCursor = 9;   // an empty slot: saved at once
    holdButtons(BUTTON_CONFIRM, 1);
    ASSERT_TRUE(runUntil([] { return gFieldMenu.saveCounter == 0; }, 100));
    EXPECT_EQ(gSaveImage.slots[9].playMode, PLAY_MODE_ENDLESS);
    EXPECT_EQ(gSaveImage.slots[9].date, 36);
    EXPECT_EQ(gSaveImage.slots[9].resumeLocation, 0);
    EXPECT_EQ(gLastSaveSlot, 9);
    holdButtons(BUTTON_CANCEL, 1);
    ASSERT_TRUE(runUntil([] { return gGameEnd.step == 7 && gYesNoWindow.openCounter > 0; }, 60)) << "asked again";

    // No: back to the title.
    ASSERT_TRUE(runUntil([] { return gYesNoWindow.openCounter >= 4; }, 20));
    holdButtons(BUTTON_RIGHT, 1);
    holdButtons(0, 1);
    holdButtons(BUTTON_CONFIRM, 1);
    ASSERT_TRUE(runUntil([] { return gGameMode == GAME_MODE_TITLE && !isSceneLoading(); }, 200));
}

namespace {

// Confirms through the scenes and questions that come up, every other tick.
bool playUntil(bool (*done)(), int32_t limit) {
    for (int32_t t = 0; t < limit; ++t) {
        if (done()) return true;
        bool answer = (gEventReady != 0 || isDialogActive()) && t % 2 == 0;
        holdButtons(answer ? BUTTON_CONFIRM : 0, 1);
    }
    return done();
}

// A morning with the town and the dungeon open and Vuror for hire.
void dungeonOpenGame(GameState& game) {
    game.date = 1;
    game.dayPhase = 0;
    game.money = 2500;
    for (int32_t flag : {FLAG_FIRST_OUTING, FLAG_SHOP_CALLS, FLAG_ADVENTURERS_GUILD_CALLS, FLAG_TUTORIAL_REPEAT, FLAG_DOOR_CLOSED})
        game.storyFlags[flag] = 0;
    for (int32_t flag : {(int32_t)FLAG_ADVENTURER_AVAILABLE, (int32_t)FLAG_TRIAL_CLEARED, (int32_t)FLAG_LEFT_SHOP, 20, 21, 74})
        game.storyFlags[flag] = 1;
}

bool onShopFloor() {
    return gGameMode == GAME_MODE_FIELD && !isSceneLoading() && gCurrentStage && isShopStage(gCurrentStage);
}

// From the shop's morning out through the door, up the town map to the
// guild's departure screen and into the Hall of Trials' first floor: Vuror
// goes with an empty bag.
void departWithVuror() {
    ASSERT_TRUE(walkTo(2.9f, -3.4f, 0.3f)) << gParty.positions[0].x << ", " << gParty.positions[0].z;
    holdButtons(BUTTON_RIGHT, 4);
    holdButtons(0, 4);
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_WORLD_MAP && !isSceneLoading(); }, 300));
    holdButtons(0, WORLD_MAP_CHOICE_TICKS + 2);
    tapButtons(BUTTON_UP, 2);
    tapButtons(BUTTON_UP, 2);
    tapButtons(BUTTON_RIGHT, 2);
    ASSERT_EQ(gWorldMap.cursorPlace, TOWN_PLACE_ADVENTURERS_GUILD);
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_DEPARTURE && !isSceneLoading(); }, 300));
    holdButtons(0, 4);
    if (gDepartureScreen.adventurerCursor == 0) tapButtons(BUTTON_DOWN, 2);
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_EQ(gDepartureScreen.bagState, BAG_LIST_FOCUS);
    ASSERT_TRUE(playUntil([] { return gDepartureScreen.introState == 0 && !isDialogActive(); }, 300));
    holdButtons(0, ITEM_LIST_SLIDE_TICKS + 2);
    // Up the bag list to "Depart!", out of a bag entry's choice if one opened.
    for (int32_t i = 0; i < 8 && !(gDepartureScreen.bagState == BAG_LIST_FOCUS && gDepartureScreen.bagCursor == 0); ++i)
        tapButtons(gDepartureScreen.bagState == BAG_CHOOSING ? BUTTON_CANCEL : BUTTON_UP, ITEM_LIST_SLIDE_TICKS + 2);
    ASSERT_EQ(gDepartureScreen.bagCursor, 0);
    tapButtons(BUTTON_CONFIRM, 2);
    // Past the trial the dungeon map opens: its dungeon and block as offered.
    if (gDepartureScreen.dungeonMode) tapButtons(BUTTON_CONFIRM, 2);
    if (gDepartureScreen.floorMode) tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_FIELD && !isSceneLoading(); }, 300));
    ASSERT_TRUE(gCurrentStage && !isShopStage(gCurrentStage));
    ASSERT_TRUE(playUntil([] { return gRun.floorIntroTimer == 0 && gRun.playerControl == PLAYER_FREE; }, 400));
}

// The pause menu over the floor, and the entry's page opened with the pad.
void openMenuPage(int32_t entry) {
    openPauseMenu();
    ASSERT_TRUE(playUntil([] { return gGameMode == GAME_MODE_OVERLAY && gOverlayScreen.openCounter >= OVERLAY_OPEN_COUNT; },
                          100));
    holdButtons(0, 2);
    for (int32_t i = 0; i < 8 && gFieldMenu.entryIds[gFieldMenu.menuCursor] != entry; ++i) tapButtons(BUTTON_DOWN, 2);
    ASSERT_EQ(gFieldMenu.entryIds[gFieldMenu.menuCursor], entry);
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gFieldMenu.pageSlide == 10; }, 60));
}

void bootShopMorning() {
    HarnessOptions options;
    options.seed = 4242;
    ASSERT_TRUE(harnessBootSavedGame(options, dungeonOpenGame));
    ASSERT_TRUE(playUntil([] { return onShopFloor() && gShopFloor.shopFloorState == SHOP_FLOOR_WALKING; }, 400));
    ASSERT_GE(harnessPlayScenesThrough(), 0);
}

}  // namespace

// The game goes into the slot as it stood when the departure screen opened,
// resume point included; the running game takes the dungeon's resume point
// and the expedition goes on as it was.
TEST(FieldMenuDungeonSave, TheSlotHoldsTheGameAsItStoodAtTheDepartureScreen) {
    ASSERT_NO_FATAL_FAILURE(bootShopMorning());
    GameState& game = runningGameState();
    const int32_t resumeBefore = game.resumeLocation, moneyBefore = game.money, phaseBefore = game.dayPhase;
    ASSERT_NE(resumeBefore, 1) << "the shop's morning, not the town map";
    ASSERT_NO_FATAL_FAILURE(departWithVuror());
    ASSERT_EQ(game.departedFlag, 1);
    const int32_t moneyOut = game.money, phaseOut = game.dayPhase, adventures = game.adventurers[0].adventures;

    // The pause menu over the floor: its save page, past the notice, into slot 6.
    ASSERT_NO_FATAL_FAILURE(openMenuPage(MENU_SAVE));
    ASSERT_TRUE(playUntil([] { return gFieldMenu.noticeState == 2; }, 100)) << "the notice is read first";
    holdButtons(0, 2);
    for (int32_t i = 0; i < SAVE_SLOT_COUNT && gFieldMenu.slotCursor != 6; ++i)
        tapButtons(gFieldMenu.slotCursor < 6 ? BUTTON_DOWN : BUTTON_UP, 8);
    ASSERT_EQ(gFieldMenu.slotCursor, 6);
    ASSERT_EQ(gSaveImage.slots[6].playTicks, 0) << "an empty slot saves at once";
    tapButtons(BUTTON_CONFIRM, 2);
    ASSERT_TRUE(playUntil([] { return gFieldMenu.saveCounter == 0; }, 100));
    EXPECT_EQ(gFieldMenu.saveFailed, 0);
    EXPECT_EQ(gLastSaveSlot, 6);
    const GameState& slot = gSaveImage.slots[6];
    EXPECT_EQ(slot.resumeLocation, resumeBefore);
    EXPECT_EQ(slot.money, moneyBefore);
    EXPECT_EQ(slot.dayPhase, phaseBefore);
    EXPECT_EQ(slot.adventurers[0].adventures, adventures - 1);
    EXPECT_EQ(game.resumeLocation, 1) << "the running game resumes on the town map";
    EXPECT_EQ(game.money, moneyOut);
    EXPECT_EQ(game.dayPhase, phaseOut);
    EXPECT_EQ(game.adventurers[0].adventures, adventures);
    EXPECT_EQ(game.departedFlag, 1);
    harnessShutdown();
}

// On the equipment page the information panel shows the row under the
// cursor: "Equip Optimum Items" on the first, then each slot's item.
TEST(FieldMenuEquipPage, TheInformationPanelShowsTheRowUnderTheCursor) {
    ASSERT_NO_FATAL_FAILURE(bootShopMorning());
    ASSERT_NO_FATAL_FAILURE(departWithVuror());
    const AdventurerRecord& vuror = runningGameState().adventurers[0];
    ASSERT_GE(vuror.equipment[0], 0) << "Vuror sets out armed";
    ASSERT_NO_FATAL_FAILURE(openMenuPage(MENU_EQUIPMENT));
    ASSERT_EQ(gFieldMenu.actionCursor, 0);
    EXPECT_EQ(gItemList.infoItemKey, ITEM_KEY_EQUIP_OPTIMUM);
    tapButtons(BUTTON_DOWN, 2);
    ASSERT_EQ(gFieldMenu.actionCursor, 1);
    EXPECT_EQ(gItemList.infoItemKey, vuror.equipment[0]);
    EXPECT_EQ(gItemList.infoState, 0) << "no item popup unless asked for";
    tapButtons(BUTTON_UP, 2);
    EXPECT_EQ(gItemList.infoItemKey, ITEM_KEY_EQUIP_OPTIMUM);
    harnessShutdown();
}
