// The scene picture sets on the booted game: the system and title sets at
// their sizes from the packed sample pictures, each set's list and group,
// the releasers, the full release, and the reloads after a device reset.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/frame_loop.h"
#include "engine/overlay_screen.h"
#include "engine/save_file.h"
#include "engine/scene_pictures.h"
#include "field/field.h"
#include "game/startup.h"
#include "platform/window.h"
#include "shop/item_icon_cells.h"
#include "shop/shop.h"
#include "shop/shop_state.h"
#include "tests/engine/texture_registry_probe.h"
#include "tests/harness/harness.h"
#include "tests/harness/packed_picture.h"
#include "tests/test_files.h"

namespace {

// Both counters are cleared so that the boxes of the next load start at index 0 of the recorded
// list, which `askedPictures` walks, and so that `total` counts that load alone.
void forgetMessageBoxes() { gHeadlessMessageBoxes.count = gHeadlessMessageBoxes.total = 0; }

// The sample data holds every picture of every set, so a set's list is seen
// through damaged loose files: a loader reads a loose file before the
// archive and reports a bad picture by its path. These are put in the game
// folder (the working directory) and taken away again.
void putDamagedPictures(const std::vector<std::string>& paths) {
    // The text is not a valid picture, so each damaged path turns into exactly one box when its
    // loader reaches it, in the order the loader asks. The list of boxes therefore spells out the
    // set's list in order.
    for (const std::string& path : paths) writeFile(path, "not a picture");
}

// This is called straight after the load and before any check. Left in the folder, the damaged
// files would be read in place of the archive's pictures by every later load.
void removeDamagedPictures(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) std::filesystem::remove(path);
}

// The paths of the pictures the loaders asked for, as the boxes of the
// damaged ones name them; a picture missing from the sample data shows as
// its "Not File Found" text.
std::vector<std::string> askedPictures() {
    // The boxes are read in the order they were raised, so the result keeps the loader's order of
    // requests.
    std::vector<std::string> paths;
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; ++i) {
        const RecordedMessageBox& box = gHeadlessMessageBoxes.boxes[i];
        // A box comes in one of two shapes. An "Error" box carries the path as its text; any other
        // box carries the path as its caption.
        paths.push_back(strcmp(box.caption, "Error") == 0 ? box.text : box.caption);
    }
    return paths;
}

// Each row gives a picture the boot loads: its path in the sample data, the slot it fills, and the
// group and size that slot must show. Group 1 is the system set and group 2 is the title set.
struct StartPicture {
    const char* path;
    TextureSlot* slot;
    int32_t group, width, height;
};
// There are 29 rows: the first 22 are in group 1 and the last 7 in group 2. The three pause-sheet
// rows are in group 2 alongside the four title pictures.
const StartPicture START_PICTURES[] = {
    {"bmp/system.bmp", &gSystemTexture, 1, 128, 128},
    {"bmp/fps2.tga", &gFpsTexture, 1, 256, 32},
    {"bmp/nowloading.tga", &gNowLoadingTexture, 1, 256, 64},
    {"bmp/savewindow.tga", &gSaveWindowTexture, 1, 512, 128},
    {"bmp/window.tga", &gWindowTexture, 1, 64, 64},
    {"bmp/item_win.tga", &gItemWindowTexture, 1, 1024, 1024},
    {"bmp/data_win.tga", &gDataWindowTexture, 1, 512, 512},
    // The party's sprite sheets, at the sizes of their motion files.
    {"bmp/chr/chr00.bmp", &gCharacterTextures[0], 1, 256, 256},
    {"bmp/chr/chr01.bmp", &gCharacterTextures[1], 1, 256, 256},
    {"bmp/chr/chr02.bmp", &gCharacterTextures[2], 1, 256, 256},
    {"bmp/pc_gage.tga", &gPlayerGaugeTexture, 1, 512, 512},
    {"bmp/hpmp_base.tga", &gHpMpBaseTexture, 1, 512, 512},
    {"bmp/hpmp_exp.tga", &gHpMpExpTexture, 1, 128, 128},
    {"bmp/ene_hp2.tga", &gEnemyHpTexture, 1, 512, 256},
    {"bmp/magicjem.tga", &gMagicGemTexture, 1, 512, 256},
    {"bmp/effect.bmp", &gEffectTexture, 1, 256, 256},
    {"bmp/kumonosu.tga", &gCobwebTexture, 1, 128, 128},
    {"bmp/katter.tga", &gKatterTexture, 1, 64, 64},
    {"bmp/effect_mahi.bmp", &gMahiTexture, 1, 256, 64},
    {"bmp/snow.bmp", &gSnowTexture, 1, 128, 128},
    {"bmp/effect_shot.bmp", &gEffectShotTexture, 1, 256, 256},
    {"bmp/shade.bmp", &gShadeTexture, 1, 256, 256},
    {"bmp/title_bg2.bmp", &gScenePictures[0], 2, 1024, 1024},
    {"bmp/title01.tga", &gScenePictures[1], 2, 512, 256},
    {"bmp/title_fuki.tga", &gScenePictures[2], 2, 512, 1024},
    {"bmp/title_waku.tga", &gScenePictures[3], 2, 1024, 512},
    {"bmp/pause.tga", &gPauseTextures[0], 2, 1024, 512},
    {"bmp/result_bord01.tga", &gPauseTextures[2], 2, 512, 256},
    {"bmp/dungeonbord.tga", &gPauseTextures[3], 2, 1024, 512},
};
// The count comes from the array itself, so adding a row also raises the registry total expected
// after boot.
constexpr int32_t START_PICTURE_COUNT = sizeof START_PICTURES / sizeof START_PICTURES[0];

// The picture's own size as the sample data holds it.
bool samplePictureSize(const char* path, int32_t* width, int32_t* height) {
    // The picture is read straight from the packed sample data, apart from the game's loaders. The
    // sizes compared against the slots are therefore the data's own, not what a loader stated. The
    // result is false when no pixels came back.
    const PackedPicture picture = readPackedPicture(path);
    *width = picture.width;
    *height = picture.height;
    return !picture.pixels.empty();
}

}   // namespace

// The game booted on the packed sample data with the recording device.
class ScenePictures : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        // The recording device lets `simulateDeviceLoss` be driven in the reset test.
        options.gfx = &GFX_RECORDING;
        // A fatal failure here stops the test body from running on a half-booted game.
        ASSERT_EQ(harnessBoot(options), STARTUP_OK);
    }
    void TearDown() override {
        // Tests change the mode, the overlay and the play mode. Setting them back before shutdown
        // leaves the next boot starting in story mode on the title.
        gGameMode = GAME_MODE_TITLE;
        gOverlayScreen = OverlayScreenState{};
        runningGameState().playMode = PLAY_MODE_STORY;
        harnessShutdown();
    }
};

TEST_F(ScenePictures, TheBootLoadsTheSystemAndTitleSetsAtTheirStatedSizes) {
    // `total` has counted every box since boot; any box would mean a start-up picture was missing
    // or unreadable.
    EXPECT_EQ(gHeadlessMessageBoxes.total, 0) << "every start-up picture is in the sample data";
    // The icon sheets of the sample item table.
    static ItemIconRow rows[ITEM_ICON_ROW_MAX];
    loadedItemIconRows(rows);
    ItemIconSheet sheets[ITEM_ICON_CATEGORY_COUNT];
    // The plan gives one sheet per category that the sample item table fills. More than one sheet
    // shows the table spans several categories.
    int32_t sheetCount = planItemIconSheets(rows, ITEM_ICON_ROW_MAX, sheets);
    EXPECT_GT(sheetCount, 1);
    for (int32_t i = 0; i < sheetCount; ++i) {
        const TextureSlot& slot = itemIconSheet(sheets[i].category);
        EXPECT_TRUE(isRegistered(slot)) << "category " << sheets[i].category;
        EXPECT_NE(slot.texture, nullptr) << "category " << sheets[i].category;
        EXPECT_EQ(slot.group, 1);
        // The sheet width is fixed at 256. The height varies with the category's rows and must
        // match both the plan and the sample picture.
        EXPECT_EQ(slot.width, 256);
        EXPECT_EQ(slot.height, sheets[i].height);
        char path[ITEM_ICON_SHEET_NAME_SIZE];
        itemIconSheetName(sheets[i].category, path);
        int32_t width = 0, height = 0;
        ASSERT_TRUE(samplePictureSize(path, &width, &height)) << path;
        EXPECT_EQ(width, 256) << path;
        EXPECT_EQ(height, sheets[i].height) << path;
    }
    // The effect image groups, after the field pictures and before the icons.
    EXPECT_GT(gEffectGroupCount, 0);
    for (int32_t g = 0; g < gEffectGroupCount; ++g) {
        const TextureSlot& slot = gEffectImageTextures[g];
        EXPECT_TRUE(isRegistered(slot)) << gEffectImageGroups[g];
        EXPECT_EQ(slot.group, 1) << gEffectImageGroups[g];
        EXPECT_EQ(slot.width, 256) << gEffectImageGroups[g];
        EXPECT_EQ(slot.height, 256) << gEffectImageGroups[g];
        int32_t width = 0, height = 0;
        ASSERT_TRUE(samplePictureSize(gEffectImageGroups[g], &width, &height)) << gEffectImageGroups[g];
        EXPECT_EQ(width, 256) << gEffectImageGroups[g];
    }
    // The registry must hold exactly these three kinds and nothing else. For example, with 3
    // effect groups and 4 icon sheets it holds 29 + 3 + 4 = 36 entries.
    EXPECT_EQ(registeredCount(), START_PICTURE_COUNT + gEffectGroupCount + sheetCount);
    for (const StartPicture& p : START_PICTURES) {
        EXPECT_TRUE(isRegistered(*p.slot)) << p.path;
        EXPECT_NE(p.slot->texture, nullptr) << p.path;
        EXPECT_EQ(p.slot->group, p.group) << p.path;
        EXPECT_EQ(p.slot->width, p.width) << p.path;
        EXPECT_EQ(p.slot->height, p.height) << p.path;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(samplePictureSize(p.path, &width, &height)) << p.path;
        EXPECT_EQ(width, p.width) << "the sample picture " << p.path;
        EXPECT_EQ(height, p.height) << "the sample picture " << p.path;
    }
    // The off-screen targets' slots: sizes only, never registered.
    EXPECT_EQ(gAfterimageTexture.width, 640);
    EXPECT_EQ(gAfterimageTexture.height, 480);
    EXPECT_EQ(gTransitionTexture.width, 1280);
    EXPECT_EQ(gTransitionTexture.height, 256);
    EXPECT_FALSE(isRegistered(gAfterimageTexture));
    EXPECT_FALSE(isRegistered(gTransitionTexture));
}

// Each loader's pictures: their paths in order, and the group and size of
// one of its slots.
struct SetCase {
    const char* name;
    void (*load)();
    void (*release)();
    TextureSlot* slot;
    int32_t group, width, height;
    std::vector<std::string> pictures;
};

TEST_F(ScenePictures, EachSetLoadsItsListIntoItsGroup) {
    const std::vector<std::string> ADVENTURERS = {
        "bmp/st_vuror.tga", "bmp/st_rerado.tga", "bmp/st_zirezuz.tga", "bmp/st_zazuru.tga",
        "bmp/st_zuzi.tga",  "bmp/st_doda.tga",   "bmp/st_dedar.tga",   "bmp/st_zoze.tga"};
    std::vector<std::string> depart = {"bmp/boukenguild_bg.bmp", "bmp/brave_sel.tga", "bmp/dungeonmap.tga",
                                       "bmp/dungeonbord.tga"};
    // The departure set asks for its four own pictures, then the eight adventurer portraits,
    // making 12 paths.
    depart.insert(depart.end(), ADVENTURERS.begin(), ADVENTURERS.end());
    std::vector<std::string> pause = {"bmp/pause.tga", "bmp/pause_bg_safo.tga", "bmp/result_bord01.tga", "bmp/dungeonbord.tga",
                                      "bmp/sousa_vur.tga", "bmp/sousa_rer.tga", "bmp/sousa_zir.tga",
                                      "bmp/sousa_zaz.tga", "bmp/sousa_zuz.tga", "bmp/sousa_dod.tga",
                                      "bmp/sousa_ded.tga", "bmp/sousa_zoz.tga"};
    // The pause set asks for 12 own pictures followed by the same eight portraits, making 20
    // paths.
    pause.insert(pause.end(), ADVENTURERS.begin(), ADVENTURERS.end());
    std::vector<std::string> ending = {"bmp/end/ending_bg.bmp"};
    // The ending screens get two-digit names: 1 gives end_screen01 and 11 gives end_screen11.
    for (int i = 1; i <= 11; ++i) ending.push_back("bmp/end/end_screen" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tga");
    for (int i = 1; i <= 5; ++i) ending.push_back("bmp/end/staff0" + std::to_string(i) + ".tga");

    const SetCase CASES[] = {
        {"game over", loadGameOverTextures, releaseGameOverTextures, &gPauseTextures[0], 4, 1024, 512, {"bmp/pause.tga"}},
        {"after-ending save", loadEndingSaveTextures, releaseEndingSaveTextures, &gPauseTextures[0], 9, 1024, 512,
         {"bmp/pause.tga"}},
        {"town map", loadWorldMapTextures, releaseWorldMapTextures, &gScenePicture, 10, 256, 1024,
         {"bmp/worldmap_nomal.bmp", "bmp/worldmap_yugata.bmp", "bmp/worldmap_night.bmp", "bmp/mappoint.tga"}},
        {"day report", loadResultsTextures, releaseResultsTextures, &gScenePictures[2], 5, 128, 1024,
         {"bmp/choushuu.tga", "bmp/result_bord01.tga", "bmp/hanko.tga"}},
        {"item choice", loadItemSelectTextures, releaseItemSelectTextures, nullptr, 5, 0, 0, {}},
        {"ending", loadEndingTextures, releaseEndingTextures, &gScenePictures[16], 6, 512, 512, ending},
        {"departure", loadDepartTextures, releasePlaceTextures, &gScenePictures[11], 7, 512, 512, depart},
        {"church", loadChurchTextures, releasePlaceTextures, &gScenePictures[0], 7, 1024, 512,
         {"bmp/ivent/bg_kyoukai.bmp"}},
        {"plaza", loadPlazaTextures, releasePlaceTextures, &gScenePictures[2], 7, 1024, 512,
         {"bmp/ivent/bg_hiro1.bmp", "bmp/ivent/bg_hiro2.bmp", "bmp/ivent/bg_hiro3.bmp"}},
        {"plaza, idle", loadPlazaIdleTextures, releaseMarketTextures, &gScenePictures[0], 7, 1024, 512,
         {"bmp/ivent/bg_hiro1.bmp"}},
        {"tavern", loadTavernTextures, releasePlaceTextures, &gScenePictures[0], 7, 1024, 512,
         {"bmp/ivent/bg_sakaba.bmp"}},
        {"pause", loadPauseTextures, releasePauseTextures, &gPausePictures[15], 12, 512, 512, pause},
    };
    // The title set is released first so that `systemCount` is the system set alone. This is the
    // baseline each releaser must bring the registry back to.
    releaseTitleTextures();
    const int32_t systemCount = registeredCount();
    for (const SetCase& c : CASES) {
        forgetMessageBoxes();
        // The first pass uses the intact sample data and must raise no box at all.
        c.load();
        EXPECT_EQ(gHeadlessMessageBoxes.total, 0) << c.name << ": the sample data holds the set";
        // The set is released before the second pass, so the damaged load starts again from an
        // empty set.
        c.release();
        putDamagedPictures(c.pictures);
        forgetMessageBoxes();
        c.load();
        removeDamagedPictures(c.pictures);
        // Every listed file is damaged, so each request raises a box. Any extra, missing or
        // reordered request makes the lists differ.
        EXPECT_EQ(askedPictures(), c.pictures) << c.name;
        if (c.slot) {
            // These checks follow the damaged load, so the group and size come from the loader's
            // own statement rather than from the file.
            EXPECT_TRUE(isRegistered(*c.slot)) << c.name;
            EXPECT_EQ(c.slot->group, c.group) << c.name;
            EXPECT_EQ(c.slot->width, c.width) << c.name;
            EXPECT_EQ(c.slot->height, c.height) << c.name;
        }
        c.release();
        // Several place sets share `releasePlaceTextures`, and the idle plaza uses
        // `releaseMarketTextures`. Each must still free its set's entries and nothing from the
        // system set.
        EXPECT_EQ(registeredCount(), systemCount) << c.name << ": its releaser frees the whole set, nothing else";
        EXPECT_NE(gSystemTexture.texture, nullptr) << c.name;
    }
}

TEST_F(ScenePictures, MarketAndOpeningPickTheirPicturesByState) {
    // These three pictures follow every market set's own pictures; `withCommon` appends them to a
    // copy of the first list.
    const std::vector<std::string> COMMON = {"bmp/ivent/chrname.tga", "bmp/leve_win.tga", "bmp/shopmode.tga"};
    struct Case {
        const char* name;
        int32_t marketMode, dayPhase, openingVariant;
        void (*load)();
        std::vector<std::string> pictures;
    };
    auto withCommon = [&](std::vector<std::string> first) {
        first.insert(first.end(), COMMON.begin(), COMMON.end());
        return first;
    };
    // The guild is market mode 0. Market mode 1 picks the morning or evening background from the
    // day phase, 0 or 2. The opening variant 2 switches to the extra opening's pictures.
    const Case CASES[] = {
        {"guild", 0, 3, 0, loadMarketTextures, withCommon({"bmp/ivent/bg_guild.bmp", "bmp/ivent/13syounin_01.tga", "bmp/result_bord01.tga"})},
        {"market, morning", 1, 0, 0, loadMarketTextures,
         withCommon({"bmp/ivent/bg_ichiba.bmp", "bmp/ivent/01saffiel_04.tga", "bmp/ivent/02yoss_01.tga"})},
        {"market, evening", 1, 2, 0, loadMarketTextures,
         withCommon({"bmp/ivent/bg_ichiba2.bmp", "bmp/ivent/01saffiel_04.tga", "bmp/ivent/02yoss_01.tga"})},
        {"opening", 0, 0, 0, loadOpeningTextures,
         {"bmp/op/akaituki.bmp", "bmp/op/yorumori.bmp", "bmp/op/messe01.tga", "bmp/op/messe02.tga", "bmp/op/yousei.bmp"}},
        {"extra opening", 0, 0, 2, loadOpeningTextures,
         {"bmp/op/ex_op_lib.bmp", "bmp/op/ex_op_book.bmp", "bmp/op/ex_messe01.tga", "bmp/op/ex_messe02.tga"}},
    };
    releaseTitleTextures();
    const int32_t systemCount = registeredCount();
    for (const Case& c : CASES) {
        gMarketMode = c.marketMode;
        runningGameState().dayPhase = c.dayPhase;
        gOpeningVariant = c.openingVariant;
        putDamagedPictures(c.pictures);
        forgetMessageBoxes();
        c.load();
        removeDamagedPictures(c.pictures);
        EXPECT_EQ(askedPictures(), c.pictures) << c.name;
        // Market and opening pictures are freed by different releasers. Both are called each time
        // so that either kind of set is cleared before the count is checked.
        releasePlaceTextures();
        releaseOpeningTextures();
        EXPECT_EQ(registeredCount(), systemCount) << c.name;
    }
    // TearDown does not restore these globals, so this test sets them back itself.
    gMarketMode = 0;
    gOpeningVariant = 0;
    runningGameState().dayPhase = 0;
}

TEST_F(ScenePictures, SurvivalAndEndlessGamesPauseWithTheirOwnSheet) {
    // The table is indexed by play mode. The first two modes use the plain sheet and the last two
    // use the endless sheet.
    const char* const SHEETS[PLAY_MODE_ENDLESS + 1] = {"bmp/pause.tga", "bmp/pause.tga", "bmp/pause_endless.tga", "bmp/pause_endless.tga"};
    const std::vector<std::string> BOTH = {"bmp/pause.tga", "bmp/pause_endless.tga"};
    releaseTitleTextures();
    for (int32_t playMode = PLAY_MODE_STORY; playMode <= PLAY_MODE_ENDLESS; ++playMode) {
        runningGameState().playMode = playMode;
        // Both sheets are damaged, so whichever one the loader asks for first appears as the first
        // box.
        putDamagedPictures(BOTH);
        forgetMessageBoxes();
        loadPauseTextures();
        removeDamagedPictures(BOTH);
        std::vector<std::string> asked = askedPictures();
        ASSERT_FALSE(asked.empty()) << "play mode " << playMode;
        EXPECT_EQ(asked[0], SHEETS[playMode]) << "play mode " << playMode;
        // The damaged sheet fails to load, which leaves its slot empty.
        EXPECT_EQ(gPauseTextures[0].texture, nullptr) << "play mode " << playMode;
        releasePauseTextures();
    }
}

TEST_F(ScenePictures, GroupsAndTheFullReleaseLeaveNothingBehind) {
    // The 7 is the number of group-2 rows in `START_PICTURES`: four title pictures and three pause
    // sheets. Subtracting it gives the system set's count.
    const int32_t systemCount = registeredCount() - 7;
    releaseTitleTextures();
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(gScenePictures[i].texture, nullptr);
    EXPECT_EQ(registeredCount(), systemCount);
    EXPECT_NE(gSystemTexture.texture, nullptr);
    // The title set is loaded back so the full release has both groups to clear.
    loadTitleTextures();
    releaseAllTextures();
    // The full release empties the whole registry, the system set included, and drops the render
    // targets as well.
    EXPECT_EQ(registeredCount(), 0);
    for (const StartPicture& p : START_PICTURES) EXPECT_EQ(p.slot->texture, nullptr) << p.path;
    EXPECT_EQ(gRenderTargetTextures[0], nullptr);
    EXPECT_EQ(gRenderTargetTextures[1], nullptr);
    // The system set comes back whole, in a registry started afresh.
    loadSystemTextures();
    EXPECT_EQ(registeredCount(), systemCount);
    EXPECT_NE(gRenderTargetTextures[1], nullptr);
}

TEST_F(ScenePictures, ADeviceResetReloadsTheSystemSetAndTheCurrentScenes) {
    struct ResetCase {
        const char* name;
        int32_t mode, overlayKind, savedMode;
        // `group` is the set group expected on `slot`.
        TextureSlot* slot;   // a picture of the scene's own set
        int32_t group;
        TextureSlot* interrupted;   // one of the interrupted scene's, when it has pictures
        int32_t interruptedGroup;
    };
    const ResetCase CASES[] = {
        {"title", GAME_MODE_TITLE, 0, GAME_MODE_TITLE, &gScenePictures[1], 2, nullptr, 0},
        {"pause menu over the church", GAME_MODE_OVERLAY, 0, GAME_MODE_CHURCH, &gPauseTextures[1], 12, &gScenePictures[0], 7},
        {"day report over the field", GAME_MODE_OVERLAY, 1, GAME_MODE_FIELD, &gScenePictures[2], 5, shopWallPicture(0), 3},
    };
    for (const ResetCase& c : CASES) {
        gGameMode = c.mode;
        gOverlayScreen.kind = c.overlayKind;
        gOverlayScreen.savedMode = c.savedMode;
        // One tick lets the frame loop see the lost device, reset it and reload the sets;
        // `gDeviceOk` shows the reset succeeded.
        gGfxDevice->simulateDeviceLoss();
        harnessRunTicks(1);
        ASSERT_EQ(gDeviceOk, 1) << c.name;
        EXPECT_NE(gSystemTexture.texture, nullptr) << c.name;
        EXPECT_NE(gRenderTargetTextures[0], nullptr) << c.name;
        EXPECT_TRUE(isRegistered(*c.slot)) << c.name;
        EXPECT_EQ(c.slot->group, c.group) << c.name;
        if (c.interrupted) {
            EXPECT_TRUE(isRegistered(*c.interrupted)) << c.name;
            EXPECT_EQ(c.interrupted->group, c.interruptedGroup) << c.name;
        }
        // Only the reloaded sets: the system set and the scene's own.
        for (TextureSlot* entry : gTextureRegistry) {
            if (entry) {
                // A registered entry may only belong to group 1, the scene's group or the
                // interrupted scene's group. When there is no interrupted scene its group is 0,
                // which no entry uses.
                EXPECT_TRUE(entry->group == 1 || entry->group == c.group || entry->group == c.interruptedGroup)
                    << c.name << ": group " << entry->group;
            }
        }
    }
}
