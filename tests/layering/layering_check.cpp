/*
 * Judges a source tree against its layering and naming rules by reading its .h and .cpp files as
 * plain text, line by line, with regular expressions. sourceFiles lists the tree in sorted order.
 * checkLayering passes each quoted #include through layeringFault. checkBareNumbers passes each
 * line through bareNumberFault and then perFileConstantFault, and each file's whole text through
 * bareKindCaseLines. Every rule keys on the first folder of a root-relative path with '/'
 * separators, so paths must be spelt as sourceFiles gives them.
 */
#include "tests/layering/layering_check.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

static const char* const SUBSYSTEMS[] = {"shop", "field", "dungeon", "adventurers", "story"};

static bool isSubsystem(const std::string& folder) {
    return std::find(std::begin(SUBSYSTEMS), std::end(SUBSYSTEMS), folder) != std::end(SUBSYSTEMS);
}

// Gives the text before the first '/', or empty for a path with no folder: "shop/counter.cpp"
// gives "shop" and "main.cpp" gives "". layeringFault allows any include from or of such a path.
static std::string firstFolder(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

static bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What every other folder may include of subsystem sub.
static bool isPublicHeader(const std::string& sub, const std::string& header) {
    return header == sub + "/" + sub + ".h" || header == sub + "/" + sub + "_state.h";
}

// Only data that tools draw or synthesise for.
static bool isToolData(const std::string& sub, const std::string& header) {
    // The caller has already placed the header in sub's folder. A "_files.h" header must be
    // exactly "X/X_files.h", while any path ending in "_cells.h" passes.
    return header == sub + "/" + sub + "_files.h" || endsWith(header, "_cells.h");
}

// The rules are tried from the bottom layer up, and the first that applies decides. Whatever no
// rule names is allowed, so app/ may include anything, and game/ reaches a subsystem only through
// the public-header rule below.
std::string layeringFault(const std::string& file, const std::string& header) {
    const std::string from = firstFolder(file);
    const std::string to = firstFolder(header);
    if (to.empty() || from.empty()) return {};
    // The folder of the code a file stands for: tests/X/... is X's test.
    std::string owner = from;
    // substr(6) drops "tests/". So "tests/shop/counter_test.cpp" gets owner "shop" and sees shop's
    // private headers, and "tests/fuzz/..." gets owner "fuzz".
    if (from == "tests") owner = firstFolder(file.substr(6));

    if (from == "platform") {
        if (to != "platform") return "the platform includes nothing of the game";
        return {};
    }
    if (from == "engine") {
        if (to != "engine" && to != "platform") return "the engine includes only itself and the platform";
        return {};
    }
    // Tools are judged before the subsystem rule, so a tool gets no front door:
    // "tools/makesounds.cpp" may include "dungeon/dungeon_files.h" but not "dungeon/dungeon.h".
    if (from == "tools") {
        if (to == "engine" || to == "platform" || to == "tools") return {};
        if (isSubsystem(to) && isToolData(to, header)) return {};
        return "a tool includes only the engine, the platform and the data names it makes";
    }
    // Any other folder's include of a subsystem lands here, the game's too. Between subsystems
    // only the two public headers pass.
    if (isSubsystem(to)) {
        // A fuzz target feeds the very loader it is named after, inside its subsystem.
        if (owner == to || owner == "fuzz") return {};
        // A test finds the files the game names in the data the tools made,
        // and the screen tour the cells of the pictures they drew.
        if (from == "tests" && (header == to + "/" + to + "_files.h" || endsWith(header, "_cells.h"))) return {};
        if (!isPublicHeader(to, header)) return "a private header of " + to + "; use " + to + "/" + to + ".h";
        return {};
    }
    if (isSubsystem(from) && (to == "game" || to == "app" || to == "tests"))
        return "a subsystem includes nothing above it";
    if (from == "game" && (to == "app" || to == "tests")) return "the game includes nothing above it";
    return {};
}

static bool isSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// Directories named build or sampledata, or starting with '.', are pruned with
// disable_recursion_pending, so nothing beneath them is visited. generic_string gives the '/'
// separators that firstFolder needs, and sorting keeps the fault lists in a stable order.
std::vector<std::string> sourceFiles(const std::string& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name == "sampledata" || name[0] == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSourceFile(it->path()))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> checkLayering(const std::string& root) {
    // Only quoted includes match, so angle-bracket includes are never judged. Spaces are allowed
    // before and after '#', as in "  #  include", and group 1 is the path between the quotes.
    static const std::regex INCLUDE(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    for (const std::string& file : sourceFiles(root)) {
        std::ifstream in(fs::path(root) / file);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, INCLUDE)) continue;
            std::string why = layeringFault(file, match[1].str());
            if (!why.empty()) faults.push_back(file + ": includes \"" + match[1].str() + "\" (" + why + ")");
        }
    }
    return faults;
}

std::string bareNumberFault(const std::string& file, const std::string& line) {
    // Tests may pin the numbers themselves; the accessors are where the
    // behaviour words get their names.
    if (firstFolder(file) == "tests" || file == "dungeon/dungeon_state.h" || file == "dungeon/enemy_words.h") return {};
    // Most lines name none of them; the patterns below are slow.
    if (line.find("Sound") == std::string::npos && line.find("toryFlag") == std::string::npos &&
        line.find("requestEvent") == std::string::npos && line.find("ai[") == std::string::npos &&
        line.find("Motion(") == std::string::npos && line.find("gGameMode") == std::string::npos)
        return {};
    // The substring test above lets "toryFlag" stand for storyFlag, setStoryFlag and storyFlags at
    // once. Each pattern flags a digit where a name belongs: "playSoundEffect(365)" and
    // "storyFlags[12]" match, but "playSoundEffect(SOUND_QUAKE)" does not.
    static const std::regex SOUND(R"re(\bplaySoundEffect\(\s*[0-9])re");
    static const std::regex FLAG(R"re(\b(set)?[sS]toryFlag\(\s*[0-9]|\bstoryFlags\[\s*[0-9])re");
    static const std::regex EVENT(R"re(\brequestEvent\(\s*[0-9])re");
    static const std::regex AI_WORD(R"re((\.|->)ai\[\s*[0-9])re");
    // A number counts only after ',', '?' or ':' and before ')' or ':', which catches a trailing
    // argument and both ?: branches: "setMotion(m, 6);" and "setMotion(m, f ? 5 : 0);" both match.
    // "setEnemyMotion4(" escapes because the '(' must follow a listed name directly.
    static const std::regex MOTION(
        R"re(\b(setMotion|restartMotion|setEnemyMotion|playEnemyMotion|setMemberMotion|setPartyMotion)\([^;]*[,?:]\s*[0-9]+\s*[):])re");
    static const std::regex GAME_MODE(R"re(\bgGameMode\s*(==|!=|=)\s*[0-9])re");
    // The first pattern that matches names the fault, in the order sound, flag, event, behaviour
    // word, motion, game mode.
    if (std::regex_search(line, SOUND)) return "a bare sound number; name it in engine/sound.h";
    if (std::regex_search(line, FLAG)) return "a bare story flag; name it in engine/story_flags.h";
    if (std::regex_search(line, EVENT)) return "a bare event number; name it in story/story.h";
    if (std::regex_search(line, AI_WORD)) return "a behaviour word by index; name it in dungeon/enemy_words.h";
    if (std::regex_search(line, MOTION)) return "a bare motion number; name it in MotionNumber, adventurers/adventurers.h";
    if (std::regex_search(line, GAME_MODE)) return "a bare game mode; name it in engine/frame_loop.h";
    return {};
}

// The kind families that have their enum, by the prefix their names share;
// a .cpp file names a kind of these only through the enum.
struct KindFamily {
    const char* prefix;
    const char* owner;
};
// The prefixes are tried in order and the first match wins. So "EFFECT_SET_" must stay above
// "EFFECT_", or EFFECT_SET_SHOWCASE would get the effect-object message.
const KindFamily KIND_FAMILIES[] = {
    {"EFFECT_SET_", "an effect set; name it in EffectSetNumber, field/field.h"},
    {"EFFECT_", "an effect-object kind; name it in EffectObjectKind, field/field.h"},
    {"PARTICLE_", "an effect definition; name it in EffectDefinitionNumber, field/field.h"},
    {"ATTACK_", "an attack kind; name it in AttackKind, adventurers/adventurers.h"},
    {"KIND_", "an enemy kind; name it in EnemyKindNumber, dungeon/dungeon.h"},
    {"ITEM_", "an item; name it in ItemNumber, shop/shop.h"},
    {"MOTION_", "a motion number; name it in MotionNumber, adventurers/adventurers.h"},
};

// The circle's constants, defined once in engine/math.h.
const char* const MATH_CONSTANT_NAMES[] = {"PI", "PI_F", "TWO_PI", "HALF_PI", "PI_DOUBLE", "TAU", "QUARTER_TURN", "HALF_TURN"};

std::string perFileConstantFault(const std::string& file, const std::string& line) {
    if (line.find("constexpr") == std::string::npos && line.find("const ") == std::string::npos &&
        line.find("#define") == std::string::npos)
        return {};
    static const std::regex DEFINITION(
        R"re(^\s*(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+([A-Za-z_][A-Za-z0-9_:]*)\s+([A-Z][A-Z0-9_]*)\s*=\s*(.*)$)re");
    // The empty group keeps the name and value at groups 2 and 3, as in DEFINITION. A macro's type
    // is then empty, which INTEGER_TYPE rejects, so a #define can fail only the pi checks.
    static const std::regex MACRO(R"re(^\s*#\s*define()\s+([A-Z][A-Z0-9_]*)\s+(.*)$)re");
    static const std::regex INTEGER_TYPE(R"re(^(int|u?int(8|16|32|64)_t)$)re");
    // Only a float literal with its f suffix counts, or std::numbers::pi (pi_v too) or M_PI. So
    // "3.14159265f / 4.0f" matches, while the double "1.5707964" does not.
    static const std::regex PI_VALUE(R"re(^\(?\s*((3\.14159|6\.28318|1\.570796)[0-9]*f\b|std::numbers::pi|M_PI))re");
    static const std::regex SIZE_NAME(R"re(_(LIMIT|SIZE|SLACK|COUNT)$)re");
    std::smatch match;
    if (!std::regex_search(line, match, DEFINITION) && !std::regex_search(line, match, MACRO)) return {};
    const std::string type = match[1].str(), name = match[2].str(), value = match[3].str();
    // These checks come before the tests exemption, so a test that defines PI is a fault too.
    if (file != "engine/math.h") {
        for (const char* math : MATH_CONSTANT_NAMES)
            if (name == math) return "a second definition of " + name + "; use engine/math.h";
        if (std::regex_search(value, PI_VALUE)) return "a second definition of a multiple of pi; use engine/math.h";
    }
    // Kind constants are judged only in .cpp files outside tests/, and only for int or a
    // fixed-width integer type. A name ending in _LIMIT, _SIZE, _SLACK or _COUNT is exempt:
    // EFFECT_TEXT_LIMIT and the double EFFECT_PEAK pass, "constexpr int32_t EFFECT_SPARKLE = 14;"
    // fails.
    if (firstFolder(file) == "tests" || !endsWith(file, ".cpp") || !std::regex_search(type, INTEGER_TYPE) ||
        std::regex_search(name, SIZE_NAME))
        return {};
    for (const KindFamily& family : KIND_FAMILIES)
        if (name.compare(0, strlen(family.prefix), family.prefix) == 0) return std::string("a per-file constant for ") + family.owner;
    return {};
}

std::vector<int32_t> bareKindCaseLines(const std::string& file, const std::string& text) {
    std::vector<int32_t> lines;
    if (firstFolder(file) == "tests" || text.find("kind") == std::string::npos) return lines;
    static const std::regex SWITCH(R"re(\bswitch\s*\((.*)\))re");
    // Only a member named kind counts, as in "a.kind" or "gEnemies[i]->kind". A plain "kind"
    // variable has no family and passes.
    static const std::regex KIND_SUBJECT(R"re(^\s*[A-Za-z_][A-Za-z0-9_]*(\[[^\]]*\])?\s*(\.|->)\s*kind\s*$)re");
    static const std::regex BARE_CASE(R"re(\bcase\s+-?[0-9])re");
    // The open switches, innermost last: whether each is over a kind, and
    // the brace depth of its body.
    std::vector<std::pair<bool, int32_t>> open;
    int32_t depth = 0;
    // -1 while no switch waits. Once a switch is read it is 1 for a switch over a kind and 0 for
    // any other, until its body's '{', which may come on a later line.
    int32_t pendingKind = -1;   // a switch read, its body's brace not yet
    std::istringstream in(text);
    std::string line;
    std::smatch match;
    for (int32_t n = 1; std::getline(in, line); ++n) {
        // Text after "//" is dropped, so "// case 31:" is not counted.
        std::string code = line.substr(0, line.find("//"));
        if (std::regex_search(code, match, SWITCH))
            pendingKind = std::regex_match(match[1].str(), KIND_SUBJECT) ? 1 : 0;
        // A line is judged against the innermost open switch before its own braces are counted. It
        // is listed once however many bare cases it holds, as with "case 88: case 102: {".
        if (!open.empty() && open.back().first && std::regex_search(code, BARE_CASE)) lines.push_back(n);
        for (char c : code) {
            if (c == '{') {
                ++depth;
                if (pendingKind >= 0) open.push_back({pendingKind == 1, depth});
                pendingKind = -1;
            } else if (c == '}') {
                // Only the brace at the body's own depth closes the switch. A case's inner "{ }"
                // changes the depth alone.
                if (!open.empty() && open.back().second == depth) open.pop_back();
                --depth;
            }
        }
    }
    return lines;
}

// bareNumberFault wins over perFileConstantFault, so one line gives at most one of their faults. A
// file's kind-case faults are appended after its other faults, not merged in line order.
std::vector<std::string> checkBareNumbers(const std::string& root) {
    std::vector<std::string> faults;
    for (const std::string& file : sourceFiles(root)) {
        std::ifstream in(fs::path(root) / file);
        std::string line, text;
        for (int32_t n = 1; std::getline(in, line); ++n) {
            text += line + "\n";
            std::string why = bareNumberFault(file, line);
            if (why.empty()) why = perFileConstantFault(file, line);
            if (!why.empty()) faults.push_back(file + ":" + std::to_string(n) + ": " + why);
        }
        for (int32_t n : bareKindCaseLines(file, text))
            faults.push_back(file + ":" + std::to_string(n) +
                             ": a bare number in a case over a kind; name it in its family's enum");
    }
    return faults;
}
