// The layers hold in the whole source tree, and the check sees a planted
// breach of each kind.
#include <gtest/gtest.h>

#include "tests/layering/layering_check.h"
#include "tests/temp_folder.h"

// The real tree at TOLLI_SOURCE_DIR must hold no layering fault. One ADD_FAILURE per fault lists
// every breach in one run instead of stopping at the first.
TEST(Layering, SourceTreeKeepsItsLayers) {
    std::vector<std::string> faults = checkLayering(TOLLI_SOURCE_DIR);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// One include line to judge: the including file and the quoted header, both relative to the tree's
// root.
struct IncludeCase {
    const char* file;
    const char* header;
    // Whether layeringFault should give no reason for this pair.
    bool allowed;
};
// Each row sits on one side of a rule's edge. A folder's tests see its private headers but not
// another's, and a fuzz target sees the loader it feeds. A tool reads "X/X_files.h" and the
// _cells.h layouts but not the front door, while other drawing code may not take the layouts at
// all.
const IncludeCase INCLUDE_CASES[] = {
    {"shop/counter.cpp", "shop/negotiation.h", true},         // its own private header
    {"shop/counter.cpp", "dungeon/dungeon.h", true},          // another's front door
    {"shop/counter.cpp", "dungeon/dungeon_state.h", true},
    {"shop/counter.cpp", "dungeon/floor_map.h", false},       // another's private header
    {"game/mode_table.cpp", "story/title.h", false},
    {"game/mode_table.cpp", "story/story.h", true},
    {"tests/shop/counter_test.cpp", "shop/negotiation.h", true},   // a folder's tests see inside it
    {"tests/shop/counter_test.cpp", "story/title.h", false},
    {"tests/game/shell_test.cpp", "shop/counter.h", false},
    {"tests/fuzz/shop_tables_fuzz.cpp", "shop/item_db.h", true},   // the loader it feeds
    {"engine/sound.cpp", "story/story.h", false},             // the engine looks up
    {"engine/sound.cpp", "game/startup.h", false},
    {"engine/sound.cpp", "platform/audio.h", true},
    {"platform/gfx.cpp", "engine/math.h", false},
    {"tools/shop_pictures.cpp", "shop/window_cells.h", true},  // the layouts it draws
    {"field/game_overlay.cpp", "shop/window_cells.h", false}, // drawing code takes them from the front door
    {"tools/makesounds.cpp", "dungeon/dungeon_files.h", true},
    {"tools/makesounds.cpp", "dungeon/dungeon.h", false},
    {"tools/makesounds.cpp", "game/startup.h", false},
    {"tests/game/sample_data_test.cpp", "shop/shop_files.h", true},   // the names the data must hold
    {"tests/game/sample_data_test.cpp", "shop/counter.h", false},
    {"tests/harness/screen_tour_cells.cpp", "field/hud_cells.h", true},   // the pictures' layouts
    {"tests/harness/screen_tour_cells.cpp", "field/hud.h", false},
    {"story/title.cpp", "game/startup.h", false},
};

TEST(Layering, EachKindOfIncludeIsJudged) {
    // Only whether a reason is given is checked; the streamed text names the pair that disagreed.
    for (const IncludeCase& c : INCLUDE_CASES)
        EXPECT_EQ(layeringFault(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
}

TEST(Layering, APlantedPrivateIncludeFails) {
    TempFolder tree("layering");
    tree.write("dungeon/floor_map.h", "#pragma once\n");
    // Three includes: its own folder's header, another's front door, and a private header spelt
    // with spaces around '#' to exercise the include pattern. Only the last is a fault.
    tree.write("shop/counter.cpp",
               "#include \"shop/counter.h\"\n#include \"dungeon/dungeon.h\"\n  #  include \"dungeon/floor_map.h\"\n");
    // Build folders hold generated files, not the tree's own.
    tree.write("build/shop/gen.cpp", "#include \"dungeon/floor_map.h\"\n");
    // build/ is pruned by sourceFiles, so gen.cpp's identical include adds nothing and exactly one
    // fault is expected.
    std::vector<std::string> faults = checkLayering(tree.path());
    ASSERT_EQ(faults.size(), 1u);
    // Only the fault's start is matched; the reason in parentheses may be worded freely.
    EXPECT_NE(faults[0].find("shop/counter.cpp: includes \"dungeon/floor_map.h\""), std::string::npos) << faults[0];
}

TEST(SharedNumbers, SourceTreeReadsThemByName) {
    // The same tree must spell no shared number bare, define no per-file kind constant or pi, and
    // label no case over a kind with a digit.
    std::vector<std::string> faults = checkBareNumbers(TOLLI_SOURCE_DIR);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// One source line and whether bareNumberFault should flag it.
struct LineCase {
    const char* file;
    const char* line;
    bool bare;
};
// Rows pair a bare spelling with its named one. The ?: row is caught through its "? 5 :" branch,
// the accessor headers and tests are exempt, and setEnemyMotion4 escapes because its '(' does not
// follow a listed name directly.
const LineCase LINE_CASES[] = {
    {"dungeon/traps.cpp", "    playSoundEffect(365);", true},
    {"dungeon/traps.cpp", "    playSoundEffect(SOUND_QUAKE);", false},
    {"shop/story_visits.cpp", "if (storyFlag(29) && !setStoryFlag( 30, 1))", true},
    {"shop/story_visits.cpp", "game.storyFlags[12] = 1;", true},
    {"shop/story_visits.cpp", "game.storyFlags[FLAG_REPORTED] = 1;", false},
    {"dungeon/fixed_floors.cpp", "requestEvent(3, 1, 0);", true},
    {"dungeon/fixed_floors.cpp", "requestEvent(EVENT_TOWER_TOP.major, EVENT_TOWER_TOP.minor, 0);", false},
    {"dungeon/flying_enemies.cpp", "e.ai[3] = randomInt() & 63;", true},
    {"dungeon/flying_enemies.cpp", "m->ai[4] = 2;", true},
    {"dungeon/dungeon_state.h", "inline int32_t& aiState(Enemy& e) { return e.ai[0]; }", false},
    {"dungeon/enemy_words.h", "inline int32_t& beeWait(Enemy& e) { return e.ai[3]; }", false},
    {"adventurers/shop_floor.cpp", "    setMotion(gParty.motions[0], 6);", true},
    {"adventurers/motion.cpp", "setMotion(motion, storyFlag(FLAG_TUTORIAL_REPEAT) ? 5 : 0);", true},
    {"dungeon/sea_bosses.cpp", "setEnemyMotion(e, MOTION_WALK + dir);", false},
    {"dungeon/sea_bosses.cpp", "setEnemyMotion4(e, jellyfishSlotMotion(e, 0), jellyfishSlotMotion(e, 1),", false},
    {"field/effect_passes.cpp", "if (gGameMode != 1 || !isShopLayout(gCurrentStage)) return;", true},
    {"field/effect_passes.cpp", "if (gGameMode != GAME_MODE_FIELD) return;", false},
    {"tests/adventurers/movement_test.cpp", "setMotion(s, 2);", false},
    {"tests/dungeon/traps_test.cpp", "EXPECT_EQ(e.ai[3], 1);", false},   // a test pins the numbers
};

TEST(SharedNumbers, EachLineIsJudged) {
    for (const LineCase& c : LINE_CASES)
        EXPECT_EQ(bareNumberFault(c.file, c.line).empty(), !c.bare) << c.file << ": " << c.line;
}

// One line, judged by perFileConstantFault, and whether it should be a fault.
struct ConstantCase {
    const char* file;
    const char* line;
    bool fault;
};
// The pi rows hold in tools, headers and tests alike, since only engine/math.h may define the
// circle's constants. The kind rows hold only for integer constants in .cpp files outside tests,
// with size names such as EFFECT_TEXT_LIMIT exempt.
const ConstantCase CONSTANT_CASES[] = {
    {"dungeon/traps.cpp", "constexpr int32_t EFFECT_SPARKLE = 14;", true},   // a kind the enum names
    {"dungeon/traps.cpp", "spawnEffectObject(nullptr, x, y, z, EFFECT_DUST_PUFF, 0.75f, 1);", false},
    {"field/effect_banks.cpp", "constexpr int32_t EFFECT_TEXT_LIMIT = 4 * 1024 * 1024;", false},   // a size
    {"field/field.h", "    EFFECT_DUST_PUFF = 14,", false},
    {"tools/makesounds.cpp", "constexpr double EFFECT_PEAK = 0.3;", false},   // not a kind
    {"shop/counter.cpp", "static constexpr int32_t EFFECT_SET_SHOWCASE = 59;", true},
    {"dungeon/walking_enemies.cpp", "constexpr int32_t PARTICLE_GLOW = 15;", true},
    {"dungeon/golems.cpp", "constexpr int32_t ATTACK_SPREAD = 152;", true},
    {"adventurers/enemy_attacks.cpp", "constexpr int32_t KIND_GOLD_GOLEM = 35;", true},
    {"adventurers/attack_kinds.cpp", "constexpr int32_t ATTACK_KIND_LIMIT = 256;", false},
    {"adventurers/bag.cpp", "constexpr int32_t ITEM_LUCK = 2509;", true},
    {"shop/counter.cpp", "constexpr float ITEM_SHOWN_X = 304.0f;", false},
    {"dungeon/mouse_bosses.cpp", "constexpr int32_t MOTION_MEAL = 14;", true},
    {"tests/field/effect_objects_test.cpp", "constexpr int32_t EFFECT_KIND = 14;", false},   // a test pins numbers
    {"field/effect_objects.cpp", "constexpr float PI = 3.1415927f;", true},
    {"story/title.cpp", "static constexpr float PI_F = std::numbers::pi_v<float>;", true},
    {"story/event_drawing.cpp", "constexpr float EVENT_FOV = 3.14159265f / 4.0f;", true},
    {"tools/movie_pattern.h", "    constexpr double TWO_PI = 6.283185307179586;", true},
    {"tests/platform/mixer_test.cpp", "#define PI 3.14159", true},
    {"engine/math.h", "constexpr float TWO_PI = 2.0f * PI;", false},   // the one definition
    {"engine/sound.cpp", "constexpr double FADE_QUARTER_TURN = 1.5707964;", false},   // not pi / 2 in double
    {"field/effect_sprites.cpp", "float a = 2.0f * PI * (float)j / 9.0f;", false},
};

// A file's text and the 1-based lines that bareKindCaseLines should return for it, in order.
struct KindCaseCase {
    const char* file;
    const char* text;
    std::vector<int32_t> bareLines;
};
const KindCaseCase KIND_CASE_CASES[] = {
    {"field/attack_sprites.cpp", "switch (a.kind) {\ncase 31: break;\ncase 88: case 102: {\n}\ndefault: break;\n}\n", {2, 3}},
    {"field/attack_sprites.cpp", "switch (a.kind) {\ncase ATTACK_SPIT: break;\n}\n", {}},
    {"dungeon/enemy_death.cpp", "switch (gEnemies[i]->kind)\n{\n    case 5: return;\n}\n", {3}},
    // A switch over something else, nested in one over a kind or after it.
    {"adventurers/attack_kinds.cpp",
     "switch (a.kind) {\ncase ATTACK_ORBIT:\n    switch (a.variant) {\n    case 1: break;\n    }\n    break;\ncase 2: break;\n}\n"
     "switch (gFloorScript.state) {\ncase 3: break;\n}\n",
     {7}},
    {"dungeon/traps.cpp", "switch (kind) {\ncase 1: fireArrows(x, z); break;\n}\n", {}},   // a trap's kind, no family
    {"field/attack_sprites.cpp", "switch (a.kind) {\n// case 31: a comment\n}\n", {}},
    {"tests/field/attack_sprites_test.cpp", "switch (a.kind) {\ncase 31: break;\n}\n", {}},   // a test pins numbers
};

TEST(SharedNumbers, KindCasesAreJudged) {
    // Whole vectors are compared, so a missing line, an extra line or a wrong order all fail.
    for (const KindCaseCase& c : KIND_CASE_CASES)
        EXPECT_EQ(bareKindCaseLines(c.file, c.text), c.bareLines) << c.file << ":\n" << c.text;
}

TEST(SharedNumbers, PerFileConstantsAreJudged) {
    // c.fault true means a non-empty reason is expected.
    for (const ConstantCase& c : CONSTANT_CASES)
        EXPECT_EQ(perFileConstantFault(c.file, c.line).empty(), !c.fault) << c.file << ": " << c.line;
}
