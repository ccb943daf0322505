// Every name a shipped scene quotes is one the game holds: each scene script
// of the sample data compiled as the game compiles it, and the names in its
// messages (a good, a place, an adventurer, a key) found in the item table,
// the dungeons' names, the adventurers' names and the words the screen and
// the keyboard show, so a player who looks for what a scene tells of finds
// it in the lists, on the map, at the guild and under her fingers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dungeon/departure_cells.h"
#include "shop/shop.h"
#include "story/event.h"
#include "story/event_script.h"
#include "story/story.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

// The two who speak in every scene, named by the scenes and their plates.
const char* const SPEAKERS[] = {"Saffiel", "Yoss"};
// What the screen and the keyboard show by name: the gauges' labels and the
// keys a hint may tell of (the menu's, the skill's).
const char* const SCREEN_WORDS[] = {"HP", "SP", "W", "X"};

bool capitalised(const std::string& word) { return !word.empty() && word[0] >= 'A' && word[0] <= 'Z'; }

// A sentence ends at a stop; a word of the keyword sample's wide characters
// ends one too.
bool endsSentence(const std::string& word) {
    for (char ch : word)
        if ((unsigned char)ch >= 0x80) return true;
    const char last = word.back();
    return !((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || last == ',');
}

// "I" and its contractions.
bool self(const std::string& word) { return word == "I" || word.rfind("I'", 0) == 0; }

// The word without its stops and its possessive "'s".
std::string letters(const std::string& word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        const char ch = word[i];
        if (ch == '\'' && i + 1 < word.size() && word[i + 1] == 's') break;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) out += ch;
    }
    return out;
}

bool aNameTheGameHolds(const std::string& name);

// The names a message quotes: the runs of capitalised words with no stop
// between ("I" aside), as "Charred Lizard" in "needs
// Charred Lizard, Bat Wings and Slime Liver". A run that opens a sentence
// is a name when the game holds it whole ("Zirezuz needs..."); else its
// first word is the sentence's own ("Then Dedar is one of us").
std::vector<std::string> quotedNames(const std::string& message) {
    std::vector<std::string> words, names;
    std::string word;
    for (char ch : message + " ") {
        if (ch != ' ') word += ch;
        else if (!word.empty()) words.push_back(word), word.clear();
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if (!capitalised(words[i]) || self(words[i])) continue;
        const bool opens = i == 0 || endsSentence(words[i - 1]);
        std::vector<std::string> run{letters(words[i])};
        // On to the next capitalised word, with no stop or comma between.
        while (i + 1 < words.size() && letters(words[i]) == words[i] && capitalised(words[i + 1]) && !self(words[i + 1]))
            run.push_back(letters(words[++i]));
        std::string whole, rest;
        for (size_t k = 0; k < run.size(); ++k) {
            whole += (k ? " " : "") + run[k];
            if (k > 0) rest += (k > 1 ? " " : "") + run[k];
        }
        if (!opens || aNameTheGameHolds(whole)) names.push_back(whole);
        else if (!rest.empty()) names.push_back(rest);
    }
    return names;
}

bool aNameTheGameHolds(const std::string& name) {
    for (const char* speaker : SPEAKERS)
        if (name == speaker) return true;
    for (const char* word : SCREEN_WORDS)
        if (name == word) return true;
    for (const AdventurerName& a : ADVENTURER_NAMES)
        if (name == a.name) return true;
    for (const char* place : DUNGEON_NAMES)
        if (name == place) return true;
    for (int32_t r = 0; r < gItemDefinitionCount; ++r)
        if (name == gItemDefinitions[r].name) return true;
    return false;
}

}   // namespace

TEST(SceneNames, EveryNameAShippedSceneQuotesIsOneTheGameHolds) {
    ASSERT_EQ(harnessBoot(HarnessOptions{}), STARTUP_OK);
    ASSERT_GT(gItemDefinitionCount, 0);
    int32_t quoted = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TOLLI_SOURCE_DIR) / "sampledata/iv")) {
        if (e.path().extension() != ".ivt") continue;
        const std::string name = e.path().filename().string();
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        compileEventScriptText(text.data(), (int32_t)text.size(), name.c_str());
        for (int32_t i = 0; i < gEventScriptCounts.steps && i < EVENT_COMMAND_MAX; ++i) {
            const EventCommand& c = gEventCommands[i];
            if (c.handler != eventCmdShowMessage) continue;
            std::string message;
            for (int32_t line = c.a; line < c.a + c.b && line < EVENT_MESSAGE_LINE_MAX; ++line)
                message += std::string(gEventMessageLines[line]) + " ";
            for (const std::string& quotedName : quotedNames(message)) {
                ++quoted;
                EXPECT_TRUE(aNameTheGameHolds(quotedName)) << name << " quotes \"" << quotedName << "\" in: " << message;
            }
        }
    }
    harnessShutdown();
    EXPECT_GT(quoted, 20) << "the scenes name the magician's ingredients, the dungeons and the adventurers";
}
