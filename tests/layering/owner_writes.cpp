/*
 * Finds writes, made from outside a subsystem's folder, to the mutable variables that its
 * "X/X_state.h" declares extern under a name of g and a capital. readRecordOwners maps each such
 * name to its subsystem. readFunctionParameters records which parameters of each project function
 * are non-const references or pointers. A Scanner then walks one file's blanked text word by word
 * and, for each use of a foreign record or of a local reference or pointer bound to one, decides
 * whether it is incremented, assigned, passed to a writer or has its address taken.
 * checkOwnerWrites words each write.
 */
#include "tests/layering/owner_writes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/layering/layering_check.h"

namespace fs = std::filesystem;

// Only these folders' state headers are read for owners; layering_check.cpp keeps the same five
// names.
static const char* const SUBSYSTEMS[] = {"shop", "field", "dungeon", "adventurers", "story"};
// The folders held to the rule: game/ wires and tests/ set up state.
static const char* const RULED_FOLDERS[] = {"shop", "field", "dungeon", "adventurers", "story", "engine", "platform"};

static std::string firstFolder(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Binary mode keeps "\r\n" as two characters, so offsets match the file's bytes.
static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

static bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments and string and character literals blanked to spaces, newlines
// kept, so offsets and line numbers stay those of the file.
static std::string blankCommentsAndLiterals(const std::string& text) {
    std::string out = text;
    size_t i = 0, n = text.size();
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    while (i < n) {
        // Comments are tested before quotes, so a quote inside a comment is blanked with it and
        // opens no literal.
        if (text.compare(i, 2, "//") == 0) {
            size_t end = text.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (text[i] == '"' || (text[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // (a quote after a hex digit is a digit separator)
            char quote = text[i];
            // A literal runs to its matching quote or to the line's end, and a backslash steps
            // over the next character so an escaped quote does not close it. Only the inside is
            // blanked and the quotes stay: "x;y" becomes three spaces between quotes, so no ';' or
            // brace inside a string reaches the scanner.
            size_t k = i + 1;
            while (k < n && text[k] != quote && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::map<std::string, std::string> readRecordOwners(const std::string& root) {
    // Matches "extern Type gName;" and "extern Type gName[4][8];". The type may not hold ';', '('
    // or ')', so extern function declarations are skipped.
    static const std::regex EXTERN(R"re(\bextern\s+([^;()]*?)\b(g[A-Z]\w*)\s*(\[[^\];]*\]\s*)*;)re");
    std::map<std::string, std::string> owners;
    for (const char* sub : SUBSYSTEMS) {
        const fs::path header = fs::path(root) / sub / (std::string(sub) + "_state.h");
        if (!fs::exists(header)) continue;
        const std::string text = blankCommentsAndLiterals(readFile(header));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), EXTERN); it != std::sregex_iterator(); ++it) {
            // A constant table is read-only already.
            if (std::regex_search((*it)[1].str(), std::regex(R"(\bconst\b)"))) continue;
            // A name declared in two state headers is owned by the later subsystem in SUBSYSTEMS.
            owners[(*it)[2].str()] = sub;
        }
    }
    return owners;
}

// Splits a parameter or argument list at its top-level commas.
static std::vector<std::string> splitTopLevel(const std::string& list) {
    std::vector<std::string> parts;
    int32_t depth = 0;
    std::string part;
    for (char c : list) {
        // Angle brackets count as nesting, so "std::map<int, int> m" stays one part.
        if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
        if (c == ')' || c == ']' || c == '}' || c == '>') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    // An empty list gives no parts, so "f()" has none. An empty part after a trailing comma is
    // kept.
    if (!trim(part).empty() || !parts.empty()) parts.push_back(trim(part));
    return parts;
}

// Whether a parameter lets the callee change what it is given.
static bool isMutableParameter(const std::string& parameter) {
    // The default is cut first, so an '&' or '*' inside it is not read as the parameter's.
    std::string p = parameter.substr(0, parameter.find('='));   // a default argument
    // "Foo& f", "int* p", "int a[4]" and "char* const p" are mutable, the last because its const
    // follows the '*'. "const Foo& f", "Foo&& f" and a plain "int n" are not.
    size_t mark = p.find_first_of("&*[");
    if (mark == std::string::npos) return false;
    if (p.compare(mark, 2, "&&") == 0) return false;
    static const std::regex CONST(R"(\bconst\b)");
    return !std::regex_search(p.substr(0, mark), CONST);
}

// Words that can stand before "name(" without being its return type, as in "return f(x);" or "else
// g();".
static const std::set<std::string> NOT_A_TYPE = {"return", "else", "new", "delete", "case", "throw", "do", "goto",
                                                 "co_return", "co_yield", "sizeof", "typedef", "using"};

void addFunctionParameters(const std::string& rawText, FunctionParameters& into) {
    // Any "name(list)" whose list holds no parentheses, followed by optional qualifiers and then
    // ';' or '{', is a candidate. What stands before the name settles which candidates are
    // declarations.
    static const std::regex DECLARATION(
        R"re(([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:->\s*[\w:&*<> ]+)?[;{])re");
    const std::string text = blankCommentsAndLiterals(rawText);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), DECLARATION); it != std::sregex_iterator(); ++it) {
        // Declared only where a type stands before the name: "void f(", "T& f(", "std::vector<T> f(".
        size_t at = static_cast<size_t>(it->position(0));
        size_t k = at;
        while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1]))) --k;
        if (k == 0) continue;
        char before = text[k - 1];
        // Only a word, '*', '&' or '>' before the name marks a return type. So "x = f(y);" and a
        // "f(y);" that opens a statement are calls and are skipped.
        if (before != '*' && before != '&' && before != '>' && !isWordChar(before)) continue;
        if (isWordChar(before)) {
            size_t w = k;
            while (w > 0 && isWordChar(text[w - 1])) --w;
            if (NOT_A_TYPE.count(text.substr(w, k - w))) continue;
        }
        const std::string name = (*it)[1].str();
        if (NOT_A_TYPE.count(name) || name == "if" || name == "for" || name == "while" || name == "switch") continue;
        std::vector<bool> parameters;
        for (const std::string& p : splitTopLevel((*it)[2].str()))
            if (p != "void") parameters.push_back(isMutableParameter(p));
        into[name].insert(parameters);
    }
}

FunctionParameters readFunctionParameters(const std::string& root) {
    FunctionParameters functions;
    for (const std::string& file : sourceFiles(root)) {
        const std::string folder = firstFolder(file);
        // Helpers in tests/, tools/ and bench/ add no functions, so a name used only there is not
        // known as a writer.
        if (folder == "tests" || folder == "tools" || folder == "bench") continue;
        addFunctionParameters(readFile(fs::path(root) / file), functions);
    }
    return functions;
}

namespace {

// Library functions that write through an argument: name -> its index.
const std::map<std::string, std::vector<int32_t>> LIBRARY_WRITERS = {
    {"memset", {0}}, {"memcpy", {0}}, {"memmove", {0}}, {"strcpy", {0}}, {"strncpy", {0}}, {"snprintf", {0}},
    {"fill", {0}},   {"fill_n", {0}}, {"copy", {2}},    {"swap", {0, 1}}, {"exchange", {0}},
};

// Words before '(' that are not calls, so enclosingCall finds no function at "if (" or "sizeof(".
const std::set<std::string> NOT_A_CALL = {"if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype",
                                          "static_assert", "catch"};

// A local name bound to a foreign record by a non-const reference or pointer; its uses are
// examined as uses of the record.
struct Alias {
    std::string name;
    std::string record;
    // Set when bound as a pointer, so that assigning the name itself only rebinds it.
    bool pointer;
    int32_t depth;   // gone when the braces close below this
};

// Scans one file in a single pass. It holds references to the caller's file name, raw text, owners
// and functions, so it must not outlive them; ownerWritesInText builds it and runs it in one
// expression.
class Scanner {
public:
    Scanner(const std::string& file, const std::string& raw, const std::map<std::string, std::string>& owners,
            const FunctionParameters& functions)
        : mFile(file), mRaw(raw), mText(blankCommentsAndLiterals(raw)), mOwners(owners), mFunctions(functions) {}

    std::vector<OwnerWrite> run() {
        const std::string folder = firstFolder(mFile);
        int32_t depth = 0;
        const size_t n = mText.size();
        // Braces drive the stack of block heads and the lifetime of aliases. Any other character
        // is skipped unless it starts a word.
        for (size_t i = 0; i < n;) {
            char c = mText[i];
            if (c == '{') {
                mOpened.push_back(blockHead(i));
                ++depth;
                ++i;
                continue;
            }
            if (c == '}') {
                if (!mOpened.empty()) mOpened.pop_back();
                --depth;
                // Aliases bound inside the block just closed go: one bound at depth 2 is dropped
                // when depth falls to 1.
                std::erase_if(mAliases, [&](const Alias& a) { return a.depth > depth; });
                ++i;
                continue;
            }
            if (!isWordChar(c) || (i > 0 && isWordChar(mText[i - 1]))) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && isWordChar(mText[end])) ++end;
            const std::string word = mText.substr(i, end - i);
            // Numbers such as 0x10, members and scoped names are never records.
            if (std::isdigit(static_cast<unsigned char>(word[0])) || isMember(i)) {
                i = end;
                continue;
            }
            const Alias* alias = findAlias(word);
            auto owner = mOwners.find(word);
            if (alias && isDeclaration(i)) {
                // A new variable of the same name hides the alias.
                std::string name = word;
                std::erase_if(mAliases, [&](const Alias& a) { return a.name == name; });
                alias = nullptr;
            }
            // Aliases arise only through examine, which runs only on foreign records, so an alias
            // stands for a foreign record wherever it is used.
            if (alias) {
                const std::string record = alias->record;
                examine(i, end, record, mOwners.at(record), alias->pointer, depth);
            } else if (owner != mOwners.end() && owner->second != folder) {
                examine(i, end, word, owner->second, false, depth);
            }
            i = end;
        }
        return mWrites;
    }

private:
    const std::string& mFile;
    // The raw text, kept for quoting the offending line.
    const std::string& mRaw;
    // The blanked copy. Blanking keeps lengths and newlines, so offsets and line numbers match
    // mRaw.
    const std::string mText;
    const std::map<std::string, std::string>& mOwners;
    const FunctionParameters& mFunctions;
    std::vector<Alias> mAliases;
    std::vector<OwnerWrite> mWrites;
    std::vector<std::string> mOpened;   // what stands before each open brace

    // The text from the last statement's end up to the brace at i.
    std::string blockHead(size_t i) const {
        // For the second brace of "} void f(Party& p) {" this gives " void f(Party& p) ".
        size_t from = mText.find_last_of(";{}", i == 0 ? 0 : i - 1);
        from = from == std::string::npos ? 0 : from + 1;
        return mText.substr(from, i - from);
    }

    // A return inside a function (or lambda) that returns a pointer to const.
    bool returnsConst(size_t before) const {
        size_t from = mText.find_last_of(";{}", before);
        from = from == std::string::npos ? 0 : from + 1;
        static const std::regex RETURN(R"re(^\s*return\b)re");
        if (!std::regex_search(mText.substr(from, before + 1 - from), RETURN)) return false;
        static const std::regex CONST_RESULT(R"re(^\s*(?:(?:static|inline|constexpr)\s+)*const\b|->\s*const\b)re");
        for (auto it = mOpened.rbegin(); it != mOpened.rend(); ++it)
            if (it->find('(') != std::string::npos) return std::regex_search(*it, CONST_RESULT);
        return false;
    }

    const Alias* findAlias(const std::string& name) const {
        // Searched newest first, so the latest binding of a name wins.
        for (auto it = mAliases.rbegin(); it != mAliases.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    size_t skipSpaceForward(size_t i) const {
        while (i < mText.size() && std::isspace(static_cast<unsigned char>(mText[i]))) ++i;
        return i;
    }
    // The index of the last non-space character before i, or npos.
    size_t lastBefore(size_t i) const {
        while (i > 0 && std::isspace(static_cast<unsigned char>(mText[i - 1]))) --i;
        return i == 0 ? std::string::npos : i - 1;
    }

    // A name after '.' or '->' is a member, and after '::' of a scope other
    // than the global one a different name.
    bool isMember(size_t i) const {
        size_t k = lastBefore(i);
        if (k == std::string::npos) return false;
        if (mText[k] == '.') return true;
        if (mText[k] == '>' && k > 0 && mText[k - 1] == '-') return true;
        // "::gParty" names the global and is still the record; "ns::gParty" is a different name.
        if (mText[k] == ':' && k > 0 && mText[k - 1] == ':') {
            size_t s = lastBefore(k - 1);
            return s != std::string::npos && isWordChar(mText[s]);
        }
        return false;
    }

    // "Type name", "Type& name", "Type* name" after a statement's or a
    // parameter list's start.
    bool isDeclaration(size_t i) const {
        static const std::regex DECLARED(R"re((?:^|[;{}(,])\s*(?:const\s+|static\s+|constexpr\s+)*[A-Za-z_][\w:<>]*\s*[&*]?\s*$)re");
        // Looks back at most 200 characters; if the statement began earlier, the window's start
        // stands in for it.
        size_t from = i > 200 ? i - 200 : 0;
        const std::string before = mText.substr(from, i - from);
        std::smatch m;
        if (!std::regex_search(before, m, DECLARED)) return false;
        // A keyword in the type's place makes it a use: "return p" declares nothing.
        static const std::set<std::string> KEYWORDS = {"return", "else", "case", "delete", "throw", "do", "sizeof"};
        std::string head = trim(m.str(0));
        head.erase(0, head.find_first_not_of(";{}(, \t\n"));
        std::string type;
        for (char c : head) {
            if (!isWordChar(c)) break;
            type += c;
        }
        return !KEYWORDS.count(type);
    }

    // The end of the postfix chain after a name: .member, ->member, [index].
    size_t chainEnd(size_t end) const {
        // For "gParty.members[i].hp" the chain ends after hp; the operator that follows the chain
        // decides whether it is a write.
        size_t i = end;
        for (;;) {
            size_t k = skipSpaceForward(i);
            if (k < mText.size() && mText[k] == '.' && k + 1 < mText.size() && !std::isdigit(static_cast<unsigned char>(mText[k + 1]))) {
                size_t w = skipSpaceForward(k + 1);
                if (w >= mText.size() || !isWordChar(mText[w])) return i;
                while (w < mText.size() && isWordChar(mText[w])) ++w;
                i = w;
            } else if (mText.compare(k, 2, "->") == 0) {
                size_t w = skipSpaceForward(k + 2);
                if (w >= mText.size() || !isWordChar(mText[w])) return i;
                while (w < mText.size() && isWordChar(mText[w])) ++w;
                i = w;
            } else if (k < mText.size() && mText[k] == '[') {
                // Brackets are counted, so "a[b[i]]" closes at its outer ']'. An unclosed '[' ends
                // the chain before it.
                int32_t depth = 0;
                size_t w = k;
                for (; w < mText.size(); ++w) {
                    if (mText[w] == '[') ++depth;
                    if (mText[w] == ']' && --depth == 0) break;
                }
                if (w >= mText.size()) return i;
                i = w + 1;
            } else {
                return i;
            }
        }
    }

    // Whether the character at k begins a unary operator (not a binary one).
    bool isUnaryAt(size_t k) const {
        size_t p = lastBefore(k);
        if (p == std::string::npos) return true;
        char c = mText[p];
        // "x = &gP" and "return *gP" are unary; "a & gMask" is binary.
        if (std::string("(,=?:;{}![").find(c) != std::string::npos) return true;
        if (isWordChar(c)) {
            size_t w = p + 1;
            while (w > 0 && isWordChar(mText[w - 1])) --w;
            return mText.substr(w, p + 1 - w) == "return";
        }
        return false;
    }

    // Blanking keeps the newlines, so this 1-based count is the line in the file.
    int32_t lineOf(size_t i) const { return 1 + static_cast<int32_t>(std::count(mText.begin(), mText.begin() + static_cast<std::ptrdiff_t>(i), '\n')); }

    std::string lineText(size_t i) const {
        // Quotes mRaw, so the reported line shows its comments and strings as written.
        size_t a = mRaw.rfind('\n', i);
        a = a == std::string::npos ? 0 : a + 1;
        size_t b = mRaw.find('\n', i);
        if (b == std::string::npos) b = mRaw.size();
        return trim(mRaw.substr(a, b - a));
    }

    void report(size_t at, const std::string& record, const std::string& owner, const std::string& how) {
        // The fields in order: file, line, record, owner, how, text.
        mWrites.push_back({mFile, lineOf(at), record, owner, how, lineText(at)});
    }

    // The call whose argument starts at 'from' (just after its '(' or ','):
    // the function's name and the argument's index; empty when it is not an
    // argument of a named call.
    std::pair<std::string, int32_t> enclosingCall(size_t from) const {
        // Walks back from the delimiter itself. For "memset(&gX, 0, n)" the '(' gives ("memset",
        // 0); for gY in "f(a, gY)" the ',' counts first and gives ("f", 1). Closing brackets are
        // skipped as nested, and an open '[' or '{', or a ';', at depth 0 means there is no call.
        int32_t depth = 0, index = 0;
        for (size_t k = from; k-- > 0;) {
            char c = mText[k];
            if (c == ')' || c == ']' || c == '}') ++depth;
            else if (c == '[' || c == '{') {
                if (depth == 0) return {};
                --depth;
            } else if (c == '(') {
                if (depth == 0) {
                    size_t p = lastBefore(k);
                    if (p == std::string::npos || !isWordChar(mText[p])) return {};
                    size_t w = p + 1;
                    while (w > 0 && isWordChar(mText[w - 1])) --w;
                    std::string name = mText.substr(w, p + 1 - w);
                    if (NOT_A_CALL.count(name)) return {};
                    return {name, index};
                }
                --depth;
            } else if (c == ',' && depth == 0) {
                ++index;
            } else if (c == ';' && depth == 0) {
                return {};
            }
        }
        return {};
    }

    // A record (or an alias of one) named at [start, end).
    void examine(size_t start, size_t end, const std::string& record, const std::string& owner, bool pointerAlias, int32_t depth) {
        const size_t chain = chainEnd(end);
        const bool whole = chain == end;   // the name alone, no member or index
        const size_t after = skipSpaceForward(chain);
        const std::string next = mText.substr(after, 3);

        // Before the name: ++/--, unary '&' or '*'.
        size_t before = lastBefore(start);
        bool addressTaken = false, dereferenced = false;
        // A '&' that is half of "&&", or that follows an operand, is binary and takes no address.
        if (before != std::string::npos && mText[before] == '&' && !(before > 0 && mText[before - 1] == '&') && isUnaryAt(before)) {
            addressTaken = true;
            before = lastBefore(before);
        } else if (before != std::string::npos && mText[before] == '*' && isUnaryAt(before)) {
            dereferenced = true;
            before = lastBefore(before);
        }
        const bool rebinding = pointerAlias && whole && !dereferenced;   // p = other: the pointer, not the record

        // The prefix form, as in "++gCount".
        if (!addressTaken && before != std::string::npos && before > 0 &&
            (mText.compare(before - 1, 2, "++") == 0 || mText.compare(before - 1, 2, "--") == 0)) {
            if (!rebinding) report(start, record, owner, "incremented");
            return;
        }
        if (!addressTaken) {
            // "gX.hp -= 3" is reported as assigned; the compound operators are tried before the
            // plain '='.
            static const char* const COMPOUND[] = {"+=", "-=", "*=", "/=", "%=", "|=", "&=", "^=", "<<=", ">>="};
            for (const char* op : COMPOUND)
                if (next.compare(0, strlen(op), op) == 0) {
                    if (!rebinding) report(start, record, owner, "assigned");
                    return;
                }
            if (next.compare(0, 2, "++") == 0 || next.compare(0, 2, "--") == 0) {
                if (!rebinding) report(start, record, owner, "incremented");
                return;
            }
            // "==" is a comparison. "<=", ">=" and "!=" start with another character and never
            // reach here.
            if (!next.empty() && next[0] == '=' && next.compare(0, 2, "==") != 0) {
                if (!rebinding) report(start, record, owner, "assigned");
                return;
            }
        }

        // A non-const reference or pointer bound to it: an alias.
        if (bindAlias(before, record, addressTaken, whole, depth)) return;

        // An argument of a call.
        const bool argumentStart = before != std::string::npos && (mText[before] == '(' || mText[before] == ',');
        // The use must be a whole argument, starting after '(' or ',' and ending at ',' or ')':
        // "f(gX)" is a pass, "f(gX.hp + 1)" is not.
        const bool argumentEnd = after < mText.size() && (mText[after] == ',' || mText[after] == ')');
        if (argumentStart && argumentEnd && !dereferenced) {
            auto [function, index] = enclosingCall(before + 1);
            if (!function.empty()) {
                auto known = mFunctions.find(function);
                auto library = LIBRARY_WRITERS.find(function);
                // A project function decides alone and ends the examination even when no parameter
                // may write, so "&gX" given to a const-pointer parameter is no fault. Project
                // names are tried before library names.
                if (known != mFunctions.end()) {
                    bool changes = false;
                    // Any overload or declaration with a mutable parameter at that index is
                    // enough.
                    for (const std::vector<bool>& parameters : known->second)
                        if (index < static_cast<int32_t>(parameters.size()) && parameters[static_cast<size_t>(index)]) changes = true;
                    if (changes) report(start, record, owner, "passed to " + function);
                    return;
                }
                if (library != LIBRARY_WRITERS.end()) {
                    if (std::find(library->second.begin(), library->second.end(), index) != library->second.end())
                        report(start, record, owner, "passed to " + function);
                    return;
                }
            }
        }
        // A taken address is a fault unless it is stored in a pointer to const or returned from a
        // function that returns const. An argument to an unknown function falls through to this
        // test.
        if (addressTaken && !toConstPointer(before) && !returnsConst(before)) report(start, record, owner, "address taken");
    }

    // "p = &chain" where p was declared a pointer to const.
    bool toConstPointer(size_t before) const {
        // The '=' must stand alone, not as part of "==", "+=" or "<=", and a name must stand
        // before it.
        if (before == std::string::npos || mText[before] != '=' || before == 0 || std::string("=!<>+-*/%&|^").find(mText[before - 1]) != std::string::npos)
            return false;
        size_t p = lastBefore(before);
        if (p == std::string::npos || !isWordChar(mText[p])) return false;
        size_t w = p + 1;
        while (w > 0 && isWordChar(mText[w - 1])) --w;
        // The name holds only word characters, so it splices into the pattern as literal text. Any
        // earlier "const T* p" in the file counts.
        const std::regex DECLARED("\\bconst\\s+[\\w:<>]+\\s*\\*\\s*" + mText.substr(w, p + 1 - w) + "\\b");
        return std::regex_search(mText.substr(0, w), DECLARED);
    }

    // "T& name = chain;", "T* name = &chain;", "for (T& name : chain)" with T
    // not const: the name becomes an alias of the record.
    bool bindAlias(size_t before, const std::string& record, bool addressTaken, bool whole, int32_t depth) {
        if (before == std::string::npos) return false;
        const char c = mText[before];
        if (c != '=' && c != ':') return false;
        if (c == ':' && before > 0 && mText[before - 1] == ':') return false;
        size_t from = before > 200 ? before - 200 : 0;
        const std::string head = mText.substr(from, before - from);
        // The head must be a declaration that ends at the name: optional const or static, a type,
        // '&' or '*', then the name, as in "Party& p" or "for (Enemy& e".
        static const std::regex BOUND(R"re((?:^|[;{}(])\s*((?:const\s+|static\s+)*)([A-Za-z_][\w:<>]*(?:\s*\*?\s*const)?)\s*([&*])\s*([A-Za-z_]\w*)\s*$)re");
        std::smatch m;
        if (!std::regex_search(head, m, BOUND)) return false;
        const bool isConst = m[1].str().find("const") != std::string::npos || m[2].str().compare(0, 6, "const ") == 0;
        // "Party& p = gParty;", "Party* p = &gParty;" and "Enemy* p = gEnemies;" bind; "Party* p =
        // gParty.leader;" does not.
        const bool pointer = m[3].str() == "*";
        // A range-for with a pointer variable copies pointers out of the record and binds nothing
        // to it.
        if (c == ':' && pointer) return false;
        // A reference is bound to the thing itself, a pointer to its address
        // (or to an array or another pointer named whole).
        if (c == '=' && (pointer ? !(addressTaken || whole) : addressTaken)) return false;
        if (isConst) return true;   // read-only: neither an alias nor a write
        const std::string name = m[4].str();
        std::erase_if(mAliases, [&](const Alias& a) { return a.name == name; });
        // Any older alias of the name is replaced. A range-for alias gets depth + 1, so it is
        // dropped when its braced loop body closes.
        mAliases.push_back({name, record, pointer, c == ':' ? depth + 1 : depth});
        return true;
    }
};

}   // namespace

// Scans one file's text against owners and functions that the caller supplies, without reading a
// tree.
std::vector<OwnerWrite> ownerWritesInText(const std::string& file, const std::string& text,
                                          const std::map<std::string, std::string>& owners,
                                          const FunctionParameters& functions) {
    return Scanner(file, text, owners, functions).run();
}

std::vector<OwnerWrite> findOwnerWrites(const std::string& root) {
    // Owners and function parameters are read once for the whole tree, before any file is scanned.
    const std::map<std::string, std::string> owners = readRecordOwners(root);
    const FunctionParameters functions = readFunctionParameters(root);
    std::vector<OwnerWrite> writes;
    for (const std::string& file : sourceFiles(root)) {
        const std::string folder = firstFolder(file);
        // Only files in RULED_FOLDERS are scanned, so game/, tests/, tools/ and other folders may
        // write freely.
        if (std::find(std::begin(RULED_FOLDERS), std::end(RULED_FOLDERS), folder) == std::end(RULED_FOLDERS)) continue;
        std::vector<OwnerWrite> found = ownerWritesInText(file, readFile(fs::path(root) / file), owners, functions);
        writes.insert(writes.end(), found.begin(), found.end());
    }
    return writes;
}

std::vector<std::string> checkOwnerWrites(const std::string& root) {
    std::vector<std::string> faults;
    for (const OwnerWrite& write : findOwnerWrites(root))
        faults.push_back(write.file + ":" + std::to_string(write.line) + ": " + write.record + " (" + write.owner +
                         "'s) " + write.how + " outside " + write.owner + "/; call a service of " + write.owner + "/" +
                         write.owner + ".h: " + write.text);
    return faults;
}
