/*
 * Builds a save image in memory for the title-screen tests, seals it into a fresh game folder and
 * boots the game on it through the harness. SetUp resets the image, tests shape slots with
 * playedSlot and clearedSlot, then call boot. restart reboots on the folder as it stands without
 * rewriting the save.
 */
#include "tests/story/title_fixture.h"

#include <cstring>
#include <span>

#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "game/startup.h"
#include "platform/audio.h"
#include "platform/profile.h"
#include "shop/shop.h"
#include "story/game_records.h"
#include "story/title.h"
#include "tests/test_files.h"

static SaveImage sImage;

SaveImage& testSaveImage() { return sImage; }

void resetTestSaveImage() {
    // Zeroing first leaves every field not set below at zero; every slot then starts as a new
    // game.
    memset(&sImage, 0, sizeof sImage);
    SaveHeader& h = sImage.header;
    h.magic = SAVE_MAGIC;
    h.optionSoundLevel = 9;
    h.optionMusicLevel = 5;
    h.optionVoiceLevel = 9;
    h.optionMessageSpeed = 1;
    for (GameState& slot : sImage.slots) initNewGameState(slot);
}

GameState& playedSlot(int32_t slot, int32_t playTicks) {
    GameState& game = sImage.slots[slot];
    game.playTicks = playTicks;
    return game;
}

GameState& clearedSlot(int32_t slot, bool withCard) {
    // The play time matters: a slot in endless play with none is listed as empty.
    GameState& game = playedSlot(slot, 500000);
    game.playMode = PLAY_MODE_ENDLESS;
    game.date = 36;
    if (withCard) {
        game.storage[game.storageCount] = makeItemKey(ITEM_TRUE_CARD_FIRST, 0, 0);
        game.storageCount++;
    }
    return game;
}

static void writeSealedImage(const std::string& file) {
    // Checksums are computed at write time, so slot edits made after the reset are sealed too.
    for (GameState& slot : sImage.slots) slot.checksum = (int32_t)slotChecksum(slot);
    writeFile(file, std::span(reinterpret_cast<const uint8_t*>(&sImage), sizeof sImage));
}

void TitleGame::SetUp() {
    resetTestSaveImage();
    mPreviousAudio = gAudioBackend;
    gAudioBackend = &AUDIO_HEADLESS;
}

void TitleGame::TearDown() {
    shutdown();
    gAudioBackend = mPreviousAudio;
    mFolder.reset();
}

void TitleGame::boot(bool withoutSave) {
    // Shutting down first lets one test boot several times, as the menu cases do.
    shutdown();
    mFolder.emplace("title");
    char error[1200];
    ASSERT_TRUE(linkGameData(TOLLI_GAME_DATA_DIR, mFolder->path().c_str(), error, sizeof error)) << error;
    std::string ini = path("tolli.ini");
    ASSERT_TRUE(profileWriteInt(ini.c_str(), "setup", "fps", 0));
    ASSERT_TRUE(profileWriteInt(ini.c_str(), "setup", "screen", 0));
    if (!withoutSave) writeSealedImage(path("save.dat"));
    restart();
}

void TitleGame::restart() {
    shutdown();
    HarnessOptions options;
    // gameDir points into mFolder's path, so TearDown shuts the game down before dropping the
    // folder.
    options.gameDir = mFolder->path().c_str();
    options.gfx = mGfx;
    ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    mBooted = true;
}

void TitleGame::shutdown() {
    if (!mBooted) return;
    harnessShutdown();
    mBooted = false;
}

void TitleGame::run(int32_t ticks) { harnessRunTicks(ticks); }

void TitleGame::chooseEntry(int32_t code) {
    // Down wraps, so at most TITLE_MENU_MAX presses reach any entry present; the assert catches an
    // absent one.
    for (int32_t i = 0; i < TITLE_MENU_MAX && gTitle.menuCodes[gTitle.menuCursor] != code; ++i) tapButtons(BUTTON_DOWN);
    ASSERT_EQ(gTitle.menuCodes[gTitle.menuCursor], code);
    tapButtons(BUTTON_CONFIRM, TITLE_CHOICE_TICKS - 1);
}
