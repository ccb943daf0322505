// Each subsystem writes only its own records, and the check sees each kind
// of write and passes the reads.
#include <gtest/gtest.h>

#include "tests/layering/owner_writes.h"
#include "tests/temp_folder.h"

// Each fault string becomes its own failure, so one run reports every outside write in the tree
// instead of stopping at the first.
TEST(OwnerWrites, SourceTreeWritesOnlyItsOwnRecords) {
    std::vector<std::string> faults = checkOwnerWrites(TOLLI_SOURCE_DIR);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Only names found in the state headers are mapped to their subsystem; DUNGEON_STATE must be
// absent, so the expected count of zero checks that a constant table is not read as a record.
TEST(OwnerWrites, TheRecordsAreThoseOfTheStateHeaders) {
    std::map<std::string, std::string> owners = readRecordOwners(TOLLI_SOURCE_DIR);
    EXPECT_EQ(owners["gRun"], "dungeon");
    EXPECT_EQ(owners["gParty"], "adventurers");
    EXPECT_EQ(owners["gFieldCamera"], "field");
    EXPECT_EQ(owners["gShopDayPhase"], "shop");
    EXPECT_EQ(owners["gEventNumber"], "story");
    EXPECT_EQ(owners.count("DUNGEON_STATE"), 0u);   // a constant table
}

// The file path decides who is writing: gRun and gEnemies are dungeon's, so a snippet placed under
// dungeon/ is the owner's and expects zero writes, while shop/ is outside.
struct WriteCase {
    const char* file;
    const char* code;
    int32_t writes;
};
// A non-const pointer declared from the record (e below) is an alias and counts only the writes
// through it, so moving it is no write. An address stored into an already declared non-const
// pointer, or returned as one (mutableAt), counts once. Pointing at the record through const never
// counts.
const WriteCase WRITE_CASES[] = {
    {"shop/counter.cpp", "gRun.floor = 3;", 1},
    {"shop/counter.cpp", "gRun = RunState{};", 1},
    {"shop/counter.cpp", "gRun.gold += 5; gRun.gold <<= 1;", 2},
    {"shop/counter.cpp", "++gRun.day; gRun.day--; -- gRun.week;", 3},
    {"shop/counter.cpp", "gEnemies[i].ai[3] = 1;", 1},
    {"shop/counter.cpp", "gParty.members[gRun.floor].x = 1;", 1},   // the index is read
    {"shop/counter.cpp", "setMotion(gParty.motions[k], 0);", 1},
    {"shop/counter.cpp", "setMotion(\n    gParty.motions[k],\n    0);", 1},
    {"shop/counter.cpp", "fillBag(gParty.bag, 3); memset(gParty.bag, 0, 4);", 2},
    {"shop/counter.cpp", "keep(&gRun);", 1},                        // an address escapes
    {"shop/counter.cpp", "int32_t* p = &gRun.gold; *p = 1;", 1},
    {"shop/counter.cpp", "PartyMember& m = gParty.members[k]; m.x = 1; nudge(m);", 2},
    {"shop/counter.cpp", "for (auto& m : gParty.members) { m.hp = 0; }", 1},
    {"shop/counter.cpp", "Enemy* e = gEnemies; e[2].hp = 0; e->hp = 1;", 2},
    // Reads.
    {"shop/counter.cpp", "x = gRun.floor; if (gRun.floor == 3 || gRun.floor <= 2 || gRun.day != 1) y = 1;", 0},
    {"shop/counter.cpp", "readMotion(gParty.motions[k]); showBag(gParty.bag, 3); count(gRun.floor);", 0},
    {"shop/counter.cpp", "const RunState* r = &gRun; const PartyMember& m = gParty.members[k]; y = r->floor + m.x;", 0},
    {"shop/counter.cpp", "Enemy* e = &gEnemies[0]; e = nullptr;", 0},
    {"shop/counter.cpp", "}\nconst Enemy* enemyAt(int i) { return &gEnemies[i]; }\nEnemy* mutableAt(int i) { return &gEnemies[i]; }\nvoid g() {", 1},
    {"shop/counter.cpp", "const Enemy* e = nullptr; e = &gEnemies[1]; Enemy* f = nullptr; f = &gEnemies[2];", 1},   // the pointer moves, not the record
    {"shop/counter.cpp", "{ auto& m = gParty.members[0]; y = m.x; } m.hp = 0;", 0},   // out of scope
    {"shop/counter.cpp", "auto& m = gParty.members[0]; y = m.x; Member m = other(); m.hp = 0;", 0},   // hidden
    {"shop/counter.cpp", "// gRun.floor = 3;\nputs(\"gRun.floor = 3\");", 0},
    {"shop/counter.cpp", "x = sizeof(gRun); y = gRun.floor * 2; z = gRun.gold & 1;", 0},
    // The owner writes its own.
    {"dungeon/floor.cpp", "gRun.floor = 3; setMotion(gEnemies[0].motion, 1);", 0},
};

// The planted declarations fix which calls write. setMotion, fillBag and nudge take non-const
// reference or pointer parameters. readMotion, showBag and count take const ones or values, so the
// same arguments passed to them are reads.
TEST(OwnerWrites, EachKindOfWriteIsFound) {
    const std::map<std::string, std::string> owners = {{"gRun", "dungeon"}, {"gParty", "adventurers"}, {"gEnemies", "dungeon"}};
    FunctionParameters functions;
    // A definition with a body (fillBag, nudge) counts as a declaration too, and a default
    // argument does not change the parameter's constness.
    addFunctionParameters("void setMotion(MotionState& motion, int32_t number);\n"
                          "void readMotion(const MotionState& motion);\n"
                          "static void fillBag(int32_t* bag, int32_t count) {\n}\n"
                          "void showBag(const int32_t bag[], int32_t count = 0);\n"
                          "inline void nudge(PartyMember& m) { m.x += 1; }\n"
                          "int32_t count(int32_t n);\n",
                          functions);
    // Each snippet is wrapped in a function body, so its writes sit inside a function. The case
    // starting with "}" closes that wrapper and reopens one after its own functions, so it tests
    // file-level function definitions.
    for (const WriteCase& c : WRITE_CASES) {
        std::vector<OwnerWrite> writes = ownerWritesInText(c.file, std::string("void f() {\n") + c.code + "\n}\n", owners, functions);
        EXPECT_EQ(static_cast<int32_t>(writes.size()), c.writes) << c.file << ": " << c.code;
    }
}

TEST(OwnerWrites, TheTreeFailsOnEachOutsideWriteButNotOnWiringOrTests) {
    TempFolder tree("owner_writes");
    tree.write("dungeon/dungeon_state.h", "#pragma once\nstruct RunState { int floor; };\nextern RunState gRun;\n");
    tree.write("dungeon/floor.cpp", "void own() { gRun.floor = 0; }\n");
    tree.write("shop/counter.cpp", "void f() {\n    gRun.floor = 3;\n    int x = gRun.floor;\n    gRun.floor = 4;\n}\n");
    tree.write("engine/clock.cpp", "void tick() { ++gRun.floor; }\n");
    // game/ wires and tests set up state.
    tree.write("game/startup.cpp", "void g() { gRun.floor = 1; }\n");
    tree.write("tests/shop/counter_test.cpp", "void h() { gRun.floor = 2; }\n");
    std::vector<std::string> faults = checkOwnerWrites(tree.path());
    ASSERT_EQ(faults.size(), 3u);
    // A fault names file:line, the record with its owner, the kind of write, and the owner's
    // front-door header to call instead.
    EXPECT_NE(faults[0].find("engine/clock.cpp:1: gRun (dungeon's) incremented outside dungeon/; call a service of "
                             "dungeon/dungeon.h"),
              std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("shop/counter.cpp:2: gRun (dungeon's) assigned"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("shop/counter.cpp:4: gRun (dungeon's) assigned"), std::string::npos) << faults[2];
    // The trimmed source line travels in the fault, so the message shows the offending statement
    // itself.
    EXPECT_NE(faults[2].find("gRun.floor = 4;"), std::string::npos) << faults[2];
}
