// platform/xfile.cpp: the .x reader. Both encodings are turned into one
// stream of tokens (names, strings, numbers, braces); the object parser
// above it does not know which encoding it reads. Separators (';' and ',')
// carry nothing the parser needs and are dropped by both tokenizers.
#include "platform/xfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// TOKEN_END means the input is used up, and the object loops treat it as an unclosed object when
// it comes early. TOKEN_ERROR makes next() record a failure, so no caller has to report it again.
enum TokenKind : int32_t { TOKEN_END, TOKEN_ERROR, TOKEN_NAME, TOKEN_STRING, TOKEN_NUMBER, TOKEN_OPEN, TOKEN_CLOSE };

// Binary token codes of the format.
enum BinaryCode : uint16_t {
    BIN_NAME = 1,
    BIN_STRING = 2,
    BIN_INTEGER = 3,
    BIN_GUID = 5,
    BIN_INTEGER_LIST = 6,
    BIN_FLOAT_LIST = 7,
    BIN_OPEN_BRACE = 10,
    // Reaching the parser as the name "template" lets readObject skip template declarations the
    // same way in both encodings.
    BIN_CLOSE_BRACE = 11,
    BIN_TEMPLATE = 31,
};

// Only the fields of its kind mean anything: number for TOKEN_NUMBER, text and length for names
// and strings. A token is only usable while the bytes passed to xfileRead are.
struct Token {
    TokenKind kind;
    double number;
    // A name or string: points into the file, not terminated.
    const char* text;
    size_t length;
};

// A cursor from `at` to `end` over the bytes after the 16-byte header. It also carries the
// encoding flags read from that header and the state shared by every parse step.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool binary;
    // Set when the header's float size field reads "0064".
    bool doubles;   // binary float lists of 64-bit floats
    // A binary number list being handed out one number at a time.
    uint32_t listLeft;
    bool listFloats;
    // The output of the read; it also holds the error message.
    XFileScene* scene;
    // Latched by fail(); every read function returns false after it, so the parse unwinds to
    // xfileRead.
    bool failed;
};

// The first message wins: the failures reported while the parse unwinds do not overwrite the
// cause. The attribute lets the compiler check the format arguments.
__attribute__((format(printf, 2, 3))) void fail(Reader& r, const char* format, ...) {
    if (r.failed) return;
    r.failed = true;
    va_list args;
    va_start(args, format);
    vsnprintf(r.scene->error, sizeof r.scene->error, format, args);
    va_end(args);
}

size_t bytesLeft(const Reader& r) { return (size_t)(r.end - r.at); }

// Little-endian. On short input it returns false and leaves the cursor where it was. The bytes
// 0x0A 0x00 give 10, the open-brace code.
bool readU16(Reader& r, uint16_t* out) {
    if (bytesLeft(r) < 2) return false;
    *out = (uint16_t)(r.at[0] | r.at[1] << 8);
    r.at += 2;
    return true;
}

bool readU32(Reader& r, uint32_t* out) {
    if (bytesLeft(r) < 4) return false;
    *out = (uint32_t)r.at[0] | (uint32_t)r.at[1] << 8 | (uint32_t)r.at[2] << 16 | (uint32_t)r.at[3] << 24;
    r.at += 4;
    return true;
}

Token makeToken(TokenKind kind) { return Token{kind, 0.0, nullptr, 0}; }

// Either hands out the next number of a pending list, or reads codes until one yields a token.
Token binaryToken(Reader& r) {
    if (r.listLeft > 0) {
        --r.listLeft;
        Token token = makeToken(TOKEN_NUMBER);
        if (!r.listFloats) {
            uint32_t value = 0;
            readU32(r, &value);   // the list's size was checked when it began
            // The cast keeps the sign: 0xFFFFFFFF becomes -1.
            token.number = (double)(int32_t)value;
        } else if (r.doubles) {
            // The eight bytes are gathered little-endian, from the highest address down, then
            // copied bit for bit into a double. No bounds check is needed here, because the list's
            // count was checked against a width of 8 when the list began.
            uint64_t bits = 0;
            for (int i = 7; i >= 0; --i) bits = bits << 8 | r.at[i];
            r.at += 8;
            double value;
            memcpy(&value, &bits, sizeof value);
            token.number = value;
        } else {
            uint32_t bits = 0;
            readU32(r, &bits);
            float value;
            memcpy(&value, &bits, sizeof value);
            token.number = value;
        }
        return token;
    }
    // Codes that carry nothing continue the loop instead of returning: GUIDs, punctuation and
    // empty lists. Each call therefore returns one token the parser can use, or END or ERROR.
    // Fewer than two bytes left counts as a clean end.
    for (;;) {
        uint16_t code = 0;
        if (!readU16(r, &code)) return makeToken(TOKEN_END);
        uint32_t count = 0;
        switch (code) {
        case BIN_NAME:
        case BIN_STRING: {
            // A name or string longer than the bytes left is malformed.
            if (!readU32(r, &count) || count > bytesLeft(r)) return makeToken(TOKEN_ERROR);
            Token token = makeToken(code == BIN_NAME ? TOKEN_NAME : TOKEN_STRING);
            token.text = (const char*)r.at;
            token.length = count;
            r.at += count;
            // A string is followed by its separator's code.
            if (code == BIN_STRING) {
                uint16_t separator = 0;
                if (!readU16(r, &separator)) return makeToken(TOKEN_ERROR);
            }
            return token;
        }
        case BIN_INTEGER: {
            if (!readU32(r, &count)) return makeToken(TOKEN_ERROR);
            Token token = makeToken(TOKEN_NUMBER);
            // A single integer, sign-extended through int32_t as in lists.
            token.number = (double)(int32_t)count;
            return token;
        }
        case BIN_GUID:
            if (bytesLeft(r) < 16) return makeToken(TOKEN_ERROR);
            r.at += 16;
            continue;
        case BIN_INTEGER_LIST:
        case BIN_FLOAT_LIST: {
            if (!readU32(r, &count)) return makeToken(TOKEN_ERROR);
            size_t width = code == BIN_INTEGER_LIST ? 4 : (r.doubles ? 8 : 4);
            // Dividing instead of multiplying cannot overflow. With 64-bit floats, a list of 3
            // needs 24 bytes.
            if (count > bytesLeft(r) / width) return makeToken(TOKEN_ERROR);
            r.listLeft = count;
            r.listFloats = code == BIN_FLOAT_LIST;
            // An empty list yields no token, so the loop goes on to the next code.
            if (count == 0) continue;
            // Hands out the list's first number at once; the nested call returns from the list
            // branch, so it goes only one level deep.
            return binaryToken(r);
        }
        case BIN_OPEN_BRACE: return makeToken(TOKEN_OPEN);
        case BIN_CLOSE_BRACE: return makeToken(TOKEN_CLOSE);
        case BIN_TEMPLATE: {
            Token token = makeToken(TOKEN_NAME);
            // A literal, not file text; nameIs compares by length, so the missing terminator does
            // no harm.
            token.text = "template";
            token.length = 8;
            return token;
        }
        default:
            // Punctuation and the type keywords of template declarations;
            // only known codes, so garbage stops the read.
            if ((code >= 12 && code <= 20) || (code >= 40 && code <= 53)) continue;
            return makeToken(TOKEN_ERROR);
        }
    }
}

bool isBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
// Ends a bare word. Because '#', '/', braces and quotes are here, a comment or brace may follow a
// word with no space between them.
bool isDelimiter(uint8_t c) {
    return isBlank(c) || c == '{' || c == '}' || c == ';' || c == ',' || c == '"' || c == '<' || c == '>' ||
           c == '#' || c == '/';
}

// Skips blanks, separators, comments and class ids, then returns the next brace, string, name or
// number.
Token textToken(Reader& r) {
    while (r.at < r.end) {
        uint8_t c = *r.at;
        if (isBlank(c) || c == ';' || c == ',') {
            ++r.at;
        } else if (c == '#' || (c == '/' && bytesLeft(r) >= 2 && r.at[1] == '/')) {
            while (r.at < r.end && *r.at != '\n') ++r.at;
        } else if (c == '<') {
            // A class id: carries nothing we use.
            const void* close = memchr(r.at, '>', bytesLeft(r));
            if (!close) return makeToken(TOKEN_ERROR);
            r.at = (const uint8_t*)close + 1;
        } else if (c == '{' || c == '}') {
            ++r.at;
            return makeToken(c == '{' ? TOKEN_OPEN : TOKEN_CLOSE);
        } else if (c == '"') {
            // The search starts after the opening quote, and the first following quote closes the
            // string; there are no escapes.
            const void* close = memchr(r.at + 1, '"', bytesLeft(r) - 1);
            if (!close) return makeToken(TOKEN_ERROR);
            Token token = makeToken(TOKEN_STRING);
            token.text = (const char*)r.at + 1;
            // The length leaves out both quotes.
            token.length = (size_t)((const uint8_t*)close - r.at - 1);
            r.at = (const uint8_t*)close + 1;
            return token;
        } else {
            const uint8_t* start = r.at;
            while (r.at < r.end && !isDelimiter(*r.at)) ++r.at;
            if (r.at == start) return makeToken(TOKEN_ERROR);   // a lone '/' or '>'
            size_t length = (size_t)(r.at - start);
            // A word is a number when it starts with a digit, with '-', '+' or '.' followed by a
            // digit, or with a sign followed by '.'. So "-.5" and "3" are numbers, and "-x" and
            // "+." are names.
            bool numeric = (c >= '0' && c <= '9') ||
                           ((c == '-' || c == '+' || c == '.') && length > 1 && start[1] >= '0' && start[1] <= '9') ||
                           ((c == '-' || c == '+') && length > 2 && start[1] == '.');
            if (!numeric) {
                Token token = makeToken(TOKEN_NAME);
                token.text = (const char*)start;
                token.length = length;
                return token;
            }
            char buffer[64];
            // A numeric word of 64 characters or more is refused instead of being cut short.
            if (length >= sizeof buffer) return makeToken(TOKEN_ERROR);
            memcpy(buffer, start, length);
            buffer[length] = 0;
            char* stop = nullptr;
            Token token = makeToken(TOKEN_NUMBER);
            token.number = strtod(buffer, &stop);
            // strtod must use the whole word: "12abc" and "1.5e" stop early and are errors.
            if (stop != buffer + length) return makeToken(TOKEN_ERROR);
            return token;
        }
    }
    return makeToken(TOKEN_END);
}

// Every read goes through here, so a tokenizer error always ends up in scene->error.
Token next(Reader& r) {
    Token token = r.binary ? binaryToken(r) : textToken(r);
    if (token.kind == TOKEN_ERROR) fail(r, "malformed data at byte %zu", (size_t)(r.end - r.at));
    return token;
}

// Exact and case-sensitive, and only for name tokens, so a string "Frame" never matches.
bool nameIs(const Token& token, const char* name) {
    return token.kind == TOKEN_NAME && token.length == strlen(name) && memcmp(token.text, name, token.length) == 0;
}

// Cuts the text to size - 1 bytes and always terminates it; size must be at least 1.
void copyText(const Token& token, char* out, size_t size) {
    size_t length = token.length < size - 1 ? token.length : size - 1;
    if (length) memcpy(out, token.text, length);
    out[length] = 0;
}

// Any other token fails the read, END included.
bool readNumber(Reader& r, double* out) {
    Token token = next(r);
    if (token.kind != TOKEN_NUMBER) {
        fail(r, "a number was expected");
        return false;
    }
    *out = token.number;
    return true;
}

// Narrows each number to float. A count of 0 reads nothing, so an empty vector's data() is never
// written.
bool readFloats(Reader& r, float* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        double value = 0;
        if (!readNumber(r, &value)) return false;
        out[i] = (float)value;
    }
    return true;
}

// A count: whole, not negative, and no more than the bytes left could hold
// (every element takes at least one byte), so garbage never allocates much.
bool readCount(Reader& r, int32_t* out) {
    double value = 0;
    if (!readNumber(r, &value)) return false;
    // The limit is the bytes left plus the numbers still pending in a binary list, capped at
    // XFILE_COUNT_MAX. With 10 bytes and 2 pending numbers, a count up to 12 passes.
    double limit = (double)bytesLeft(r) + r.listLeft;
    if (limit > XFILE_COUNT_MAX) limit = XFILE_COUNT_MAX;
    // NaN fails the range test, because every comparison with it is false. 2.5 fails the
    // whole-number test.
    if (!(value >= 0 && value <= limit) || value != (double)(int64_t)value) {
        fail(r, "bad count %g", value);
        return false;
    }
    *out = (int32_t)value;
    return true;
}

// Accepts 0 <= value < limit. A limit of 3 accepts 0, 1 and 2, and a limit of 0 accepts nothing.
bool readIndex(Reader& r, int32_t limit, int32_t* out) {
    double value = 0;
    if (!readNumber(r, &value)) return false;
    if (!(value >= 0 && value < (double)limit) || value != (double)(int64_t)value) {
        fail(r, "index %g out of range", value);
        return false;
    }
    *out = (int32_t)value;
    return true;
}

// Skips the rest of an object whose '{' has been read.
bool skipObject(Reader& r) {
    // Counts braces, so nested objects inside the skipped one are passed over whole.
    for (int32_t depth = 1; depth > 0;) {
        Token token = next(r);
        if (token.kind == TOKEN_END || token.kind == TOKEN_ERROR) {
            fail(r, "an object is not closed");
            return false;
        }
        if (token.kind == TOKEN_OPEN) ++depth;
        if (token.kind == TOKEN_CLOSE) --depth;
    }
    return true;
}

// The object's optional name, then its '{'.
bool openObject(Reader& r, char* name) {
    Token token = next(r);
    if (name) name[0] = 0;
    if (token.kind == TOKEN_NAME) {
        if (name) copyText(token, name, XFILE_NAME_SIZE);
        token = next(r);
    }
    if (token.kind != TOKEN_OPEN) {
        fail(r, "'{' was expected");
        return false;
    }
    return true;
}

// Top-level materials, found again by name from mesh material lists.
struct Context {
    // Later materials with the same name stay in the list; a reference takes the last one.
    std::vector<XFileMaterial> namedMaterials;
};

// Declared ahead, because readChildren and readObject call each other.
bool readObject(Reader& r, Context& context, const Token& type, int32_t frame, XFileMesh* mesh, int32_t depth);

// The children of an object up to its '}': nested objects and references.
// A reference ("{ name }") to a material goes into the mesh's list.
bool readChildren(Reader& r, Context& context, int32_t frame, XFileMesh* mesh, int32_t depth) {
    for (;;) {
        Token token = next(r);
        switch (token.kind) {
        case TOKEN_CLOSE: return true;
        case TOKEN_NAME:
            // depth + 1 is checked by readObject against XFILE_DEPTH_MAX.
            if (!readObject(r, context, token, frame, mesh, depth + 1)) return false;
            break;
        case TOKEN_OPEN: {
            Token name = next(r);
            if (name.kind == TOKEN_NAME && mesh) {
                const XFileMaterial* found = nullptr;
                // The loop keeps the last match, so the latest top-level material of that name is
                // used.
                for (const XFileMaterial& material : context.namedMaterials)
                    if (strlen(material.name) == name.length && memcmp(material.name, name.text, name.length) == 0)
                        found = &material;
                // A name with no material is dropped without error.
                if (found) mesh->materials.push_back(*found);
            }
            // An empty "{}" ends here. Otherwise skipObject takes the rest, up to the matching
            // '}'.
            if (name.kind == TOKEN_CLOSE) break;
            if (!skipObject(r)) return false;
            break;
        }
        case TOKEN_NUMBER:
        case TOKEN_STRING: break;   // data beyond what we read
        // END or ERROR before the '}'.
        default: fail(r, "an object is not closed"); return false;
        }
    }
}

bool readMaterial(Reader& r, XFileMaterial* material, int32_t depth) {
    *material = XFileMaterial{};
    if (!openObject(r, material->name)) return false;
    // The fixed fields, 11 numbers in this order: diffuse RGBA, power, specular RGB, emissive RGB.
    if (!readFloats(r, material->diffuse, 4) || !readFloats(r, &material->power, 1) ||
        !readFloats(r, material->specular, 3) || !readFloats(r, material->emissive, 3))
        return false;
    for (;;) {
        Token token = next(r);
        if (token.kind == TOKEN_CLOSE) return true;
        if (nameIs(token, "TextureFilename") || nameIs(token, "TextureFileName")) {
            if (!openObject(r, nullptr)) return false;
            Token file = next(r);
            if (file.kind != TOKEN_STRING) {
                fail(r, "a texture file name was expected");
                return false;
            }
            copyText(file, material->texture, sizeof material->texture);
            // Takes the rest of the file-name object, its '}' included.
            if (!skipObject(r)) return false;
        } else if (token.kind == TOKEN_NAME) {
            // Unknown named children are skipped whole, so this depth test is their only check.
            if (depth >= XFILE_DEPTH_MAX) {
                fail(r, "objects nested too deeply");
                return false;
            }
            if (!openObject(r, nullptr) || !skipObject(r)) return false;
        } else if (token.kind == TOKEN_OPEN) {
            if (!skipObject(r)) return false;
        } else if (token.kind != TOKEN_NUMBER && token.kind != TOKEN_STRING) {
            fail(r, "a material is not closed");
            return false;
        }
    }
}

bool readMesh(Reader& r, Context& context, int32_t frame, int32_t depth) {
    XFileScene& scene = *r.scene;
    // The mesh is added before it is read; on a failure xfileRead clears all meshes. The reference
    // stays valid while the mesh is read, because readObject reads no Mesh while a mesh is given.
    scene.meshes.emplace_back();
    XFileMesh& mesh = scene.meshes.back();
    mesh.frame = frame;
    mesh.faceCount = 0;
    if (!openObject(r, mesh.name)) return false;
    int32_t vertexCount = 0;
    if (!readCount(r, &vertexCount)) return false;
    // The cast comes before the multiply, so the size is computed in size_t.
    mesh.positions.resize((size_t)vertexCount * 3);
    if (!readFloats(r, mesh.positions.data(), vertexCount * 3)) return false;
    if (!readCount(r, &mesh.faceCount)) return false;
    // Each polygon becomes a fan: corners a, b, c, d give (a, b, c) and (a, c, d). A face with
    // fewer than three corners gives no triangle but still counts as a face.
    for (int32_t face = 0; face < mesh.faceCount; ++face) {
        int32_t corners = 0;
        if (!readCount(r, &corners)) return false;
        int32_t first = 0;
        int32_t previous = 0;
        for (int32_t corner = 0; corner < corners; ++corner) {
            int32_t index = 0;
            if (!readIndex(r, vertexCount, &index)) return false;
            if (corner == 0) first = index;
            if (corner >= 2) {
                mesh.triangles.insert(mesh.triangles.end(), {first, previous, index});
                // Maps each triangle back to its polygon; normals and materials are matched
                // through it.
                mesh.triangleFaces.push_back(face);
            }
            previous = index;
        }
    }
    // Every triangle takes material 0 until a material list says otherwise.
    mesh.triangleMaterials.assign(mesh.triangleFaces.size(), 0);
    return readChildren(r, context, frame, &mesh, depth);
}

// Normal indices follow the mesh's polygons corner for corner.
bool readNormals(Reader& r, XFileMesh* mesh) {
    if (!openObject(r, nullptr)) return false;
    // A second list would pair its corners with the first one's normals.
    if (!mesh->normals.empty() || !mesh->triangleNormals.empty()) {
        fail(r, "a second normal list in one mesh");
        return false;
    }
    int32_t count = 0;
    if (!readCount(r, &count)) return false;
    mesh->normals.resize((size_t)count * 3);
    if (!readFloats(r, mesh->normals.data(), count * 3)) return false;
    int32_t faces = 0;
    if (!readCount(r, &faces)) return false;
    if (faces != mesh->faceCount) {
        fail(r, "%d normal faces for %d faces", faces, mesh->faceCount);
        return false;
    }
    size_t triangle = 0;
    for (int32_t face = 0; face < faces; ++face) {
        int32_t corners = 0;
        if (!readCount(r, &corners)) return false;
        int32_t first = 0;
        int32_t previous = 0;
        for (int32_t corner = 0; corner < corners; ++corner) {
            int32_t index = 0;
            if (!readIndex(r, count, &index)) return false;
            if (corner == 0) first = index;
            if (corner >= 2) {
                // The normal polygons must split into the same triangles as the mesh's. A mesh
                // quad (2 triangles) paired with a normal triangle (1 triangle) makes the next
                // face meet a triangle of the previous face, and the read fails.
                if (triangle >= mesh->triangleFaces.size() || mesh->triangleFaces[triangle] != face) {
                    fail(r, "normal faces do not match the faces");
                    return false;
                }
                mesh->triangleNormals.insert(mesh->triangleNormals.end(), {first, previous, index});
                ++triangle;
            }
            previous = index;
        }
    }
    // Catches a normal list whose faces produce fewer triangles than the mesh has.
    if (triangle != mesh->triangleFaces.size()) {
        fail(r, "normal faces do not match the faces");
        return false;
    }
    return skipObject(r);
}

int32_t meshVertexCount(const XFileMesh& mesh) { return (int32_t)(mesh.positions.size() / 3); }

bool readTexCoords(Reader& r, XFileMesh* mesh) {
    if (!openObject(r, nullptr)) return false;
    int32_t count = 0;
    if (!readCount(r, &count)) return false;
    std::vector<float> coords((size_t)count * 2);
    if (!readFloats(r, coords.data(), count * 2)) return false;
    // Vertices the list does not reach keep (0, 0).
    coords.resize((size_t)meshVertexCount(*mesh) * 2, 0.0f);
    mesh->texCoords = std::move(coords);
    return skipObject(r);
}

uint32_t channelByte(float value) {
    // Clamps to 0..1, with NaN as 0, and rounds: 0.5 gives 128.
    float clamped = !(value > 0.0f) ? 0.0f : (value > 1.0f ? 1.0f : value);
    return (uint32_t)(clamped * 255.0f + 0.5f);
}

bool readVertexColors(Reader& r, XFileMesh* mesh) {
    if (!openObject(r, nullptr)) return false;
    int32_t count = 0;
    if (!readCount(r, &count)) return false;
    // Vertices the list leaves out stay opaque white.
    mesh->colors.assign((size_t)meshVertexCount(*mesh), 0xFFFFFFFFu);
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        float rgba[4];
        if (!readIndex(r, meshVertexCount(*mesh), &index) || !readFloats(r, rgba, 4)) return false;
        // Packs the color as ARGB: (1, 0, 0, 1) gives 0xFFFF0000. When an index repeats, its last
        // color wins.
        mesh->colors[(size_t)index] = channelByte(rgba[3]) << 24 | channelByte(rgba[0]) << 16 |
                                      channelByte(rgba[1]) << 8 | channelByte(rgba[2]);
    }
    return skipObject(r);
}

// A list shorter than the faces gives its last index to the rest.
bool readMaterialList(Reader& r, Context& context, XFileMesh* mesh, int32_t depth) {
    if (!openObject(r, nullptr)) return false;
    int32_t materialCount = 0;
    int32_t indexCount = 0;
    if (!readCount(r, &materialCount) || !readCount(r, &indexCount)) return false;
    std::vector<int32_t> faceMaterials((size_t)mesh->faceCount, 0);
    int32_t last = 0;
    // Indices past the face count are still read and checked, then dropped. With no indices at
    // all, every face gets material 0.
    for (int32_t i = 0; i < indexCount; ++i) {
        if (!readIndex(r, materialCount, &last)) return false;
        if (i < mesh->faceCount) faceMaterials[(size_t)i] = last;
    }
    for (int32_t i = indexCount; i < mesh->faceCount; ++i) faceMaterials[(size_t)i] = last;
    // Materials given to the mesh before its list are dropped; only the list's children count.
    mesh->materials.clear();
    if (!readChildren(r, context, mesh->frame, mesh, depth)) return false;
    if ((int32_t)mesh->materials.size() < materialCount) {
        fail(r, "%d materials listed, %d given", materialCount, (int32_t)mesh->materials.size());
        return false;
    }
    // Extra materials beyond the listed count are cut off.
    mesh->materials.resize((size_t)materialCount);
    for (size_t t = 0; t < mesh->triangleFaces.size(); ++t)
        mesh->triangleMaterials[t] = faceMaterials[(size_t)mesh->triangleFaces[t]];
    return true;
}

// The identity matrix is set first (i % 5 == 0 marks the diagonal), and a FrameTransformMatrix
// child may overwrite it later. The frame is pushed before its children are read, so they get its
// index as their parent.
bool readFrame(Reader& r, Context& context, int32_t parent, int32_t depth) {
    XFileScene& scene = *r.scene;
    XFileFrame frame = {};
    frame.parent = parent;
    frame.kind = XFILE_NODE_FRAME;
    frame.animation = -1;
    for (int i = 0; i < 16; ++i) frame.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    if (!openObject(r, frame.name)) return false;
    scene.frames.push_back(frame);
    // A null mesh: mesh-only children found directly in a frame are skipped.
    return readChildren(r, context, (int32_t)scene.frames.size() - 1, nullptr, depth);
}

// Appends a node of an animation kind; its '{' has been read.
int32_t addAnimationNode(Reader& r, const char* name, int32_t parent, XFileNodeKind kind) {
    XFileFrame node = {};
    // `name` must hold XFILE_NAME_SIZE bytes.
    memcpy(node.name, name, sizeof node.name);
    node.parent = parent;
    node.kind = kind;
    node.animation = -1;
    for (int i = 0; i < 16; ++i) node.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Only animation nodes own an entry in scene->animations; sets keep -1.
    if (kind == XFILE_NODE_ANIMATION) {
        node.animation = (int32_t)r.scene->animations.size();
        r.scene->animations.emplace_back();
    }
    r.scene->frames.push_back(node);
    return (int32_t)r.scene->frames.size() - 1;
}

// Reads "{ name }" after its '{'; other contents are refused.
bool readReference(Reader& r, char* name) {
    Token token = next(r);
    name[0] = 0;
    if (token.kind == TOKEN_NAME) {
        copyText(token, name, XFILE_NAME_SIZE);
        token = next(r);
    }
    if (token.kind != TOKEN_CLOSE) {
        fail(r, "a reference is not closed");
        return false;
    }
    return true;
}

// The key type and every time must be whole numbers from 0 to 2^32 - 1. Every key must have as
// many values as the first, at most 16. A key of 4 values followed by one of 3 fails.
bool readKeys(Reader& r, XFileAnimation* animation) {
    if (!openObject(r, nullptr)) return false;
    XFileKeyList list;
    double type = 0;
    int32_t count = 0;
    if (!readNumber(r, &type) || !readCount(r, &count)) return false;
    if (!(type >= 0 && type <= 0xFFFFFFFFu) || type != (double)(int64_t)type) {
        fail(r, "bad key type %g", type);
        return false;
    }
    list.keyType = (uint32_t)type;
    list.valuesPerKey = 0;
    for (int32_t k = 0; k < count; ++k) {
        double time = 0;
        int32_t values = 0;
        if (!readNumber(r, &time) || !readCount(r, &values)) return false;
        if (!(time >= 0 && time <= 0xFFFFFFFFu) || time != (double)(int64_t)time) {
            fail(r, "bad key time %g", time);
            return false;
        }
        if (k == 0) list.valuesPerKey = values;
        if (values != list.valuesPerKey || values > 16) {
            fail(r, "keys of %d and %d values", list.valuesPerKey, values);
            return false;
        }
        list.times.push_back((uint32_t)time);
        size_t at = list.values.size();
        list.values.resize(at + (size_t)values);
        if (!readFloats(r, list.values.data() + at, values)) return false;
    }
    animation->keys.push_back(std::move(list));
    return skipObject(r);
}

bool readAnimation(Reader& r, Context& context, int32_t parent, int32_t depth) {
    char name[XFILE_NAME_SIZE];
    if (!openObject(r, name)) return false;
    int32_t node = addAnimationNode(r, name, parent, XFILE_NODE_ANIMATION);
    // An index is kept instead of a pointer: a nested frame may read animations that add to
    // scene->animations and move its contents.
    int32_t index = r.scene->frames[(size_t)node].animation;
    for (;;) {
        Token token = next(r);
        if (token.kind == TOKEN_CLOSE) return true;
        if (token.kind == TOKEN_OPEN) {
            XFileReference reference = {};
            if (!readReference(r, reference.name)) return false;
            r.scene->animations[(size_t)index].references.push_back(reference);
        } else if (nameIs(token, "AnimationKey")) {
            if (!readKeys(r, &r.scene->animations[(size_t)index])) return false;
        } else if (nameIs(token, "Frame")) {
            // readFrame does not check depth itself, so the check is made here.
            if (depth + 1 >= XFILE_DEPTH_MAX) {
                fail(r, "objects nested too deeply");
                return false;
            }
            if (!readFrame(r, context, node, depth + 1)) return false;
        } else if (token.kind == TOKEN_NAME) {
            if (!openObject(r, nullptr) || !skipObject(r)) return false;
        } else if (token.kind != TOKEN_NUMBER && token.kind != TOKEN_STRING) {
            fail(r, "an animation is not closed");
            return false;
        }
    }
}

// Only the set's animations are kept.
bool readAnimationSet(Reader& r, Context& context, int32_t parent, int32_t depth) {
    char name[XFILE_NAME_SIZE];
    if (!openObject(r, name)) return false;
    int32_t node = addAnimationNode(r, name, parent, XFILE_NODE_ANIMATION_SET);
    for (;;) {
        Token token = next(r);
        if (token.kind == TOKEN_CLOSE) return true;
        if (nameIs(token, "Animation")) {
            if (depth + 1 >= XFILE_DEPTH_MAX) {
                fail(r, "objects nested too deeply");
                return false;
            }
            if (!readAnimation(r, context, node, depth + 1)) return false;
        } else if (token.kind == TOKEN_NAME) {
            if (!openObject(r, nullptr) || !skipObject(r)) return false;
        } else if (token.kind == TOKEN_OPEN) {
            if (!skipObject(r)) return false;
        } else if (token.kind != TOKEN_NUMBER && token.kind != TOKEN_STRING) {
            fail(r, "an animation set is not closed");
            return false;
        }
    }
}

bool readSkinWeights(Reader& r, XFileMesh* mesh) {
    if (!openObject(r, nullptr)) return false;
    // The data comes in this order: a bone name string, the vertex indices, the same number of
    // weights, then a 16-float offset matrix.
    XFileSkinWeights skin;
    Token bone = next(r);
    if (bone.kind != TOKEN_STRING) {
        fail(r, "a bone name was expected");
        return false;
    }
    copyText(bone, skin.bone, sizeof skin.bone);
    int32_t count = 0;
    if (!readCount(r, &count)) return false;
    skin.vertices.resize((size_t)count);
    skin.weights.resize((size_t)count);
    for (int32_t i = 0; i < count; ++i)
        if (!readIndex(r, meshVertexCount(*mesh), &skin.vertices[(size_t)i])) return false;
    if (!readFloats(r, skin.weights.data(), count) || !readFloats(r, skin.offset, 16)) return false;
    mesh->skin.push_back(std::move(skin));
    return skipObject(r);
}

// Empty names never match, so unnamed objects never claim an empty reference.
bool nameMatches(const char* name, const char* other) { return name[0] && strcmp(name, other) == 0; }

// Marks the references that name no frame but another object of the file.
void classifyReferences(XFileScene& scene, const Context& context) {
    for (XFileAnimation& animation : scene.animations)
        for (XFileReference& reference : animation.references) {
            bool frame = false;
            bool other = false;
            for (const XFileFrame& node : scene.frames) {
                if (!nameMatches(node.name, reference.name)) continue;
                (node.kind == XFILE_NODE_FRAME ? frame : other) = true;
            }
            for (const XFileMesh& mesh : scene.meshes) other = other || nameMatches(mesh.name, reference.name);
            for (const XFileMaterial& material : context.namedMaterials)
                other = other || nameMatches(material.name, reference.name);
            // A frame of the same name wins: a name shared by a frame and a mesh leaves other
            // false.
            reference.other = other && !frame;
        }
}

// Handles the object kinds it knows and skips any other whole. The `!mesh` guards mean that a
// Frame, Mesh or Animation inside a mesh is skipped. A FrameTransformMatrix outside a frame (frame
// -1) is skipped too.
bool readObject(Reader& r, Context& context, const Token& type, int32_t frame, XFileMesh* mesh, int32_t depth) {
    if (depth >= XFILE_DEPTH_MAX) {
        fail(r, "objects nested too deeply");
        return false;
    }
    if (nameIs(type, "template")) {
        return openObject(r, nullptr) && skipObject(r);
    }
    if (nameIs(type, "Frame") && !mesh) return readFrame(r, context, frame, depth);
    if (nameIs(type, "FrameTransformMatrix") && frame >= 0 && !mesh) {
        float matrix[16];
        if (!openObject(r, nullptr) || !readFloats(r, matrix, 16)) return false;
        memcpy(r.scene->frames[(size_t)frame].matrix, matrix, sizeof matrix);
        return skipObject(r);
    }
    if (nameIs(type, "Mesh") && !mesh) return readMesh(r, context, frame, depth);
    if (nameIs(type, "AnimationSet") && !mesh) return readAnimationSet(r, context, frame, depth);
    if (nameIs(type, "Animation") && !mesh) return readAnimation(r, context, frame, depth);
    if (mesh) {
        if (nameIs(type, "SkinWeights")) return readSkinWeights(r, mesh);
        if (nameIs(type, "MeshNormals")) return readNormals(r, mesh);
        if (nameIs(type, "MeshTextureCoords")) return readTexCoords(r, mesh);
        if (nameIs(type, "MeshVertexColors")) return readVertexColors(r, mesh);
        if (nameIs(type, "MeshMaterialList")) return readMaterialList(r, context, mesh, depth);
        // A material inside a mesh goes straight into the mesh's list. At the top level, it is
        // kept by name for references.
        if (nameIs(type, "Material")) {
            XFileMaterial material;
            if (!readMaterial(r, &material, depth)) return false;
            mesh->materials.push_back(material);
            return true;
        }
    }
    if (nameIs(type, "Material") && !mesh) {
        XFileMaterial material;
        if (!readMaterial(r, &material, depth)) return false;
        context.namedMaterials.push_back(material);
        return true;
    }
    return openObject(r, nullptr) && skipObject(r);
}

}  // namespace

// The output is cleared first, so old contents go even when the header is refused. The header is
// 16 bytes: the "xof " magic, four bytes not checked, then the encoding and the float size.
bool xfileRead(const uint8_t* bytes, size_t size, XFileScene* scene) {
    scene->frames.clear();
    scene->meshes.clear();
    scene->animations.clear();
    scene->error[0] = 0;
    Reader r = {};
    r.scene = scene;
    if (!bytes || size < 16 || memcmp(bytes, "xof ", 4) != 0) {
        snprintf(scene->error, sizeof scene->error, "not a .x file");
        return false;
    }
    if (memcmp(bytes + 8, "txt ", 4) == 0) {
        r.binary = false;
    } else if (memcmp(bytes + 8, "bin ", 4) == 0) {
        r.binary = true;
    } else {
        snprintf(scene->error, sizeof scene->error, "unsupported .x encoding \"%.4s\"", (const char*)bytes + 8);
        return false;
    }
    if (memcmp(bytes + 12, "0064", 4) == 0) {
        r.doubles = true;
    } else if (memcmp(bytes + 12, "0032", 4) != 0) {
        snprintf(scene->error, sizeof scene->error, "unsupported float size \"%.4s\"", (const char*)bytes + 12);
        return false;
    }
    r.at = bytes + 16;
    r.end = bytes + size;
    Context context;
    // bad_alloc from a large count becomes the usual error message, not an exception thrown to the
    // caller.
    try {
        for (;;) {
            Token token = next(r);
            // Some failures, such as a tokenizer error while skipping, do not stop the caller by
            // themselves; this check stops the loop.
            if (token.kind == TOKEN_END || r.failed) break;
            if (token.kind != TOKEN_NAME) {
                fail(r, "an object was expected");
                break;
            }
            if (!readObject(r, context, token, -1, nullptr, 0)) break;
        }
        if (!r.failed) classifyReferences(*scene, context);
    } catch (const std::bad_alloc&) {
        fail(r, "out of memory");
    }
    // On failure the scene is empty but keeps the error text.
    if (r.failed) {
        scene->frames.clear();
        scene->meshes.clear();
        scene->animations.clear();
        return false;
    }
    return true;
}

void xfileFrameToRoot(const XFileScene& scene, int32_t frame, float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // Row vectors: the child's matrix first, then each parent's.
    for (int32_t at = frame; at >= 0 && at < (int32_t)scene.frames.size(); at = scene.frames[(size_t)at].parent) {
        const float* m = scene.frames[(size_t)at].matrix;
        float product[16];
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += out[row * 4 + k] * m[k * 4 + column];
                product[row * 4 + column] = sum;
            }
        memcpy(out, product, sizeof product);
    }
}
