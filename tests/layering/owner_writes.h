// tests/layering/owner_writes.h: finds the writes of a state record from
// outside the subsystem that owns it. A record declared in "X/X_state.h" is
// written only by X's code; others change it through a service in X's front
// door. game/ wires and tests/ set up state, so only the other game folders
// (the subsystems, the engine, the platform) are held to it.
//
// A write is an assignment, a compound assignment or ++/-- of the record or a
// part of it; the record or a part of it passed where the called function
// takes a non-const reference or pointer; or its address taken anywhere but
// there and a const pointer. A non-const reference or pointer bound to a
// part of a record (`PartyMember& m = gParty.members[k];`, a range-for) is an
// alias: the writes through it count as the record's.
//
// The check reads the sources as text, as the layering check does: a
// function is known by its declarations anywhere in the tree, and a call
// whose overloads differ counts as a write when any of them takes the
// argument as non-const.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct OwnerWrite {
    std::string file;     // relative to the root
    int32_t line;
    std::string record;   // the record written, "gParty"
    std::string owner;    // its subsystem, "adventurers"
    std::string how;      // "assigned", "passed to setMotion", ...
    std::string text;     // the line, trimmed
};

// The records of each subsystem's state header: name -> subsystem.
std::map<std::string, std::string> readRecordOwners(const std::string& root);

// For each function name, the parameters of each of its declarations: true
// where the parameter is a non-const reference, pointer or array.
using FunctionParameters = std::map<std::string, std::set<std::vector<bool>>>;
FunctionParameters readFunctionParameters(const std::string& root);
// The same from one text (a test's planted declarations).
void addFunctionParameters(const std::string& text, FunctionParameters& into);

// The outside writes of one file's text.
std::vector<OwnerWrite> ownerWritesInText(const std::string& file, const std::string& text,
                                          const std::map<std::string, std::string>& owners,
                                          const FunctionParameters& functions);
// The outside writes of the whole tree, by file and line.
std::vector<OwnerWrite> findOwnerWrites(const std::string& root);

// One line per fault: every outside write, with the service to call instead.
std::vector<std::string> checkOwnerWrites(const std::string& root);
