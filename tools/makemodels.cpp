// tools/makemodels.cpp: writes the sample's static models and the textures
// they name. The models (text .x, below "xfile/") go into the game folder,
// where the game reads models as loose files; the textures go into the data
// folder that is packed into the archive, where the game reads them.
//   - "xfile/shop/": the shop stage's rooms of the four shop sizes (with the
//     street and a basin of water), rug and sky, its water frames, the chosen wall, floor and rug
//     pictures below "xfile/wall/", "xfile/floor/", "xfile/jutan/", and the counter
//     tables "xfile/table/shop_table01.x" (square) / "shop_table02.x" (long) and
//     "shop_danbo01.x" / "shop_danbo02.x", the tables' collision shapes and
//     the three vending machines;
//   - "xfile/cave/": the cave's background and its 13 map blocks, each a
//     40 x 40 cell (200 model units: map models are five times world units)
//     open where the floor generator's shapes link at rotation 0 (model +x
//     is the next column, +z the row before): crosses 0 and 1, straights 2
//     and 6, Ts 3 and 7, corners 4 and 5, dead ends 8 and 10, the closed
//     one-cell floor 9 (the boss floors' room) and fixed floor 12, and the
//     fixed floors' own arenas, falling block, pillars and gate;
//     showing the surface materials ("gake", "mizu", "yuki_", "dame",
//     "toumei", "hikari", "nohit") and the marker materials that place
//     trees, grass and torches ("tree01", "kusa01", "taimatu", ...);
//   - "xfile/cave/final_crystal.x": the deepest floors' crystal;
//   - the field's props: the trees and grasses "xfile/mori_dun/", the ice
//     and the rock "xfile/etc/", the tuna "xfile2/g_lat/yokomaguro.x" and
//     the arrow with its ring "xfile2/vector/";
//   - the seven other counter table styles of "xfile/table/" (a square and
//     a long table each);
//   - the skinned, animated models: the chest "xfile/tree/takarabako.x",
//     the door "xfile/tree/obj_door.x" and the crab enemy
//     "xfile2/kani/kani01.x" (tools/skinned_shapes.h), the golems, the dark
//     golems and the crystal golem below "xfile2/" (tools/golem_shapes.h), and the
//     three mouse bosses "xfile2/g_lat/g_lat_06.x" to "g_lat_08.x" (tools/mouse_shapes.h).
// Every mesh sits in a frame below the file's top frame, as the collision
// reader needs. Made the same way every run.
// Usage: makemodels DATA_DIR GAME_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "field/field_files.h"
#include "tools/golem_shapes.h"
#include "tools/model_shapes.h"
#include "tools/mouse_shapes.h"
#include "tools/sea_boss_shapes.h"
#include "tools/skinned_shapes.h"
#include "tools/xfile_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr float CELL = 200.0f;   // one 40-unit cell in model units
constexpr float HALF = CELL / 2.0f;

bool writeBytes(const fs::path& path, const void* bytes, size_t size) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

// A 64 x 64 picture: two colours in a pattern of tiles with a little grain.
std::vector<uint32_t> pattern(uint32_t a, uint32_t b, int32_t tile) {
    std::vector<uint32_t> out(64 * 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            bool odd = ((x / tile) + (y / tile)) % 2 != 0;
            uint32_t c = odd ? b : a;
            int32_t grain = (int32_t)((x * 7 + y * 13) % 9) - 4;
            uint32_t rgb = 0;
            for (int shift : {0, 8, 16}) {
                int32_t v = (int32_t)((c >> shift) & 0xFF) + grain;
                rgb |= (uint32_t)(v < 0 ? 0 : (v > 255 ? 255 : v)) << shift;
            }
            out[(size_t)y * 64 + x] = (c & 0xFF000000u) | rgb;
        }
    return out;
}

bool writeBmp(const fs::path& path, const std::vector<uint32_t>& argb) {
    const int32_t side = 64;
    std::vector<uint8_t> out(54 + (size_t)side * side * 3, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, (uint32_t)out.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    out[26] = 1;
    out[28] = 24;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            uint32_t p = argb[(size_t)(side - 1 - y) * side + x];
            uint8_t* at = out.data() + 54 + ((size_t)y * side + x) * 3;
            at[0] = (uint8_t)p;
            at[1] = (uint8_t)(p >> 8);
            at[2] = (uint8_t)(p >> 16);
        }
    return writeBytes(path, out.data(), out.size());
}

bool writeTga(const fs::path& path, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 32, 0x28};
    for (uint32_t p : argb)
        for (int shift : {0, 8, 16, 24}) out.push_back((uint8_t)(p >> shift));
    return writeBytes(path, out.data(), out.size());
}

// A model being put together: one mesh in frame "Block" below "Root".
struct Model {
    XFileScene scene;
    XFileMesh mesh;
    Model() {
        int32_t root = addFrame(scene, "Root", -1);
        int32_t block = addFrame(scene, "Block", root);
        mesh = shapeMesh("block", block);
    }
    int32_t material(const char* name, float r, float g, float b, const char* texture = "", float alpha = 1.0f) {
        for (size_t i = 0; i < mesh.materials.size(); ++i)
            if (strcmp(mesh.materials[i].name, name) == 0) return (int32_t)i;
        XFileMaterial m = shapeMaterial(name, r, g, b, texture);
        m.diffuse[3] = alpha;
        mesh.materials.push_back(m);
        return (int32_t)mesh.materials.size() - 1;
    }
    // A flat square facing up, from (x0, z0) to (x1, z1) in model units.
    void floor(float x0, float z0, float x1, float z1, float y, int32_t materialIndex) {
        const float corners[4][3] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
        const float up[3] = {0, 1, 0};
        addQuad(mesh, corners, up, materialIndex);
    }
    void box(float x0, float y0, float z0, float x1, float y1, float z1, int32_t materialIndex) {
        const float lo[3] = {x0, y0, z0};
        const float hi[3] = {x1, y1, z1};
        addBox(mesh, lo, hi, materialIndex);
    }
    // A rock wall: cliff faces on its sides, and a top of plain rock, a
    // ledge that a body standing on it may step or jump down from (a cliff
    // top holds an enemy where it stands).
    void wall(float x0, float y0, float z0, float x1, float y1, float z1, int32_t side, int32_t top) {
        size_t first = mesh.triangleMaterials.size();
        box(x0, y0, z0, x1, y1, z1, side);
        mesh.triangleMaterials[first] = mesh.triangleMaterials[first + 1] = top;   // addBox lays the top first
    }
    // A marker: a standing triangle whose lowest corner is at (x, y, z),
    // its other two `height` above and `width` apart.
    void marker(float x, float y, float z, float width, float height, int32_t materialIndex) {
        int32_t base = (int32_t)(mesh.positions.size() / 3);
        mesh.positions.insert(mesh.positions.end(),
                              {x, y, z, x - width / 2, y + height, z, x + width / 2, y + height, z});
        mesh.texCoords.insert(mesh.texCoords.end(), {0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f});
        int32_t normal = (int32_t)(mesh.normals.size() / 3);
        mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, -1.0f});
        mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
        mesh.triangleNormals.insert(mesh.triangleNormals.end(), {normal, normal, normal});
        mesh.triangleFaces.push_back(mesh.faceCount++);
        mesh.triangleMaterials.push_back(materialIndex);
    }
    bool write(const fs::path& path) {
        scene.meshes = {mesh};
        std::string text = xfileWriteText(scene);
        return writeBytes(path, text.data(), text.size());
    }
};

// The follow camera looks down on the party from 14 units behind and 21
// above its look-at point (about 1.2 over the floor), so the line from the
// eye to an adventurer's head (3 up) clears anything 4 high once it is a
// unit away: the rock walls (and whatever stands between the party and
// the camera) keep to 4 units (20 in model units), and no roof lies
// between the eye and the floor, whichever way the camera faces.
constexpr float CAVE_WALL_HEIGHT = 20.0f;

// The cell's floor and, unless open, rock walls on the sides not listed.
void caveCell(Model& m, const char* open) {
    int32_t rock = m.material("iwa", 0.8f, 0.8f, 0.85f, "cave_floor.bmp");
    m.floor(-HALF, -HALF, HALF, HALF, 0.0f, rock);
    int32_t wall = m.material("gake", 0.7f, 0.7f, 0.75f, "cave_wall.bmp");
    int32_t top = m.material("iwa_ue", 0.7f, 0.7f, 0.75f, "cave_top.bmp");
    const float t = 10.0f, h = CAVE_WALL_HEIGHT;
    if (!strchr(open, 'n')) m.wall(-HALF, 0, HALF - t, HALF, h, HALF, wall, top);
    if (!strchr(open, 's')) m.wall(-HALF, 0, -HALF, HALF, h, -HALF + t, wall, top);
    if (!strchr(open, 'e')) m.wall(HALF - t, 0, -HALF, HALF, h, HALF, wall, top);
    if (!strchr(open, 'w')) m.wall(-HALF, 0, -HALF, -HALF + t, h, HALF, wall, top);
    // A post in each corner between two open sides. The floor's collision
    // tests only the block of the cell a point lies in, so the end of a
    // neighbour's wall, which lies on the seam, is not seen from this cell:
    // without the post a body walking along the seam slips into that wall
    // and out of its far side, into a cell with no floor.
    for (const char* corner : {"ne", "nw", "se", "sw"}) {
        if (!strchr(open, corner[0]) || !strchr(open, corner[1])) continue;
        float z0 = corner[0] == 'n' ? HALF - t : -HALF, x0 = corner[1] == 'e' ? HALF - t : -HALF;
        m.wall(x0, 0, z0, x0 + t, h, z0 + t, wall, top);
    }
}

// A closed room of rock from (x0, z0) to (x1, z1) in model units, its walls
// as high as the cave's.
void closedRoom(Model& m, float x0, float z0, float x1, float z1, int32_t floorMaterial) {
    m.floor(x0, z0, x1, z1, 0.0f, floorMaterial);
    int32_t wall = m.material("gake", 0.7f, 0.7f, 0.75f, "cave_wall.bmp");
    int32_t top = m.material("iwa_ue", 0.7f, 0.7f, 0.75f, "cave_top.bmp");
    const float t = 10.0f, h = CAVE_WALL_HEIGHT;
    m.wall(x0, 0, z1 - t, x1, h, z1, wall, top);
    m.wall(x0, 0, z0, x1, h, z0 + t, wall, top);
    m.wall(x1 - t, 0, z0, x1, h, z1, wall, top);
    m.wall(x0, 0, z0, x0 + t, h, z1, wall, top);
}

// The fixed floors' own blocks. A floor laid out as one block in world
// space is not folded into its 40-unit cell, so its block may reach past it;
// the block's origin is the arena centre (-40, 0, -40), and a world offset
// (dx, dz) from it is model (-5 dx, 5 dz).
//   - "arena_hall.x": the hall of the floors laid out as one block 0, 60
//     wide and 70 deep: the line-ups stand up to 19 behind the centre, and
//     the arm golem's floor walks the party on to 33 behind it;
//   - "arena_garden.x": the dungeon-2 boss's garden, a lawn 40 wide running
//     from 25 behind the centre to 125 before it: the party lines up at 14
//     to 17 behind it and the three rooms of falling blocks follow each
//     other toward +z, the return gate at 105;
//   - "arena_block.x": one falling block of the garden, 3.8 wide and high,
//     standing on its base;
//   - "arena_pillar1.x" to "arena_pillar5.x": the arm golem's five pillars,
//     each a block of its own about the centre;
//   - "tower_gate_a.x", "tower_gate_b.x", "tower_gate_frame.x": the tower's
//     gate, 15 before the centre: the half that slides toward +x, the half
//     that slides toward -x, and the posts and lintel they part between.
bool writeArenaBlocks(const fs::path& game) {
    bool ok = true;
    {
        Model m;
        closedRoom(m, -150, -200, 150, 150, m.material("iwa", 0.8f, 0.8f, 0.85f, "cave_floor.bmp"));
        ok = m.write(game / "xfile/cave/arena_hall.x") && ok;
    }
    {
        Model m;
        closedRoom(m, -100, -125, 100, 625, m.material("shiba", 0.6f, 0.9f, 0.5f, "garden_lawn.bmp"));
        for (float z : {0.0f, 250.0f, 500.0f})
            for (float x : {-85.0f, 85.0f}) m.marker(x, 0, z, 12, 8, m.material("kusa01", 0.3f, 0.7f, 0.3f, "", 0.0f));
        ok = m.write(game / "xfile/cave/arena_garden.x") && ok;
    }
    {
        Model m;
        m.box(-9.5f, 0, -9.5f, 9.5f, 19.0f, 9.5f, m.material("iwa", 0.8f, 0.75f, 0.6f, "garden_block.bmp"));
        ok = m.write(game / "xfile/cave/arena_block.x") && ok;
    }
    const float PILLARS[5][2] = {{-90, -90}, {90, -90}, {-90, 90}, {90, 90}, {0, 120}};
    for (int32_t i = 0; i < 5; ++i) {
        Model m;
        float x = PILLARS[i][0], z = PILLARS[i][1];
        m.box(x - 8, 0, z - 8, x + 8, CAVE_WALL_HEIGHT, z + 8, m.material("gake", 0.7f, 0.7f, 0.75f, "cave_wall.bmp"));
        char name[64];
        snprintf(name, sizeof name, "xfile/cave/arena_pillar%d.x", (int)i + 1);
        ok = m.write(game / name) && ok;
    }
    const float GATE_Z = 75.0f, GATE_T = 5.0f;
    {
        Model m;   // model -x is world +x
        m.box(-20, 0, GATE_Z - GATE_T, 0, CAVE_WALL_HEIGHT, GATE_Z + GATE_T, m.material("gake", 0.6f, 0.55f, 0.5f, "cave_wall.bmp"));
        ok = m.write(game / "xfile/cave/tower_gate_a.x") && ok;
    }
    {
        Model m;
        m.box(0, 0, GATE_Z - GATE_T, 20, CAVE_WALL_HEIGHT, GATE_Z + GATE_T, m.material("gake", 0.6f, 0.55f, 0.5f, "cave_wall.bmp"));
        ok = m.write(game / "xfile/cave/tower_gate_b.x") && ok;
    }
    {
        Model m;
        int32_t stone = m.material("gake", 0.7f, 0.7f, 0.75f, "cave_wall.bmp");
        // As high as the walls, so the follow camera sees over it.
        for (float x : {-40.0f, 20.0f}) m.box(x, 0, GATE_Z - 8, x + 20, CAVE_WALL_HEIGHT, GATE_Z + 8, stone);
        ok = m.write(game / "xfile/cave/tower_gate_frame.x") && ok;
    }
    return ok;
}

bool writeCaveBlocks(const fs::path& game) {
    bool ok = true;
    for (int32_t n = 0; n < 13; ++n) {
        Model m;
        switch (n) {
        case 0: caveCell(m, "nsew"); break;   // an open room (a cross)
        case 1: caveCell(m, "nsew"); break;   // the second set's cross
        case 2: caveCell(m, "ew"); break;     // a corridor (a straight)
        case 3:                               // a pool (a T)
            caveCell(m, "new");
            m.floor(-50, -50, 50, 50, 10.0f, m.material("mizu", 0.4f, 0.6f, 1.0f, "water_cave.bmp", 0.6f));
            break;
        case 4:                               // trees (a corner)
            caveCell(m, "ne");
            // A marker 12 wide and high places its tree at the model's own
            // size (the floor scales a tree by 5/12 of its marker's measures).
            m.marker(-40, 0, -40, 12, 12, m.material("tree01", 0.2f, 0.6f, 0.2f, "", 0.0f));
            m.marker(50, 0, 30, 12, 12, m.material("tree02", 0.2f, 0.5f, 0.2f, "", 0.0f));
            break;
        case 5:                               // grass (the second set's corner)
            caveCell(m, "ne");
            m.marker(20, 0, -60, 12, 8, m.material("kusa01", 0.3f, 0.7f, 0.3f, "", 0.0f));
            m.marker(-60, 0, 50, 12, 10, m.material("kusa02", 0.3f, 0.7f, 0.3f, "", 0.0f));
            break;
        case 6:                               // candle stands at the corners (the second set's straight)
            // Not torches: a torch marker opens a magic circle to the next
            // floor, and a corridor is no floor's way on.
            caveCell(m, "ew");
            for (float x : {-80.0f, 80.0f}) m.marker(x, 0, -80, 4, 12, m.material("shokudai", 1.0f, 0.6f, 0.2f, "", 0.0f));
            break;
        case 7: {                             // a raised step (the second set's T)
            caveCell(m, "new");
            // Against the closed side: the room's centre stays open, as a floor
            // may set the party down there and the enemies' placement casts its
            // tries out from there. Rock faces and a dark top like the walls',
            // so it reads as rock, not as floor one could walk onto; both
            // names are plain solid rock to the collision.
            int32_t face = m.material("iwa_dan", 0.7f, 0.7f, 0.75f, "cave_wall.bmp");
            int32_t top = m.material("iwa_ue", 0.7f, 0.7f, 0.75f, "cave_top.bmp");
            m.wall(-40, 0, -90, 40, 15, -30, face, top);
            break;
        }
        case 8:                               // snow (a dead end)
            caveCell(m, "e");
            m.floor(-80, -80, 80, 80, 1.0f, m.material("yuki_", 1.0f, 1.0f, 1.0f, "yuki_cave.bmp"));
            break;
        case 9:                               // the boss floors' room (a floor of one cell)
            // Spikes in its four corners only: the party lines up, the bosses
            // land and the gates open in the middle and along the sides.
            caveCell(m, "");
            for (float x : {-88.0f, 60.0f})
                for (float z : {-88.0f, 60.0f})
                    m.floor(x, z, x + 28.0f, z + 28.0f, 1.0f, m.material("dame", 0.9f, 0.3f, 0.3f, "dame_spike.bmp"));
            break;
        case 10:                              // invisible walls (the second set's dead end)
            caveCell(m, "e");
            m.box(-HALF, 0, -HALF, HALF, 80, -HALF + 2, m.material("toumei", 1, 1, 1, "", 0.0f));
            break;
        case 11:                              // a cell without a room: light shafts under a roof nothing hits,
            // the roof level with the walls' tops, so the camera, which
            // stands over this cell whenever the party walks along the
            // wall toward it, looks down on rock rather than into it.
            caveCell(m, "ew");
            m.floor(-60, -60, 60, 60, 2.0f, m.material("hikari", 1.0f, 1.0f, 0.8f, "hikari_cave.bmp", 0.5f));
            m.floor(-HALF, -HALF, HALF, HALF, CAVE_WALL_HEIGHT, m.material("nohit_roof", 0.5f, 0.5f, 0.55f, "cave_wall.bmp"));
            break;
        case 12:                              // treasure markers that place nothing (a fixed floor)
            caveCell(m, "");
            m.marker(0, 0, 60, 10, 10, m.material("takara", 1.0f, 0.8f, 0.2f, "", 0.0f));
            m.marker(-60, 0, 0, 10, 10, m.material("taru", 0.6f, 0.4f, 0.2f, "", 0.0f));
            m.marker(60, 0, 0, 10, 20, m.material("shokudai", 0.9f, 0.9f, 0.6f, "", 0.0f));
            m.marker(0, 0, -60, 10, 20, m.material("crystal", 0.6f, 0.8f, 1.0f, "", 0.0f));
            break;
        }
        char name[64];
        snprintf(name, sizeof name, "xfile/cave/cave_block%02d.x", n);
        ok = m.write(game / name) && ok;
    }
    ok = writeArenaBlocks(game) && ok;
    Model background;
    // Inside the far plane of the wide passes (x 2.8) and seen from within.
    background.box(-450, -100, -450, 450, 400, 450, background.material("nohit_bg", 0.1f, 0.1f, 0.15f, "w_cave_bg.bmp"));
    return background.write(game / "xfile/cave/cave_bg.x") && ok;
}

// The crystal of the deepest floors' arena (block 6 of "1-13", beside the
// hall and the five pillars of the arena blocks): drawn at half size and
// sunk 5 units by the final floor.
bool writeFinalCrystal(const fs::path& game) {
    Model crystal;
    // A map pass draws a material by its texture: one without a texture is
    // never drawn (the markers rely on it), so the crystal has its own.
    int32_t glass = crystal.material("crystal_block", 0.6f, 0.85f, 1.0f, "final_crystal.bmp", 0.8f);
    crystal.box(-10.0f, 0.0f, -10.0f, 10.0f, 100.0f, 10.0f, glass);
    crystal.box(-16.0f, 30.0f, -16.0f, 16.0f, 70.0f, 16.0f, glass);
    return crystal.write(game / "xfile/cave/final_crystal.x");
}

// The shop's rooms, one per shop size, in world units (map models are drawn
// at a fifth of their size and mirrored in x). Each room spans the part of
// the shelf grid its size uses (cell x covers world x 2x - 10 .. 2x - 8, row
// z covers 2z - 8 .. 2z - 6), so the camera's box for that size keeps the
// heroine in view; the front, where the door is and the camera stands, has
// only a low sill with a gap at the door.
struct WorldRect {
    float x0, z0, x1, z1;
};
struct ShopRoom {
    const char* file;
    WorldRect inside;
    WorldRect blocks[2];   // wall blocks standing into the room; empty when x0 == x1
    float doorX;           // the gap's middle in the front sill
    bool doorOnRight;      // the heroine's door: on the right wall, else on the back wall
};
constexpr float WALL = 1.0f;          // wall thickness, world units
constexpr float WALL_HEIGHT = 6.0f;   // low enough for the camera above the front to see over
constexpr float SILL_HEIGHT = 1.5f;
constexpr float PARTITION_HEIGHT = 2.5f;   // the blocks inside, low enough to see the heroine behind them
constexpr float DOOR_HALF = 2.0f;
constexpr float DOOR_HEIGHT = 3.6f;
const ShopRoom SHOP_ROOMS[] = {
    {"xfile/shop/shop_room0.x", {-10, -8, 4, 10}, {{-10, 4, -2, 10}, {}}, -0.3f, true},
    {"xfile/shop/shop_room1.x", {-10, -8, 8, 10}, {{-10, 4, -2, 10}, {}}, -0.3f, false},
    {"xfile/shop/shop_room2.x", {-10, -8, 20, 10}, {{-10, 4, -2, 10}, {16, 4, 20, 10}}, -0.25f, false},
    {"xfile/shop/shop_room3.x", {-10, -8, 20, 18}, {{0, 12, 9.5f, 18}, {16, 12, 20, 18}}, 10.7f, false},
};

void worldBox(Model& m, float x0, float z0, float x1, float z1, float height, int32_t material) {
    m.box(-5.0f * x1, 0.0f, 5.0f * z0, -5.0f * x0, 5.0f * height, 5.0f * z1, material);
}

Model shopRoom(const ShopRoom& r) {
    Model room;
    const WorldRect& in = r.inside;
    room.floor(-5.0f * in.x1, 5.0f * in.z0, -5.0f * in.x0, 5.0f * in.z1, 0.0f,
               room.material("floor", 1, 1, 1, "yuka_ita2.bmp"));
    int32_t wall = room.material("wall", 1, 1, 1, "kabe_sikkui.bmp");
    worldBox(room, in.x0 - WALL, in.z0 - WALL, in.x1 + WALL, in.z0, WALL_HEIGHT, wall);   // back
    worldBox(room, in.x0 - WALL, in.z0, in.x0, in.z1, WALL_HEIGHT, wall);                 // left
    worldBox(room, in.x1, in.z0, in.x1 + WALL, in.z1, WALL_HEIGHT, wall);                 // right
    for (const WorldRect& b : r.blocks)
        if (b.x1 > b.x0) worldBox(room, b.x0, b.z0, b.x1, b.z1, PARTITION_HEIGHT, wall);
    worldBox(room, in.x0 - WALL, in.z1, r.doorX - DOOR_HALF, in.z1 + WALL, SILL_HEIGHT, wall);
    worldBox(room, r.doorX + DOOR_HALF, in.z1, in.x1 + WALL, in.z1 + WALL, SILL_HEIGHT, wall);
    // The door the heroine leaves by, where the floor's door prompt stands:
    // on the right wall in the smallest shop, on the back wall at x 6 in the
    // others. It lies just inside the wall, framed, and stops nobody.
    int32_t door = room.material("nohit_door", 1, 1, 1, "shop_door.bmp");
    // The frame has a picture of its own: the map passes draw a model
    // texture by texture, so a material without one would never show.
    int32_t frame = room.material("nohit_doorframe", 1, 1, 1, "shop_doorframe.bmp");
    if (r.doorOnRight) {
        worldBox(room, in.x1 - 0.12f, -4.5f, in.x1, -2.3f, DOOR_HEIGHT + 0.3f, frame);
        worldBox(room, in.x1 - 0.2f, -4.3f, in.x1 - 0.12f, -2.5f, DOOR_HEIGHT, door);
    } else {
        worldBox(room, 4.9f, in.z0, 7.1f, in.z0 + 0.12f, DOOR_HEIGHT + 0.3f, frame);
        worldBox(room, 5.1f, in.z0 + 0.12f, 6.9f, in.z0 + 0.2f, DOOR_HEIGHT, door);
    }
    // A basin in the back corner: its water is drawn with the stage's frames.
    worldBox(room, in.x0, in.z0, in.x0 + 4.0f, in.z0 + 2.6f, 0.6f, wall);
    room.floor(-5.0f * (in.x0 + 3.8f), 5.0f * (in.z0 + 0.2f), -5.0f * (in.x0 + 0.2f), 5.0f * (in.z0 + 2.4f), 0.64f,
               room.material("water", 1, 1, 1, "water_shop.bmp", 0.6f));
    // The street: in front of the shop, and behind its back wall, where the
    // customers' door is and the passers-by stroll (z -11 to -15, x -15 to
    // 25); the figure who waits at that door stands on a step 1.2 high.
    int32_t street = room.material("street", 1, 1, 1, "street_stone.bmp");
    room.floor(-1000, 5.0f * (in.z1 + WALL), 1000, 1000, 0.0f, street);
    room.floor(-1000, -1000, 1000, 5.0f * (in.z0 - WALL), 0.0f, street);
    worldBox(room, -4.0f, -10.9f, -1.6f, in.z0 - WALL, 1.2f, wall);
    return room;
}

bool writeShop(const fs::path& game) {
    bool ok = true;
    for (const ShopRoom& r : SHOP_ROOMS) ok = shopRoom(r).write(game / r.file) && ok;
    // The rug lies apart: its model follows the player's rug choice.
    Model rug;
    rug.floor(-15, -10, 15, 10, 0.2f, rug.material("rug", 1, 1, 1, "shop_jutan01.tga"));
    // Inside the far plane of the wide passes (x 2.8) and seen from within.
    Model sky;
    sky.box(-450, -40, -450, 450, 400, 450, sky.material("nohit_sky", 0.6f, 0.8f, 1.0f, "w_sky_day.bmp"));
    // The counter tables of the first style: the square one on 2 x 2 cells
    // and the long one on four cells along x (writeTables has the others).
    Model table;
    table.box(-9.5f, 0, -9.5f, 9.5f, 8, 9.5f, table.material("table", 1, 1, 1, "table_wood.bmp"));
    Model longTable;
    longTable.box(-19.5f, 0, -4.5f, 19.5f, 8, 4.5f, longTable.material("table", 1, 1, 1, "table_wood.bmp"));
    return ok && rug.write(game / "xfile/shop/shop_rug.x") &&
           sky.write(game / "xfile/shop/shop_sky.x") && table.write(game / "xfile/table/shop_table01.x") &&
           longTable.write(game / "xfile/table/shop_table02.x");
}

// The other seven counter table styles, each a square table on 2 x 2 cells
// and a long one on four cells along x, of its own height and wood; the
// first style is the shop's own (writeShop).
struct TablePair {
    const char* square;
    const char* along;
    const char* texture;
    float height;
};
const TablePair TABLE_PAIRS[] = {
    {"shop_danbo01.x", "shop_danbo02.x", "table_danbo.bmp", 7},
    {"shop_desk01.x", "shop_desk02.x", "table_desk.bmp", 8.5f},
    {"shop_tarudesk01.x", "shop_tarudesk02.x", "table_taru.bmp", 9},
    {"shop_shokutaku01.x", "shop_shokutaku02.x", "table_shokutaku.bmp", 7.5f},
    {"shop_kyoudan01.x", "shop_kyoudan02.x", "table_kyoudan.bmp", 10},
    {"shop_jya01.x", "shop_jya02.x", "table_jya.bmp", 8},
    {"shop_jwel01.x", "shop_jwel02.x", "table_jwel.bmp", 9},
};

bool writeTables(const fs::path& game) {
    bool ok = true;
    for (const TablePair& t : TABLE_PAIRS) {
        Model square;
        square.box(-9.5f, 0, -9.5f, 9.5f, t.height, 9.5f, square.material("table", 1, 1, 1, t.texture));
        Model along;
        along.box(-19.5f, 0, -4.5f, 19.5f, t.height, 4.5f, along.material("table", 1, 1, 1, t.texture));
        ok = square.write(game / "xfile/table" / t.square) && along.write(game / "xfile/table" / t.along) && ok;
    }
    return ok;
}

// The shop's furniture on the 2-unit cell grid (10 model units a cell): the
// tables' collision shapes (stage maps 3 and 4: a 2 x 2 table and a table of
// four along x) and the three vending machines (stage maps 5 to 10, one pair of the same model per
// machine), all flat-coloured.
bool writeShopFurniture(const fs::path& game) {
    Model square;
    square.box(-10, 0, -10, 10, 8, 10, square.material("table_hit", 0.55f, 0.36f, 0.2f));
    Model longTable;
    longTable.box(-20, 0, -5, 20, 8, 5, longTable.material("table_hit", 0.55f, 0.36f, 0.2f));
    bool ok = square.write(game / "xfile/shop/shop_tablehit01.x") && longTable.write(game / "xfile/shop/shop_tablehit02.x");
    struct Vender {
        const char* file;
        float r, g, b;
    };
    const Vender VENDERS[] = {
        {"xfile/shop/shop_vender01.x", 0.85f, 0.2f, 0.2f},
        {"xfile/shop/shop_vender02.x", 0.2f, 0.4f, 0.85f},
        {"xfile/shop/shop_vender03.x", 0.85f, 0.7f, 0.2f},
    };
    for (const Vender& v : VENDERS) {
        Model m;
        m.box(-8, 0, -8, 8, 36, 8, m.material("vender", v.r, v.g, v.b));
        m.box(-6, 20, -8.5f, 6, 32, -8, m.material("vender_front", 0.9f, 0.9f, 0.95f));
        ok = m.write(game / v.file) && ok;
    }
    return ok;
}

// Grass: a tuft of thin blades within the reach a blow cuts it in (a unit
// each way at its marker's size, five model units). A solid green block
// three times as wide read as a block in the way, and hid the party behind
// it from the camera.
void addTuft(Model& m, float halfX, float halfZ, float height, int32_t material) {
    constexpr int32_t BLADES = 24;
    constexpr float GOLDEN_ANGLE = 2.39996f, HALF_BLADE = 0.8f;
    for (int32_t i = 0; i < BLADES; ++i) {
        float out = std::sqrt(((float)i + 0.5f) / (float)BLADES);
        float turn = GOLDEN_ANGLE * (float)i;
        float x = halfX * out * std::cos(turn), z = halfZ * out * std::sin(turn);
        float h = height * (1.0f - 0.45f * out) * (i % 3 == 0 ? 0.8f : 1.0f);
        m.box(x - HALF_BLADE, 0, z - HALF_BLADE, x + HALF_BLADE, h, z + HALF_BLADE, material);
    }
}

// A tree 20 high: a trunk of the given half width and three tiers of crown
// from the given half width narrowing to the top, each tier two crossed
// boxes so its outline is rounded, the top in a lighter green: from the
// camera above it reads as a tree's crown and not as a block.
void addTree(Model& m, float trunkHalf, float crownHalf, int32_t bark) {
    m.box(-trunkHalf, 0, -trunkHalf, trunkHalf, 8, trunkHalf, bark);
    int32_t shade = m.material("leaf", 1, 1, 1, "mori_leaf_dark.bmp");
    int32_t light = m.material("leaf_top", 1, 1, 1, "mori_leaf.bmp");
    constexpr int32_t TIER_COUNT = 3;
    constexpr float TIERS[TIER_COUNT][3] = {{1.0f, 5, 11}, {0.66f, 11, 16}, {0.33f, 16, 20}};   // width, bottom, top
    constexpr float NARROW = 0.6f;   // the crossed boxes' short side, of the long
    for (int32_t i = 0; i < TIER_COUNT; ++i) {
        float half = crownHalf * TIERS[i][0], narrow = half * NARROW;
        int32_t leaf = i == TIER_COUNT - 1 ? light : shade;
        m.box(-half, TIERS[i][1], -narrow, half, TIERS[i][2], narrow, leaf);
        m.box(-narrow, TIERS[i][1], -half, narrow, TIERS[i][2], half, leaf);
    }
}

// The props of the field: plain blocks in the sizes the drawing scales them by.
bool writeProps(const fs::path& game) {
    Model tree1, tree2, grass1, grass2, ice, rock, tuna, arrow, ring;
    // Trees 4 units high at their markers' size: low enough for the camera
    // to see the party past them (see CAVE_WALL_HEIGHT). The crown stays
    // within the reach that stops the party at the tree (or takes a blow):
    // one wider read as a green block the leader walked into and vanished in.
    addTree(tree1, 2.5f, 12.0f, tree1.material("trunk", 1, 1, 1, "mori_bark.bmp"));
    addTree(tree2, 2.0f, 8.0f, tree2.material("trunk", 1, 1, 1, "mori_bark.bmp"));
    addTuft(grass1, 3.8f, 3.8f, 12, grass1.material("kusa", 1, 1, 1, "mori_kusa.bmp"));
    addTuft(grass2, 3.0f, 3.8f, 15, grass2.material("kusa", 1, 1, 1, "mori_kusa.bmp"));
    ice.box(-20, 0, -20, 20, 60, 20, ice.material("ice", 1, 1, 1, "etc_ice.bmp", 0.8f));
    // The stones are lit additively (their picture plus the lit material):
    // a dark material, so they read as their rock picture and not as white.
    rock.box(-12, -12, -12, 12, 12, 12, rock.material("rock", 0.1f, 0.09f, 0.08f, "etc_rock.bmp"));
    tuna.box(-40, -10, -10, 40, 10, 10, tuna.material("tuna", 1, 1, 1, "maguro.bmp"));
    arrow.box(-2, -2, -60, 2, 2, 60, arrow.material("arrow", 1, 1, 1, "vector.bmp"));
    ring.box(-6, -6, -1, 6, 6, 1, ring.material("ring", 1, 1, 1, "vector.bmp"));
    return tree1.write(game / FIELD_MESH_FILES[FIELD_MESH_TREE_A]) &&
           tree2.write(game / FIELD_MESH_FILES[FIELD_MESH_TREE_B]) &&
           grass1.write(game / FIELD_MESH_FILES[FIELD_MESH_GRASS_A]) &&
           grass2.write(game / FIELD_MESH_FILES[FIELD_MESH_GRASS_B]) &&
           ice.write(game / PROP_MESH_FILES[PROP_ICE]) && rock.write(game / PROP_MESH_FILES[PROP_ROCK]) &&
           tuna.write(game / PROP_MESH_FILES[PROP_TUNA]) && arrow.write(game / PROP_MESH_FILES[PROP_ARROW]) &&
           ring.write(game / PROP_MESH_FILES[PROP_RING]);
}

bool writeText(const fs::path& path, const std::string& text) { return writeBytes(path, text.data(), text.size()); }

bool writeGolemModels(const fs::path& game) {
    bool ok = true;
    for (const golem_shapes::GolemModelFile& m : golem_shapes::golemModelFiles())
        ok = writeText(game / m.path, xfileWriteText(m.scene)) && ok;
    return ok;
}

bool writeSkinnedModels(const fs::path& game) {
    bool ok = true;
    for (const MouseModel& mouse : MOUSE_MODELS) ok = writeText(game / mouse.file, xfileWriteText(mouseScene(mouse))) && ok;
    return writeText(game / CHEST_MODEL_FILE, xfileWriteText(chestScene())) &&
           writeText(game / DOOR_MODEL_FILE, xfileWriteText(doorScene())) &&
           writeText(game / "xfile2/kani/kani01.x", xfileWriteText(crabScene())) && writeGolemModels(game) && ok;
}

// The arena's model bosses (tools/sea_boss_shapes.h): the jellyfish and its
// red twin, the black crab (the crab in its own folder and colours), the
// caterpillar and the devil hand.
bool writeSeaBossModels(const fs::path& game) {
    return writeText(game / "xfile2/kurage/kurage_01.x", xfileWriteText(jellyfishScene("kurage_01.bmp"))) &&
           writeText(game / "xfile2/d_kurage/kurage_01.x", xfileWriteText(jellyfishScene("kurage_01.bmp"))) &&
           writeText(game / "xfile2/d_kani/kani01.x", xfileWriteText(crabScene())) &&
           writeText(game / "xfile2/boss_omu/omu_boss_01.x", xfileWriteText(caterpillarScene())) &&
           writeText(game / "xfile2/maou/maou_02.X", xfileWriteText(devilHandScene()));
}

// The shop's decorations, drawn over the room's own wall, floor and rug:
// every choice, as the decorating screen previews them all, each in the
// colours its item's name gives (plaster, boards, stars, sea, ...).
struct Colours {
    uint32_t a, b;
    int32_t tile;
};
constexpr Colours WALL_COLOURS[SHOP_WALL_COUNT] = {
    {0xFFE8DCC8, 0xFFD8CCB4, 16}, {0xFFB08458, 0xFF9A7048, 8},  {0xFF2A3A6A, 0xFF3C4C80, 8},
    {0xFF58A8C8, 0xFF4898B8, 16}, {0xFFA8A098, 0xFF989088, 8},  {0xFFA85038, 0xFF903C28, 8},
    {0xFF8A8A88, 0xFF7A7A78, 16}, {0xFF60C060, 0xFF4080E0, 4},  {0xFF6A8A40, 0xFF587434, 8},
    {0xFFC8B088, 0xFFB09870, 16}, {0xFFF0C8D8, 0xFFC8E0F0, 16}, {0xFFE8E8E0, 0xFF404048, 8},
    {0xFFC83028, 0xFFE8B040, 8},  {0xFFF0F0F0, 0xFFD03030, 16}, {0xFFF0F0F0, 0xFF303030, 8},
};
constexpr Colours FLOOR_COLOURS[SHOP_FLOOR_COUNT] = {
    {0xFFA87448, 0xFF90603A, 8},  {0xFFE8E8EC, 0xFFD0D0D8, 16}, {0xFF908C84, 0xFF7C7870, 8},
    {0xFFA04830, 0xFF8A3C28, 8},  {0xFFC0A880, 0xFFA89068, 16}, {0xFFC8C088, 0xFFB0A870, 16},
    {0xFF7A3A28, 0xFF6A3020, 8},  {0xFF88C0E8, 0xFFA8D8F0, 16}, {0xFF4C7A38, 0xFF3E6A2E, 8},
    {0xFF8A6A48, 0xFF7A5C3E, 16}, {0xFFB89868, 0xFFA88858, 8},  {0xFF505860, 0xFF444C54, 16},
    {0xFFF0D0E0, 0xFFD0E8F0, 16}, {0xFFF0F0F0, 0xFF303030, 8},  {0xFF6A8A40, 0xFF587434, 8},
};
// The first rug is the TGA writeTextures draws.
constexpr Colours RUG_COLOURS[SHOP_RUG_COUNT] = {
    {0, 0, 0},                   {0xFF3050A0, 0xFF4060B0, 8}, {0xFFE0A030, 0xFF302010, 8},
    {0xFF3090C0, 0xFF50B0D0, 8}, {0xFFF0F0F0, 0xFFC03030, 8}, {0xFFE040A0, 0xFFF0E040, 8},
    {0xFFF0A0C0, 0xFFFFFFFF, 8}, {0xFF6A8A40, 0xFF587434, 8},
};

// One kind's pictures, from choice `first` on.
bool writeDecorationKind(const fs::path& folder, const char* const* files, const Colours* colours, int32_t first,
                         int32_t count) {
    bool ok = true;
    for (int32_t i = first; i < count; ++i)
        ok = writeBmp(folder / files[i], pattern(colours[i].a, colours[i].b, colours[i].tile)) && ok;
    return ok;
}

bool writeDecorations(const fs::path& data) {
    bool ok = writeDecorationKind(data / SHOP_WALL_FOLDER, SHOP_WALL_FILES, WALL_COLOURS, 0, SHOP_WALL_COUNT);
    ok = writeDecorationKind(data / SHOP_FLOOR_FOLDER, SHOP_FLOOR_FILES, FLOOR_COLOURS, 0, SHOP_FLOOR_COUNT) && ok;
    return writeDecorationKind(data / SHOP_RUG_FOLDER, SHOP_RUG_FILES, RUG_COLOURS, 1, SHOP_RUG_COUNT) && ok;
}

// The textures, below the models' folders in the packed data.
bool writeTextures(const fs::path& data) {
    struct Picture {
        const char* path;
        uint32_t a, b;
        int32_t tile;
    };
    const Picture pictures[] = {
        {"xfile/shop/yuka_ita2.bmp", 0xFFB08050, 0xFF9A6A40, 8},
        {"xfile/shop/kabe_sikkui.bmp", 0xFFEDE6D8, 0xFFE2DACB, 16},
        {"xfile/shop/street_stone.bmp", 0xFF8C8C88, 0xFF7A7A76, 16},
        {"xfile/shop/w_sky_day.bmp", 0xFF8CC4F0, 0xFF9CCCF4, 32},
        {"xfile/table/table_wood.bmp", 0xFF8A5A30, 0xFF7A4E28, 4},
        {"xfile/shop/water_shop.bmp", 0xA0307090, 0xA0388AA8, 16},
        {"xfile/shop/shop_door.bmp", 0xFF8A5A30, 0xFF6E4424, 4},
        {"xfile/shop/shop_doorframe.bmp", 0xFF3C2614, 0xFF2E1C0E, 4},
        {"xfile/cave/cave_floor.bmp", 0xFF5A5450, 0xFF4E4844, 16},
        {"xfile/cave/cave_wall.bmp", 0xFF45403C, 0xFF3A3632, 8},
        // The walls' tops, seen from the camera above: near black, so a wall
        // reads as a wall beside the floor's lighter checker.
        {"xfile/cave/cave_top.bmp", 0xFF1C1814, 0xFF24201A, 4},
        {"xfile/cave/water_cave.bmp", 0xFF305080, 0xFF385A8C, 16},
        // Snow in a blue-grey the floor light does not wash out to white,
        // dark enough that the way on's gold ring, which only brightens what
        // lies under it, stands out on it as on the rock.
        {"xfile/cave/yuki_cave.bmp", 0xFF8E9CAE, 0xFF8090A4, 16},
        {"xfile/cave/dame_spike.bmp", 0xFF803030, 0xFF602020, 4},
        {"xfile/cave/hikari_cave.bmp", 0xFFFFF4C0, 0xFFFFE8A0, 32},
        {"xfile/cave/w_cave_bg.bmp", 0xFF101420, 0xFF141824, 32},
        {"xfile/cave/garden_lawn.bmp", 0xFF4C8C38, 0xFF58A040, 16},
        {"xfile/cave/garden_block.bmp", 0xFFB0A080, 0xFF988868, 8},
        {"xfile/cave/final_crystal.bmp", 0xFFB8E4FF, 0xFF78B8F0, 8},
        {"xfile/tree/takarabako.bmp", 0xFFC08A30, 0xFF8A5A20, 16},
        // The gate home: the cyan of its dot on the minimap, so it reads as
        // the way out and not as one more brown crate beside the chest.
        {"xfile/tree/obj_door.bmp", 0xFFA8FFFF, 0xFF78F0FF, 8},
        {"xfile2/kani/kani01.bmp", 0xFFD05030, 0xFFB04028, 8},
        {"xfile2/golem_g/golem_g.bmp", 0xFFB8A888, 0xFF988868, 8},
        {"xfile2/d_golem_g/golem_d.bmp", 0xFF5A5068, 0xFF443C50, 8},
        {"xfile2/crystal_gorem/cyg.bmp", 0xFFA8D0F8, 0xFF80B0F0, 16},
        {"xfile/table/table_danbo.bmp", 0xFFC8A070, 0xFFB89060, 8},
        {"xfile/table/table_desk.bmp", 0xFF6A4A30, 0xFF5E4028, 8},
        {"xfile/table/table_taru.bmp", 0xFF9A6A38, 0xFF7A5228, 4},
        {"xfile/table/table_shokutaku.bmp", 0xFFF0E8D8, 0xFFD8C8B0, 16},
        {"xfile/table/table_kyoudan.bmp", 0xFF5A3A28, 0xFF4A3020, 8},
        {"xfile/table/table_jya.bmp", 0xFF6A8A40, 0xFF587434, 4},
        {"xfile/table/table_jwel.bmp", 0xFF4A2A60, 0xFF5A3A78, 8},
        {"xfile/mori_dun/mori_bark.bmp", 0xFF6A4A2A, 0xFF5A3E22, 4},
        {"xfile/mori_dun/mori_leaf.bmp", 0xFF5AAA48, 0xFF4C9A3C, 8},
        {"xfile/mori_dun/mori_leaf_dark.bmp", 0xFF2A5E2A, 0xFF224E22, 8},
        {"xfile/mori_dun/mori_kusa.bmp", 0xFF58A040, 0xFF4C8C38, 4},
        {"xfile/etc/etc_ice.bmp", 0xFFB8E0F8, 0xFFA8D4F0, 16},
        {"xfile/etc/etc_rock.bmp", 0xFF7A7068, 0xFF6A625A, 8},
        {"xfile2/g_lat/maguro.bmp", 0xFF304A78, 0xFFB0B8C8, 8},
        {"xfile2/vector/vector.bmp", 0xFFE8D070, 0xFFD0B050, 4},
        // The arena's model bosses.
        {"xfile2/kurage/kurage_01.bmp", 0xFFB8D8F8, 0xFF98C0F0, 16},
        {"xfile2/d_kurage/kurage_01.bmp", 0xFFF0A0A8, 0xFFE07888, 16},
        {"xfile2/d_kani/kani01.bmp", 0xFF383840, 0xFF28282E, 8},
        {"xfile2/boss_omu/omu_boss.bmp", 0xFF78B040, 0xFF5E9430, 8},
        {"xfile2/maou/maou.bmp", 0xFF6A3A7A, 0xFF54285E, 8},
    };
    bool ok = true;
    for (const Picture& p : pictures) ok = writeBmp(data / p.path, pattern(p.a, p.b, p.tile)) && ok;
    ok = writeDecorations(data) && ok;
    for (const MouseModel& m : MOUSE_MODELS) ok = writeBmp(data / m.texture, pattern(m.coatA, m.coatB, 8)) && ok;
    // The rug is a TGA: its edge fades out, so it is drawn in the alpha pass.
    std::vector<uint32_t> rug = pattern(0xFFB03040, 0xFFC04050, 8);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (x < 4 || y < 4 || x >= 60 || y >= 60) rug[(size_t)y * 64 + x] &= 0x60FFFFFFu;
    ok = writeTga(data / "xfile/jutan/shop_jutan01.tga", rug) && ok;
    // The shop basin's four water frames, the ripple moving along.
    for (int32_t frame = 0; frame < 4; ++frame) {
        char name[64];
        snprintf(name, sizeof name, "xfile/shop/water%02d.bmp", (int)frame);
        ok = writeBmp(data / name, pattern(0xFF3078A0, 0xFF4890B8, 4 + 4 * frame)) && ok;
    }
    // The cave stage's eight water frames ("waterfile:water/cave").
    for (int32_t frame = 0; frame < 8; ++frame) {
        char name[64];
        snprintf(name, sizeof name, "water/cave%02d.bmp", (int)frame);
        ok = writeBmp(data / name, pattern(0xFF204868, 0xFF305A80, 4 + 2 * frame)) && ok;
    }
    return writeTga(data / "xfile/shop/shop_jutan01.tga", rug) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: makemodels DATA_DIR GAME_DIR\n");
        return 2;
    }
    fs::path data = argv[1];
    fs::path game = argv[2];
    bool ok = writeShop(game) && writeShopFurniture(game) && writeCaveBlocks(game) && writeFinalCrystal(game) && writeTables(game) &&
              writeProps(game) && writeSkinnedModels(game) && writeSeaBossModels(game) &&
              writeTextures(data);
    if (!ok) {
        fprintf(stderr, "makemodels: cannot write the models into %s or the textures into %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
