// tests/harness/saved_game.h: a game in progress, continued the way a
// player continues one. The game boots on a game folder of its own, where
// the running game is made (a new game past its opening scenes, then what
// the test changes) and written into slot 0 by the game's own save writer;
// the game then starts again on that folder and the title's Load takes the
// slot up, into the scene it was saved in. Tests that need a game under way
// start here rather than playing a New Game's opening scenes.
#pragma once
#include "engine/save_file.h"
#include "tests/harness/harness.h"

// Boots on a saved game, with the options' seed, frame skip, device and
// loader waits, at 640 x 480 (gameDir is the saved game's own folder). The
// game is the first morning of a new game once its opening scenes have
// played (a new game's state with those scenes seen); change, when given,
// edits it before it is written. True once the loaded game's scene is up
// and no load runs; false, with the reason on stderr, when it did not come
// up. harnessShutdown ends the run; the folder stays until the next saved
// game boots or the test program ends. The files of a game written once
// (the same change and seed) are copied into the folder of a later boot
// rather than written again: the writer flushes 37 MB to the disk each time.
bool harnessBootSavedGame(const HarnessOptions& options, void (*change)(GameState& game) = nullptr);

// Boots again on the folder of the last saved game as the game left it (what
// it saved since included) and takes the slot up from the title's Load, as a
// player continues a game; true once the slot's scene is up. False, with the
// reason on stderr, when it did not come up.
bool harnessLoadSavedSlot(const HarnessOptions& options, int32_t slot);

// A saved game kept beside the tests as a fixture: one slot as the game's
// writer wrote it, in text, a line "offset value count" (hex) for each run
// of equal non-zero 32-bit words, so the file stays small (the empty
// storage's sentinels are one line) and a diff names the words that moved.
bool writeSlotFixture(const char* path, const GameState& game);
bool readSlotFixture(const char* path, GameState& game);

// Boots on the saved game of a fixture as harnessBootSavedGame boots on one:
// the slot (then what change, when given, edits of it) written into slot 0
// of the game's files by the game's own writer, then taken up from the
// title's Load. False, with the reason on stderr, when the fixture cannot
// be read or the game did not come up.
bool harnessBootSlotFixture(const HarnessOptions& options, const char* path,
                            void (*change)(GameState& game) = nullptr);

// The game's own save of the running game: slot 0 written into the game
// folder's files by the game's writer, as the save screens write it, then
// read back from "save.dat" and kept in the fixture at path. False, with the
// reason on stderr, when either write failed.
bool harnessSaveSlotFixture(const char* path);

// A slot the game itself wrote (a save screen's, the ending's) into the game
// folder's files, read back from "save.dat" and kept in the fixture at path.
// False, with the reason on stderr, when it cannot be read or written.
bool harnessKeepSlotFixture(int32_t slot, const char* path);
