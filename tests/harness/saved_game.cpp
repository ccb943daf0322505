/*
 * Boots the game on a folder of its own that holds a saved game, then takes a slot up by the pad
 * through the title's Load. The first boot fills a new game's state past its opening, applies the
 * test's change, writes slot 0 and shuts down; a second boot on the same folder loads it. Each
 * written pair of save files is kept in a second temporary folder, keyed by change pointer,
 * fixture string and seed, and a later boot with the same key copies them in rather than writing
 * again. Fixtures turn one slot into text runs of equal non-zero words and back. Loading other
 * slots and keeping fixtures both need sFolder set by an earlier boot.
 */
#include "tests/harness/saved_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/loaders.h"
#include "platform/profile.h"
#include "story/story.h"
#include "story/story_state.h"
#include "tests/harness/buttons.h"
#include "tests/temp_folder.h"

// The opening's two scenes: their story flags and their seen marks
// (major * 60 + minor).
constexpr int32_t OPENING_FLAGS[] = {16, 17};
constexpr int32_t OPENING_EVENTS[] = {1 * 60 + 1, 1 * 60 + 2};
constexpr int32_t OPENED_PLAY_TICKS = 300;

// The loaded game then starts from a new game's state with both opening scenes marked as seen and
// their flags set, plus a little play time.
static void initOpenedGameState(GameState& game) {
    initNewGameState(game);
    game.playTicks = OPENED_PLAY_TICKS;
    for (int32_t flag : OPENING_FLAGS) game.storyFlags[flag] = 1;
    for (int32_t event : OPENING_EVENTS) game.seenEvents[event] = 1;
}

// The current game folder; each new saved game resets it before making the next, so only one is
// held at a time.
static std::optional<TempFolder> sFolder;

// The game's writer flushes both files, 37 MB, to the disk; a saved game
// written once in this program is copied into the next folder that asks for
// the same one.
struct WrittenSave {
    // Part of the cache key, compared by pointer value; a null change is a key of its own.
    void (*change)(GameState& game);
    std::string fixture;  // the fixture its game came from and the change made to it, or none
    uint32_t seed;
    std::string folder;   // its save.dat and _save.dat
};
// One numbered subfolder per entry of sWritten, named by the count at the time it was kept: the
// first is "0", the third "2".
static std::optional<TempFolder> sWrittenSaves;
static std::vector<WrittenSave> sWritten;

// Linear search for an entry matching all three keys; null when none does.
static const WrittenSave* findWritten(void (*change)(GameState& game), const std::string& fixture, uint32_t seed) {
    for (const WrittenSave& w : sWritten)
        if (w.change == change && w.fixture == fixture && w.seed == seed) return &w;
    return nullptr;
}

// Copies the save file and its backup, overwriting; it stops at the first failed copy, which may
// leave the first file already copied.
static bool copySaveFiles(const std::string& from, const std::string& to) {
    std::error_code error;
    for (const char* name : {SAVE_FILE_NAME, SAVE_BACKUP_NAME}) {
        std::filesystem::copy_file(from + "/" + name, to + "/" + name, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error) return false;
    }
    return true;
}

// Returns false so callers can write "return fail(...)" in one line.
static bool fail(const char* why) {
    fprintf(stderr, "saved game: %s\n", why);
    return false;
}

// The title's Load, its slot list stepped to the slot, and the slot taken up.
static bool loadFromTitle(int32_t slot) {
    // At most TITLE_MENU_MAX steps down, so a title with no Load ends the loop rather than cycling
    // forever.
    for (int32_t i = 0; i < TITLE_MENU_MAX && gTitle.menuCodes[gTitle.menuCursor] != TITLE_LOAD; ++i)
        tapButtons(BUTTON_DOWN, 2);
    if (gTitle.menuCodes[gTitle.menuCursor] != TITLE_LOAD) return fail("the title offers no Load");
    tapButtons(BUTTON_CONFIRM, TITLE_CHOICE_TICKS + TITLE_WINDOW_SLIDE);
    if (gTitle.windowKind != TITLE_WINDOW_SLOTS) return fail("the slot list did not open");
    // At most SAVE_SLOT_COUNT taps, each moving toward the slot: down while the cursor is below
    // it, up while above.
    for (int32_t i = 0; i < SAVE_SLOT_COUNT && gTitle.rowCursor != slot; ++i)
        tapButtons(gTitle.rowCursor < slot ? BUTTON_DOWN : BUTTON_UP, 8);
    if (gTitle.rowCursor != slot) return fail("the slot list's cursor did not reach the slot");
    tapButtons(BUTTON_CONFIRM);
    // Ticks run while the title is still up or a scene is loading; a negative count is taken as
    // the scene never arriving.
    if (harnessRunTicksWhile([] { return gGameMode == GAME_MODE_TITLE || isSceneLoading(); }) < 0)
        return fail("the saved game's scene did not load");
    return true;
}

// A fresh folder with the game data linked in and a settings file carrying the harness's frame
// skip.
static bool makeGameFolder(const HarnessOptions& options) {
    sFolder.reset();
    sFolder.emplace("saved");
    char error[1200];
    if (!linkGameData(options.dataDir, sFolder->path().c_str(), error, sizeof error)) return fail(error);
    std::string ini = sFolder->file("tolli.ini");
    if (!profileWriteInt(ini.c_str(), "setup", "fps", options.frameSkip) ||
        !profileWriteInt(ini.c_str(), "setup", "screen", 0))
        return fail("cannot write the settings file");
    return true;
}

static bool bootSavedGame(const HarnessOptions& options, void (*change)(GameState& game), const std::string& fixture) {
    if (!makeGameFolder(options)) return false;
    HarnessOptions boot = options;
    // gameDir points into sFolder's path string, so the folder must outlive both boots.
    boot.gameDir = sFolder->path().c_str();
    boot.screenWidth = 640;
    boot.screenHeight = 480;

    if (const WrittenSave* written = findWritten(change, fixture, options.seed)) {
        if (!copySaveFiles(written->folder, sFolder->path())) return fail("the saved game could not be copied");
    } else {
        // The first start reads the tables a new game is filled from; it
        // draws nothing anyone looks at.
        HarnessOptions first = boot;
        // Only the state is needed from this boot, so it draws through the recording device.
        first.gfx = &GFX_RECORDING;
        if (harnessBoot(first) != STARTUP_OK) return fail("the first start failed");
        GameState& game = runningGameState();
        initOpenedGameState(game);
        if (change) change(game);
        // Shutdown comes before the check, so a failed write still ends the first boot.
        bool saved = writeSaveSlot(0);
        harnessShutdown();
        if (!saved) return fail("the save was not written");
        if (!sWrittenSaves) sWrittenSaves.emplace("saved_games");
        std::string kept = sWrittenSaves->file(std::to_string(sWritten.size()));
        std::error_code error;
        // create_directory returns false if the folder already exists, which also counts as
        // failure here.
        if (!std::filesystem::create_directory(kept, error) || !copySaveFiles(sFolder->path(), kept))
            return fail("the saved game could not be kept");
        // Recorded only after both files were kept, so a failed keep is written again next time.
        sWritten.push_back(WrittenSave{change, fixture, options.seed, kept});
    }

    if (harnessBoot(boot) != STARTUP_OK) return fail("the start on the saved game failed");
    return loadFromTitle(0);
}

bool harnessBootSavedGame(const HarnessOptions& options, void (*change)(GameState& game)) {
    return bootSavedGame(options, change, "");
}

// Reuses sFolder as it stands, so saves the game wrote since its boot are what the title lists.
bool harnessLoadSavedSlot(const HarnessOptions& options, int32_t slot) {
    if (!sFolder) return fail("no saved game was booted");
    HarnessOptions boot = options;
    boot.gameDir = sFolder->path().c_str();
    boot.screenWidth = 640;
    boot.screenHeight = 480;
    if (harnessBoot(boot) != STARTUP_OK) return fail("the start on the saved game's folder failed");
    return loadFromTitle(slot);
}

// ---- Fixtures.

static_assert(sizeof(GameState) == SAVE_SLOT_SIZE && SAVE_SLOT_SIZE % 4 == 0);

// Only non-zero runs are written; reading starts from all-zero words, so they come back. Words 0,
// 0, 5, 5, 5, 0 give the single line "8 5 3": offset 2 * 4, value 5, run 3.
bool writeSlotFixture(const char* path, const GameState& game) {
    FILE* f = fopen(path, "w");
    if (!f) return false;
    std::vector<uint32_t> words(SAVE_SLOT_SIZE / 4);
    memcpy(words.data(), &game, SAVE_SLOT_SIZE);
    bool ok = true;
    for (int32_t i = 0; i < SAVE_SLOT_SIZE / 4 && ok;) {
        int32_t run = 1;
        while (i + run < SAVE_SLOT_SIZE / 4 && words[i + run] == words[i]) ++run;
        if (words[i] != 0) ok = fprintf(f, "%x %x %x\n", (unsigned)(i * 4), (unsigned)words[i], (unsigned)run) > 0;
        i += run;
    }
    return fclose(f) == 0 && ok;
}

// Words no line names stay zero; the game is changed only when every line parsed and the file
// ended cleanly.
bool readSlotFixture(const char* path, GameState& game) {
    FILE* f = fopen(path, "r");
    if (!f) return false;
    std::vector<uint32_t> words(SAVE_SLOT_SIZE / 4);
    unsigned offset = 0, value = 0, run = 0;
    bool ok = true;
    int32_t read = 0;
    while (ok && (read = fscanf(f, "%x %x %x", &offset, &value, &run)) == 3) {
        // Each run must be word-aligned and end inside the slot: offset 0x10 with run 3 fills
        // words 4 to 6.
        ok = offset % 4 == 0 && run <= (unsigned)SAVE_SLOT_SIZE / 4 && offset / 4 + run <= (unsigned)SAVE_SLOT_SIZE / 4;
        for (unsigned k = 0; ok && k < run; ++k) words[offset / 4 + k] = value;
    }
    // The loop stops at the first read that is not three fields; only reaching EOF counts as
    // success.
    ok = ok && read == EOF && !ferror(f);
    fclose(f);
    if (ok) memcpy(&game, words.data(), SAVE_SLOT_SIZE);
    return ok;
}

// The capture-free lambda below reads these statics, since bootSavedGame takes a plain function
// pointer.
static GameState sFixtureGame;
static void (*sFixtureChange)(GameState& game) = nullptr;

bool harnessBootSlotFixture(const HarnessOptions& options, const char* path, void (*change)(GameState& game)) {
    if (!readSlotFixture(path, sFixtureGame)) return fail("the fixture cannot be read");
    sFixtureChange = change;
    // fromFixture is the same function on every call, so the key string must carry both path and
    // change to keep caches apart.
    auto fromFixture = [](GameState& game) {
        game = sFixtureGame;
        if (sFixtureChange) sFixtureChange(game);
    };
    char key[32];
    snprintf(key, sizeof key, "|%p", (void*)change);
    return bootSavedGame(options, fromFixture, path + std::string(key));
}

bool harnessKeepSlotFixture(int32_t slot, const char* path) {
    if (!sFolder) return fail("no saved game was booted");
    if (slot < 0 || slot >= SAVE_SLOT_COUNT) return fail("no such slot");
    std::vector<uint8_t> bytes(SAVE_IMAGE_SIZE);
    FILE* f = fopen(sFolder->file(SAVE_FILE_NAME).c_str(), "rb");
    bool read = f && fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) fclose(f);
    if (!read) return fail("the game's save cannot be read back");
    // The slot starts after the header: slot 2 lies at SAVE_HEADER_SIZE plus two slot sizes.
    // sFixtureGame serves as the buffer.
    memcpy(&sFixtureGame, bytes.data() + SAVE_HEADER_SIZE + (size_t)slot * SAVE_SLOT_SIZE, SAVE_SLOT_SIZE);
    if (!writeSlotFixture(path, sFixtureGame)) return fail("the fixture cannot be written");
    return true;
}

// Writes the slot the game holds as current, then reads that slot back from the file into the
// fixture.
bool harnessSaveSlotFixture(const char* path) {
    if (!sFolder) return fail("no saved game was booted");
    if (!writeSaveSlot(gCurrentSlot)) return fail("the game's save was not written");
    return harnessKeepSlotFixture(gCurrentSlot, path);
}
