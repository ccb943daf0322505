/*
 * Support for the start-up table readers: a message box that shows a clipped slice of a damaged
 * line, an item lookup by name over the loaded definitions, and a check run after loading. The
 * check lists dungeons whose spawn table gives no enemy, and golem arm models that lack a named
 * fist or shoulder part. Each kind of problem is gathered into one list and reported in a single
 * error box.
 */
#include "dungeon/data_tables.h"

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon.h"
#include "dungeon/enemies.h"
#include "field/field.h"
#include "platform/window.h"
#include "shop/shop.h"

void showTableMessage(const char* from, const char* end, const char* caption) {
    char text[TABLE_MESSAGE_MAX + 1];
    // A reversed or empty range gives n = 0, so an empty text is shown. The clamp keeps the copy
    // and its terminator inside text: a 300-byte line shows its first 255 bytes.
    ptrdiff_t n = from < end ? end - from : 0;
    if (n > TABLE_MESSAGE_MAX) n = TABLE_MESSAGE_MAX;
    memcpy(text, from, static_cast<size_t>(n));
    text[n] = 0;
    showMessageBox(text, caption, MESSAGE_BOX_OK);
}

int32_t findItemIdByName(const char* name) {
    // The loop stops at the smaller of the loaded count and the array bound. Only entries with
    // valid == 1 can match, and the first match wins, so a duplicate name yields the earliest id.
    for (int32_t r = 0; r < gItemDefinitionCount && r < ITEM_DEFINITION_MAX; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.valid == 1 && strcmp(d.name, name) == 0) return d.id;
    }
    return -1;
}

// The parts a golem's arm takes from its model as the fight runs: the fist
// its blow lands from (the part of its side) and the shoulder it lets go at.
struct ArmParts {
    int32_t kind;
    int32_t parts[2];
};
static const ArmParts GOLEM_ARM_PARTS[] = {
    {KIND_GOLEM_RIGHT, {0, 5}},
    {KIND_GOLEM_LEFT, {1, 6}},
    {KIND_GOLEM_DARK_RIGHT, {0, 5}},
    {KIND_GOLEM_DARK_LEFT, {1, 6}},
};

static bool dungeonListsAnEnemy(int32_t dungeon) {
    for (const FloorSpawnRange& row : gFloorSpawnTable[dungeon]) {
        // A row with a negative floorFrom ends that dungeon's rows. The dungeon counts as listing
        // an enemy when any earlier row's first entry has a non-negative kind.
        if (row.floorFrom < 0) break;
        if (row.entries[0].kind >= 0) return true;
    }
    return false;
}

// Appends " n" to a list text, as far as it has room.
static void listNumber(char* text, size_t size, int32_t n) {
    size_t used = strlen(text);
    // snprintf cuts the number short once the buffer is full, so a long list is truncated and
    // still ends in a terminator.
    if (used < size) snprintf(text + used, size - used, " %d", (int)n);
}

void checkFightTables() {
    char dungeons[64] = "";
    // Dungeons are reported 1-based: if dungeons 0 and 2 are empty, the list reads " 1 3".
    for (int32_t d = 0; d < SPAWN_FILE_DUNGEONS; d++)
        if (!dungeonListsAnEnemy(d)) listNumber(dungeons, sizeof dungeons, d + 1);
    if (dungeons[0]) {
        char text[160];
        snprintf(text, sizeof text, "data/enemylist.txt gives no enemy to dungeon%s: its floors stand empty.",
                 dungeons);
        showMessageBox(text, "error", MESSAGE_BOX_OK);
    }
    char models[64] = "";
    for (const ArmParts& arm : GOLEM_ARM_PARTS) {
        int32_t model = gEnemyKinds[arm.kind].modelNumber;
        // The break lists a model once per arm entry, however many of its two parts are missing.
        for (int32_t part : arm.parts)
            if (!modelPartName(model, part)) {
                listNumber(models, sizeof models, model);
                break;
            }
    }
    if (models[0]) {
        char text[160];
        snprintf(text, sizeof text, "data/model.txt names no fist or shoulder for the golem's arms (model%s).",
                 models);
        showMessageBox(text, "error", MESSAGE_BOX_OK);
    }
}
