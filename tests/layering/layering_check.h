// tests/layering/layering_check.h: reads every #include of a source tree and
// names the ones that break the layers: platform <- engine <- the
// subsystems <- game <- app. Outside its own folder (and its own tests) a
// subsystem X is seen only through its front door "X/X.h" and its state
// header "X/X_state.h"; a fuzz target reaches inside to the loader it
// feeds. The engine and the platform include nothing above them; a tool
// includes nothing of the game and of a subsystem only the data file names
// "X/X_files.h" and the picture layouts "X/*_cells.h" it makes them from;
// a test may read those too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The tree's own source files (.h, .cpp), relative to root, sorted; build
// folders, sample data and hidden folders are skipped.
std::vector<std::string> sourceFiles(const std::string& root);

// One line per fault: "file: includes \"header\" (why)". root is the tree's
// top folder; build folders and sample data are skipped.
std::vector<std::string> checkLayering(const std::string& root);
// The fault of one include line of a file, both paths relative to the root;
// empty when it is allowed.
std::string layeringFault(const std::string& file, const std::string& header);

// The numbers several parts share (sounds, story flags, events, an enemy's
// behaviour words) are read by name outside the tests, the kinds are named
// only by their family's enum, and the circle's constants are defined once:
// one line per fault, "file:line: why".
std::vector<std::string> checkBareNumbers(const std::string& root);
// Why one line of a file spells a shared number bare; empty when it does not.
std::string bareNumberFault(const std::string& file, const std::string& line);
// Why one line of a file defines a number that has its one name elsewhere: a
// .cpp's own constant for a kind whose family has its enum, or the circle's
// constants anywhere but engine/math.h; empty when it does not.
std::string perFileConstantFault(const std::string& file, const std::string& line);
// The lines (1-based) of a file's text that label a case of a switch over a
// record's kind (`switch (a.kind)`, `switch (e->kind)`) with a bare number;
// a switch nested inside one is judged by its own subject.
std::vector<int32_t> bareKindCaseLines(const std::string& file, const std::string& text);
