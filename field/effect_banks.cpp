// field/effect_banks.cpp: loading, naming and saving the effect banks, and
// their two text dumps.
#include "field/effect_banks.h"

#include <cstdio>
#include <cstring>

#include "engine/game_folder.h"
#include "engine/text_data.h"
#include "field/field.h"
#include "field/field_state.h"

// Holds every bank's definitions and sets, bank after bank: bank b's entries start at b *
// EFFECT_BANK_SIZE in both arrays.
EffectBanks gEffectBanks;

// The dumps' heading and keys, Shift-JIS.
// /エフェクトの登録
static const char DUMP_HEADING[] = "/\x83G\x83t\x83\x46\x83N\x83g\x82\xcc\x93o\x98^";
// Each key ends in its colon. The name key heads a record's name line in both dumps, and the
// parsers match lines against these same strings.
static const char KEY_NAME[] = "\x96\xbc\x8f\xcc:";                                              // 名称:
static const char KEY_IMAGE[] = "\x89\xe6\x91\x9c\x94\xd4\x8d\x86:";                             // 画像番号:
static const char KEY_COUNT[] = "\x94\xad\x90\xb6\x90\x94:";                                     // 発生数:
static const char KEY_TYPE[] = "\x83^\x83\x43\x83v:";                                            // タイプ:
static const char KEY_OVERALL_SCALE[] = "\x91S\x91\xcc\x83X\x83P\x81[\x83\x8b:";                 // 全体スケール:
static const char KEY_INITIAL_SPEED[] = "\x8f\x89\x91\xac\x93x:";                                // 初速度:
static const char KEY_ACCELERATION[] = "\x89\xc1\x91\xac\x93x:";                                 // 加速度:
static const char KEY_GRAVITY[] = "\x8f\x64\x97\xcd:";                                           // 重力:
static const char KEY_APPEAR_TIME[] = "\x8fo\x8c\xbb\x8e\x9e\x8a\xd4:";                          // 出現時間:
static const char KEY_VANISH_TIME[] = "\x8f\xc1\x96\xc5\x8e\x9e\x8a\xd4:";                       // 消滅時間:
static const char KEY_VANISH_SPREAD[] = "\x8f\xc1\x96\xc5\x8e\x9e\x8a\xd4\x91\x9d\x8c\xb8:";     // 消滅時間増減:
static const char KEY_INITIAL_SIZE[] = "\x8f\x89\x8a\xfa\x83X\x83P\x81[\x83\x8b:";               // 初期スケール:
static const char KEY_SIZE_GROWTH[] = "\x89\xc1\x91\xac\x83X\x83P\x81[\x83\x8b:";                // 加速スケール:
static const char KEY_SPEED_XY[] = "\x8f\x89\x91\xac\x82w\x82x\x94\xe4\x97\xa6:";                // 初速ＸＹ比率:
static const char KEY_SPEED_Y_BIAS[] = "\x8f\x89\x91\xac\x82x\x81}\x94\xe4\x97\xa6:";            // 初速Ｙ±比率:
static const char KEY_PARTICLE_XY[] = "\x97\xb1\x82w\x82x\x94\xe4\x97\xa6:";                     // 粒ＸＹ比率:
static const char KEY_ALPHA_RISE[] = "\x83\xbf\x91\x9d\x89\xc1\x8e\x9e\x8a\xd4:";                // α増加時間:
static const char KEY_ALPHA_FALL[] = "\x83\xbf\x8c\xb8\x90\x8a\x8e\x9e\x8a\xd4:";                // α減衰時間:
static const char KEY_APPEAR_MODE[] = "\x8fo\x8c\xbb\x8f\xc1\x96\xc5\x8f\x88\x97\x9d:";          // 出現消滅処理:
static const char KEY_DRAW_METHOD[] = "\x95`\x89\xe6\x95\xfb\x96@:";                             // 描画方法:
static const char KEY_SLOT_EFFECT[] = "\x83G\x83t\x83\x46\x83N\x83g\x94\xd4\x8d\x86:";           // エフェクト番号:
static const char KEY_SLOT_FRAME[] = "frame:";
static const char KEY_SLOT_COLOUR[] = "col:";
static const char KEY_SLOT_SCALE[] = "scale:";
static const char KEY_SLOT_POSITION[] = "pos:";

void resetEffectBanks() {
    // Every set and definition returns to its defaults, so any part of a bank that a file does not
    // supply keeps those defaults.
    for (EffectSet& s : gEffectBanks.sets) s = defaultEffectSet();
    for (EffectDefinition& d : gEffectBanks.definitions) d = defaultEffectDefinition();
}

void sanitizeEffectDefinition(EffectDefinition& d) {
    // Forces a terminator into the last name byte, since raw bank bytes can hold a name without
    // one.
    d.name[EFFECT_NAME_SIZE - 1] = 0;
    if (d.image < 0 || d.image >= EFFECT_IMAGE_ROWS) d.image = 0;
    // Types 11 and up are flat quads; a negative type has no shape at all.
    // Any draw method stays: a pass draws only its own, so one that no pass
    // asks for is never seen, as a bank that holds it expects.
    if (d.type < 0) d.type = PARTICLE_SHAPE_SPRAY;
    if (d.appearMode < 0 || d.appearMode > EFFECT_APPEAR_MODE_MAX) d.appearMode = 0;
    // The times within what the editor can set; a particle's age starts at
    // minus its place in the emission times the appear time, so a huge or
    // infinite one would not fit it.
    const EffectDefinition defaults = defaultEffectDefinition();
    // The range test is negated so that a NaN also fails it and takes the default.
    if (!(d.appearTime >= 0.0f && d.appearTime <= EFFECT_APPEAR_TIME_MAX)) d.appearTime = defaults.appearTime;
    // -1 is the lowest vanish time kept; any lower value takes the default.
    if (d.vanishTime < -1) d.vanishTime = defaults.vanishTime;
    if (d.vanishSpread < 0) d.vanishSpread = defaults.vanishSpread;
    if (d.alphaRiseTime < 0) d.alphaRiseTime = defaults.alphaRiseTime;
    if (d.alphaFallTime < 0) d.alphaFallTime = defaults.alphaFallTime;
}

void sanitizeEffectSet(EffectSet& s) {
    s.name[EFFECT_NAME_SIZE - 1] = 0;
    // -1 marks an empty slot, and any other index outside 0..EFFECT_COUNT-1 is emptied as well.
    for (int32_t& effect : s.effect)
        if (effect < -1 || effect >= EFFECT_COUNT) effect = -1;
}

void applyEffectBankImage(int32_t bank, const uint8_t* bytes, int32_t length) {
    // A bank outside the range, a null pointer or an empty image leaves the bank as it was.
    if (bank < 0 || bank >= EFFECT_BANK_COUNT || !bytes || length <= 0) return;
    EffectDefinition* definitions = &gEffectBanks.definitions[bank * EFFECT_BANK_SIZE];
    EffectSet* sets = &gEffectBanks.sets[bank * EFFECT_BANK_SIZE];
    // The image is the bank's definitions block followed by its sets block. A short image fills
    // the definitions only as far as it reaches and fills the sets only with bytes past the
    // definitions block; everything else keeps its earlier values.
    int32_t definitionBytes = length < EFFECT_BANK_DEFINITION_BYTES ? length : EFFECT_BANK_DEFINITION_BYTES;
    memcpy(definitions, bytes, (size_t)definitionBytes);
    int32_t setBytes = length - EFFECT_BANK_DEFINITION_BYTES;
    if (setBytes > EFFECT_BANK_SET_BYTES) setBytes = EFFECT_BANK_SET_BYTES;
    if (setBytes > 0) memcpy(sets, bytes + EFFECT_BANK_DEFINITION_BYTES, (size_t)setBytes);
    // Every entry of the bank is checked afterwards, copied or not, because the raw bytes can hold
    // any values.
    for (int32_t i = 0; i < EFFECT_BANK_SIZE; i++) {
        sanitizeEffectDefinition(definitions[i]);
        sanitizeEffectSet(sets[i]);
    }
}

void loadEffectBanks() {
    // The reset comes first, so a bank whose file gives no bytes keeps the defaults.
    resetEffectBanks();
    gEffectEditor.bank = 0;
    for (int32_t bank = 0; bank < EFFECT_BANK_COUNT; bank++) {
        char path[32];
        // File numbers count from 1, so bank 0 is formatted with 1.
        snprintf(path, sizeof path, EFFECT_BANK_PATH_FORMAT, (int)(bank + 1));
        TextEntry file = readLooseOrArchiveEntry(path, EFFECT_BANK_FILE_BYTES);
        applyEffectBankImage(bank, reinterpret_cast<const uint8_t*>(file.bytes.get()), file.length);
    }
    // The name lists are read after all the banks, so a name that a list gives replaces the one in
    // the bank image.
    for (int32_t list = 1; list <= EFFECT_BANK_COUNT; list++) {
        char path[32];
        snprintf(path, sizeof path, EFFECT_NAME_LIST_FORMAT, (int)list);
        readEffectNames(path);
    }
    gEffectEditor.clipboardHeld = 0;
}

// The number of a line that begins "nnn:" with nnn 000..399; -1 otherwise.
static int32_t recordNumberOf(const TextLine& line) {
    // For example, "042:Fire" gives 42, while "42:", "04x:" or a number at or past EFFECT_COUNT
    // gives -1. The number indexes the whole array, not one bank.
    if (line.end - line.start < 4) return -1;
    const char* p = line.start;
    for (int32_t i = 0; i < 3; i++)
        if (p[i] < '0' || p[i] > '9') return -1;
    if (p[3] != ':') return -1;
    int32_t n = (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
    return n < EFFECT_COUNT ? n : -1;
}

void parseEffectNames(const char* text, int32_t length) {
    TextCursor cursor = beginText(text, length);
    TextLine line;
    while (nextDataLine(cursor, line)) {
        int32_t n = recordNumberOf(line);
        // The name is the rest of the line after "nnn:", at most EFFECT_NAME_SIZE - 1 bytes. Lines
        // without the prefix are skipped, and a repeated number overwrites the earlier name.
        if (n >= 0) copyTextBounded(line.start + 4, line.end, gEffectBanks.definitions[n].name, EFFECT_NAME_SIZE - 1);
    }
}

// Name lists and dumps are small text files; anything larger is no such file.
constexpr int32_t EFFECT_TEXT_LIMIT = 4 * 1024 * 1024;

void readEffectNames(const char* path) {
    TextEntry file = readLooseOrArchiveEntry(path, EFFECT_TEXT_LIMIT);
    parseEffectNames(file.bytes.get(), file.length);
}

// The temporary a replacing write goes through: path + ".tmp".
using TemporaryPath = char[300];
static bool temporaryPathOf(const char* path, TemporaryPath& temp) {
    // snprintf returns the length it needed, so a path that would be cut short reports failure
    // instead of naming the wrong temporary.
    return snprintf(temp, sizeof temp, "%s.tmp", path) < (int)sizeof temp;
}

// Writes through the temporary, flushed and renamed over path; the old file
// stays whole when any step fails.
template <typename Write>
static bool writeReplacing(const char* path, const char* mode, Write write) {
    TemporaryPath temp;
    // A path too long for its temporary is not written at all.
    if (!temporaryPathOf(path, temp)) return false;
    FILE* file = fopen(temp, mode);
    if (!file) return false;
    bool ok = write(file);
    // Each call sits before its && so the flush and the close still run after a failed write; a
    // failure in any of the three steps leaves ok false.
    ok = fflush(file) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    // A failed rename also deletes the temporary.
    if (ok && rename(temp, path) == 0) return true;
    remove(temp);
    return false;
}

bool writeDefinitionDump(const char* path, int32_t bank) {
    if (bank < 0 || bank >= EFFECT_BANK_COUNT) return false;
    // Writes the layout parseDefinitionDump reads: the heading and a blank line, then for each
    // entry a "nnn:" line with its array index, one key line per field, and a blank line.
    return writeReplacing(path, "w", [bank](FILE* f) {
        fprintf(f, "%s\n\n", DUMP_HEADING);
        for (int32_t i = 0; i < EFFECT_BANK_SIZE; i++) {
            int32_t n = bank * EFFECT_BANK_SIZE + i;
            const EffectDefinition& d = gEffectBanks.definitions[n];
            fprintf(f, "%03d:\n", (int)n);
            // The precision bound stops a name that lacks its terminator at EFFECT_NAME_SIZE - 1
            // bytes.
            fprintf(f, "%s%.*s\n", KEY_NAME, EFFECT_NAME_SIZE - 1, d.name);
            fprintf(f, "%s%d\n", KEY_IMAGE, (int)d.image);
            fprintf(f, "%s%d\n", KEY_COUNT, (int)d.count);
            fprintf(f, "%s%d\n", KEY_TYPE, (int)d.type);
            fprintf(f, "%s%f\n", KEY_OVERALL_SCALE, (double)d.overallScale);
            fprintf(f, "%s%f\n", KEY_INITIAL_SPEED, (double)d.initialSpeed);
            fprintf(f, "%s%f\n", KEY_ACCELERATION, (double)d.acceleration);
            fprintf(f, "%s%f\n", KEY_GRAVITY, (double)d.gravity);
            fprintf(f, "%s%f\n", KEY_APPEAR_TIME, (double)d.appearTime);
            fprintf(f, "%s%d\n", KEY_VANISH_TIME, (int)d.vanishTime);
            fprintf(f, "%s%d\n", KEY_VANISH_SPREAD, (int)d.vanishSpread);
            fprintf(f, "%s%f\n", KEY_INITIAL_SIZE, (double)d.initialSize);
            fprintf(f, "%s%f\n", KEY_SIZE_GROWTH, (double)d.sizeGrowth);
            fprintf(f, "%s%f\n", KEY_SPEED_XY, (double)d.speedXYRatio);
            fprintf(f, "%s%f\n", KEY_SPEED_Y_BIAS, (double)d.speedYBias);
            fprintf(f, "%s%f\n", KEY_PARTICLE_XY, (double)d.particleXYRatio);
            fprintf(f, "%s%d\n", KEY_ALPHA_RISE, (int)d.alphaRiseTime);
            fprintf(f, "%s%d\n", KEY_ALPHA_FALL, (int)d.alphaFallTime);
            fprintf(f, "%s%d\n", KEY_APPEAR_MODE, (int)d.appearMode);
            fprintf(f, "%s%d\n", KEY_DRAW_METHOD, (int)d.drawMethod);
            fprintf(f, "\n");
        }
        // ferror reports whether any earlier write to f failed.
        return ferror(f) == 0;
    });
}

bool writeSetDump(const char* path, int32_t bank) {
    if (bank < 0 || bank >= EFFECT_BANK_COUNT) return false;
    return writeReplacing(path, "w", [bank](FILE* f) {
        fprintf(f, "%s\n\n", DUMP_HEADING);
        for (int32_t i = 0; i < EFFECT_BANK_SIZE; i++) {
            int32_t n = bank * EFFECT_BANK_SIZE + i;
            const EffectSet& s = gEffectBanks.sets[n];
            fprintf(f, "%03d:\n", (int)n);
            fprintf(f, "%s%.*s\n", KEY_NAME, EFFECT_NAME_SIZE - 1, s.name);
            for (int32_t k = 0; k < EFFECT_SET_SLOTS; k++) {
                // Each slot prints five lines ending with pos:, the line on which parseSetDump
                // moves to the next slot, so pos: must stay last.
                fprintf(f, "%s%d\n", KEY_SLOT_EFFECT, (int)s.effect[k]);
                fprintf(f, "%s%d\n", KEY_SLOT_FRAME, (int)s.startFrame[k]);
                fprintf(f, "%s%d,%d,%d,%d\n", KEY_SLOT_COLOUR, (int)s.colour[k][0], (int)s.colour[k][1],
                        (int)s.colour[k][2], (int)s.colour[k][3]);
                fprintf(f, "%s%f\n", KEY_SLOT_SCALE, (double)s.scale[k]);
                fprintf(f, "%s%f,%f,%f\n", KEY_SLOT_POSITION, (double)s.position[k][0], (double)s.position[k][1],
                        (double)s.position[k][2]);
            }
            fprintf(f, "\n");
        }
        return ferror(f) == 0;
    });
}

bool writeEffectBank(int32_t bank) {
    if (bank < 0 || bank >= EFFECT_BANK_COUNT) return false;
    char path[32];
    snprintf(path, sizeof path, EFFECT_BANK_PATH_FORMAT, (int)(bank + 1));
    // Writes the raw bank image, the definitions block and then the sets block, in the layout
    // applyEffectBankImage reads back.
    bool saved = writeReplacing(path, "wb", [bank](FILE* f) {
        size_t definitions = fwrite(&gEffectBanks.definitions[bank * EFFECT_BANK_SIZE], 1,
                                    (size_t)EFFECT_BANK_DEFINITION_BYTES, f);
        size_t sets = fwrite(&gEffectBanks.sets[bank * EFFECT_BANK_SIZE], 1, (size_t)EFFECT_BANK_SET_BYTES, f);
        return definitions == (size_t)EFFECT_BANK_DEFINITION_BYTES && sets == (size_t)EFFECT_BANK_SET_BYTES;
    });
    // The dumps are written only once the bank file is in place, and their results do not change
    // the result of the bank save.
    if (!saved) return false;
    char dump[32];
    snprintf(dump, sizeof dump, EFFECT_DEFINITION_DUMP_FORMAT, (int)(bank + 1));
    writeDefinitionDump(dump, bank);
    // The set dump has one path for all banks, so it holds only the sets of the bank saved last.
    writeSetDump(EFFECT_SET_DUMP_PATH, bank);
    return true;
}

void removeStaleEffectBankTemporaries() {
    TemporaryPath temp;
    for (int32_t bank = 0; bank < EFFECT_BANK_COUNT; bank++) {
        // Deletes any .tmp an interrupted write left beside each bank file and definition dump,
        // then the set dump's. Where no temporary exists, remove simply fails and the result is
        // ignored.
        for (const char* format : {EFFECT_BANK_PATH_FORMAT, EFFECT_DEFINITION_DUMP_FORMAT}) {
            char path[32];
            snprintf(path, sizeof path, format, (int)(bank + 1));
            if (temporaryPathOf(path, temp)) remove(temp);
        }
    }
    if (temporaryPathOf(EFFECT_SET_DUMP_PATH, temp)) remove(temp);
}

void parseDefinitionDump(const char* text, int32_t length) {
    TextCursor cursor = beginText(text, length);
    TextLine line;
    EffectDefinition* d = nullptr;
    while (nextDataLine(cursor, line)) {
        int32_t n = recordNumberOf(line);
        // A record line closes the previous definition by sanitizing it and makes entry n the
        // current one.
        if (n >= 0) {
            if (d) sanitizeEffectDefinition(*d);
            d = &gEffectBanks.definitions[n];
            continue;
        }
        // Lines before the first record line belong to no definition and are skipped.
        if (!d) continue;
        const char* v;
        // Keys are tried in turn, and a line that matches none is ignored; fields without a line
        // keep their present values. The appear mode and draw method are narrowed to int8_t before
        // sanitizing sees them.
        if ((v = lineValue(line, KEY_NAME))) copyTextBounded(v, line.end, d->name, EFFECT_NAME_SIZE - 1);
        else if ((v = lineValue(line, KEY_IMAGE))) d->image = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_COUNT))) d->count = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_TYPE))) d->type = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_OVERALL_SCALE))) d->overallScale = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_INITIAL_SPEED))) d->initialSpeed = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_ACCELERATION))) d->acceleration = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_GRAVITY))) d->gravity = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_APPEAR_TIME))) d->appearTime = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_VANISH_TIME))) d->vanishTime = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_VANISH_SPREAD))) d->vanishSpread = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_INITIAL_SIZE))) d->initialSize = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_SIZE_GROWTH))) d->sizeGrowth = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_SPEED_XY))) d->speedXYRatio = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_SPEED_Y_BIAS))) d->speedYBias = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_PARTICLE_XY))) d->particleXYRatio = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_ALPHA_RISE))) d->alphaRiseTime = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_ALPHA_FALL))) d->alphaFallTime = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_APPEAR_MODE))) d->appearMode = (int8_t)parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_DRAW_METHOD))) d->drawMethod = (int8_t)parseTextInt(v, line.end);
    }
    // The last record has no record line after it, so it is sanitized here.
    if (d) sanitizeEffectDefinition(*d);
}

void parseSetDump(const char* text, int32_t length) {
    TextCursor cursor = beginText(text, length);
    TextLine line;
    EffectSet* s = nullptr;
    // Counts the slots filled in the current set and starts again at 0 for each record.
    int32_t slot = 0;
    while (nextDataLine(cursor, line)) {
        int32_t n = recordNumberOf(line);
        if (n >= 0) {
            if (s) sanitizeEffectSet(*s);
            s = &gEffectBanks.sets[n];
            slot = 0;
            continue;
        }
        if (!s) continue;
        const char* v;
        // The name line is taken whatever the slot count is, and it does not move to the next
        // slot.
        if ((v = lineValue(line, KEY_NAME))) {
            copyTextBounded(v, line.end, s->name, EFFECT_NAME_SIZE - 1);
            continue;
        }
        // Slot lines past the seventh have nowhere to go.
        if (slot >= EFFECT_SET_SLOTS) continue;
        // The effect, frame, colour and scale lines fill the current slot. Slots that get no lines
        // keep their values, and colour takes four comma-separated ints.
        if ((v = lineValue(line, KEY_SLOT_EFFECT))) s->effect[slot] = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_SLOT_FRAME))) s->startFrame[slot] = parseTextInt(v, line.end);
        else if ((v = lineValue(line, KEY_SLOT_COLOUR))) parseTextInts(v, line.end, ',', s->colour[slot], 4);
        else if ((v = lineValue(line, KEY_SLOT_SCALE))) s->scale[slot] = parseTextFloat(v, line.end);
        else if ((v = lineValue(line, KEY_SLOT_POSITION))) {
            // Only the pos: line, with its three floats, moves on to the next slot, so each slot's
            // other lines must come before it.
            parseTextFloats(v, line.end, ',', s->position[slot], 3);
            slot++;
        }
    }
    // The last set read is sanitized here, since no record line follows it.
    if (s) sanitizeEffectSet(*s);
}

void readDefinitionDump(const char* path) {
    // Reads up to EFFECT_TEXT_LIMIT bytes from a loose file or archive entry and fills the
    // definitions its record numbers name.
    TextEntry file = readLooseOrArchiveEntry(path, EFFECT_TEXT_LIMIT);
    parseDefinitionDump(file.bytes.get(), file.length);
}

void readSetDump(const char* path) {
    // The same for the set dump, into the sets its record numbers name.
    TextEntry file = readLooseOrArchiveEntry(path, EFFECT_TEXT_LIMIT);
    parseSetDump(file.bytes.get(), file.length);
}
