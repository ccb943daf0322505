#include "game/index_files.h"

#include "adventurers/adventurers.h"
#include "dungeon/dungeon.h"
#include "engine/config_index.h"
#include "engine/motion_files.h"
#include "engine/scene_pictures.h"
#include "engine/stage_index.h"
#include "engine/textures.h"
#include "field/field.h"
#include "platform/held_reports.h"
#include "platform/step_times.h"
#include "platform/thread.h"
#include "shop/shop.h"
#include "story/story.h"

// The order is kept: later tables name items, so the item table comes first
// among the data files, and the effect banks use the effect image rows.
static void readIndexFiles() {
    loadMotionFiles();
    loadStageIndex();
    gTrailPeriod = 35;
    gTrailLimit = 30;
    gJellyfishAlpha = 127;
    loadConfigIndex();
    loadItemTable();
    loadCustomerTypes();
    loadEnemyKinds();
    loadCharaTable();
    loadCustomerSubFiles();
    loadBuySellTable();
    loadRequestTable();
    loadModelTable();
    loadPlaceEventRules();
    loadTrendTable();
    loadFloorConditions();
    loadFusionRecipes();
    loadFloorEnemyLists();
    loadTutorialScripts();
    loadEffectGroups();
    loadEffectBanks();
}

struct IndexFilesRead {
    WorkerThread worker;
    bool started;
    HeldReports reports;
};
static IndexFilesRead sRead;

// The system set's pictures that the tables name: the party's sheets (their
// sizes from the motion files), the effect images and the item sheets.
struct SheetsAhead {
    TexturePictureRequest requests[PARTY_SHEET_COUNT + EFFECT_GROUP_MAX + ITEM_CATEGORY_COUNT];
    char partyPaths[PARTY_SHEET_COUNT][32];
    char itemPaths[ITEM_CATEGORY_COUNT][64];
};
static SheetsAhead sSheets;

static void prepareSheetsAhead() {
    SheetsAhead& s = sSheets;
    int32_t count = listPartySheetRequests(s.requests, s.partyPaths);
    count += listEffectImageRequests(s.requests + count);
    count += listItemIconSheetRequests(s.requests + count, s.itemPaths);
    preparePicturesAhead(s.requests, count);
}

static void readOnWorker(void*) {
    holdReportsOnThisThread(&sRead.reports);
    readIndexFiles();
    stepTimeMark("indexFilesRead");
    prepareSheetsAhead();
    stepTimeMark("sheetsDecoded");
    holdReportsOnThisThread(nullptr);
}

void startIndexFilesRead() {
    dropIndexFilesRead();
    sRead.started = threadStart(sRead.worker, readOnWorker, nullptr);
}

void loadIndexFiles() {
    threadJoin(sRead.worker);
    if (!sRead.started) {
        readIndexFiles();
        return;
    }
    sRead.started = false;
    giveOutHeldReports(sRead.reports);
}

void dropIndexFilesRead() {
    threadJoin(sRead.worker);
    sRead.started = false;
    sRead.reports.reports.clear();
}
