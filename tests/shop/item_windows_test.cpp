// The item windows: thousands notation, the placeholder row of unidentified
// items, row colours, the side panel's price, and the single item row as
// drawn (icon cell, colour operation, vertex colour).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_fixture.h"
#include "engine/scene_pictures.h"
#include "shop/item_icons.h"
#include "shop/item_list.h"
#include "shop/item_windows.h"
#include "shop/window_cells.h"
#include "tests/engine/font_draw_rig.h"

namespace {

// Two categories, each led by an unknown row with price -1; 4109 lies two rows after its
// category's unknown row 4100 and well after the food category's 4000.
const char ITEMS[] =
    ":Food\n"
    "4000 Unknown Food#-1#0#0#0#0#Food###t\n"
    "4001 Bread+bread#10#20#0#0#0#Food Plan###t\n"
    "4002 Royal Tart+royal tarts#900#30#0#0#0#Food Swtt Sobr###t\n"
    ":Medicines\n"
    "4100 Unknown Potion#-1#0#0#0#0####t\n"
    "4101 Tonic+tonics#50#0#0#0#0####t\n"
    "4109 Strength Drop+strength drops#500#0#0#0#0####t\n";

// Loads the small table over the base economy fixture for each test.
class ItemWindowTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        loadItems(ITEMS);
    }
    // The definition row of an item id, found through findItemDef.
    static int32_t rowOf(int32_t id) { return findItemDef(id); }
};

}  // namespace

// A value and the text formatThousands is expected to write for it.
struct ThousandsCase {
    int32_t value;
    const char* want;
};
const ThousandsCase THOUSANDS_CASES[] = {
    {0, "0"},           {999, "999"},           {1000, "1,000"},         {1005, "1,005"},
    {999999, "999,999"}, {1000000, "1,000,000"}, {1234567, "1,234,567"}, {9999999, "9,999,999"},
};

// The output is sized by THOUSANDS_TEXT_SIZE; the longest case, 9,999,999, needs nine characters
// and the terminator.
TEST(ItemWindow, FormatThousandsGroupsByThree) {
    for (const ThousandsCase& c : THOUSANDS_CASES) {
        char out[THOUSANDS_TEXT_SIZE];
        formatThousands(out, sizeof out, c.value);
        EXPECT_STREQ(out, c.want) << c.value;
    }
}

// An unidentified key is shown as the nearest unknown row before it, so the cases check the item's
// own row, the unknown row itself, and a second category.
TEST_F(ItemWindowTest, AnUnidentifiedKeyShowsTheFirstEarlierUnknownRow) {
    struct Case {
        const char* what;
        int32_t key;
        int32_t wantId;
    };
    const Case cases[] = {
        {"identified: its own row", itemKey(4002), 4002},
        {"unidentified: back to the category's unknown row", makeItemKey(4002, ITEM_KEY_UNIDENTIFIED, 0), 4000},
        {"the unknown row itself", makeItemKey(4000, ITEM_KEY_UNIDENTIFIED, 0), 4000},
        {"the nearest unknown row, not the first", makeItemKey(4109, ITEM_KEY_UNIDENTIFIED, 3), 4100},
    };
    for (const Case& c : cases) {
        int32_t row = findItemDisplayRow(c.key);
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(gItemDefinitions[row].id, c.wantId) << c.what;
    }
    // 4050 has no definition and ITEM_KEY_NONE is no item, so both give -1 instead of a row.
    EXPECT_EQ(findItemDisplayRow(itemKey(4050)), -1) << "an id without a row";
    EXPECT_EQ(findItemDisplayRow(ITEM_KEY_NONE), -1);
}

TEST_F(ItemWindowTest, WithoutAnUnknownRowBeforeItRowZeroNamesTheItem) {
    // Reloading replaces the table with one that has no unknown row.
    loadItems(":Food\n4001 Bread+bread#10#20#0#0#0#Food Plan###t\n4002 Royal Tart+royal tarts#900#30#0#0#0#Food###t\n");
    // With no unknown row to fall back to, an unidentified tart is shown as row 0, the bread.
    EXPECT_EQ(findItemDisplayRow(makeItemKey(4002, ITEM_KEY_UNIDENTIFIED, 0)), 0);
}

// A trend, whether the item can be used, and the ARGB colour expected with a grey level of 0x7F.
struct ColourCase {
    int32_t trend;
    bool usable;
    uint32_t want;
};
const ColourCase COLOUR_CASES[] = {
    {1, true, 0xFFFF4D4D},  {1, false, 0xFF7F6464},  {0, true, 0xFF7F7F7F},  {0, false, 0xFF505050},
    {-1, true, 0xFF4D4DFF}, {-1, false, 0xFF64647F}, {-2, true, 0xFF0000FF}, {-2, false, 0xFF00007F},
};

// The third argument is the grey level of the neutral trend, so trend 0 usable gives 0xFF7F7F7F
// here.
TEST(ItemWindow, RowColoursFollowTrendAndUsability) {
    for (const ColourCase& c : COLOUR_CASES)
        EXPECT_EQ(itemRowColour(c.trend, c.usable, 0x7F), c.want) << "trend " << c.trend << " usable " << c.usable;
    // At grey level 0xC0 the neutral row takes that level as its grey, while a row with a trend
    // keeps its fixed colour.
    EXPECT_EQ(itemRowColour(0, true, 0xC0), 0xFFC0C0C0u) << "the neutral grey flashes";
    EXPECT_EQ(itemRowColour(1, true, 0xC0), 0xFFFF4D4Du) << "a trend colour does not";
    // itemEntryColour gives the colour without an alpha byte.
    EXPECT_EQ(itemEntryColour(-2), 0x0000FFu);
    EXPECT_EQ(itemEntryColour(0), 0x7F7F7Fu);
}

// A base price, a share factor, a trend and whether the price is shown in the market.
struct PriceCase {
    const char* what;
    int32_t price;
    float factor;
    int32_t trend;
    bool market;
    int32_t want;
};
// Price times factor, then the market trend, truncated: 1000 x 0.3 = 300 and x 0.8 for a falling
// trend gives 240; x 1.2 for a rising one gives 1200; x 0.7 for a crash gives 700, or 490 at the
// 0.7 share; 999 x 0.5 = 499.5 truncates to 499.
const PriceCase PRICE_CASES[] = {
    {"selling in the market, trend down", 1000, 0.3f, -1, true, 240},
    {"buying in the market, trend up", 1000, 1.0f, 1, true, 1200},
    {"crashed", 1000, 1.0f, -2, true, 700},
    {"crashed at the buying share: what a purchase costs", 1000, 0.7f, -2, true, 490},
    {"outside the market the trend is ignored", 1000, 0.3f, -1, false, 300},
    {"truncated", 999, 0.5f, 0, true, 499},
};

TEST(ItemWindow, SidePanelPriceTakesFactorAndMarketTrend) {
    for (const PriceCase& c : PRICE_CASES)
        EXPECT_EQ(itemPanelPrice(c.price, c.factor, c.trend, c.market), c.want) << c.what;
}

// Icon sheet slot 40 is swapped for a blank 256 by 64 texture and restored at the end, so the
// drawn quads can be matched to it.
TEST_F(ItemWindowTest, AnEntryKeepsItsIconColoursAndAnUnidentifiedOneShowsCellZero) {
    FontDrawRig rig;
    rig.open(true);
    ASSERT_NE(rig.capture, nullptr);
    TextureSlot saved = gItemIconTextures[40];
    GfxTexture* sheet = rig.capture->createTexture(256, 64, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
    gItemIconTextures[40] = TextureSlot{sheet, 256, 64, 0};

    // Alpha 0x80 is passed to a neutral tart, so both the icon and the name are expected as
    // 0x807F7F7F.
    drawItemListEntry(100.0f, 200.0f, itemKey(4002), 0x80);
    ASSERT_GE(rig.capture->quads.size(), 1u);
    const DrawnQuad& icon = rig.capture->quads[0];
    EXPECT_EQ(icon.texture, sheet);
    EXPECT_EQ(icon.colorOp, (uint32_t)GFX_TOP_ADDSIGNED);
    EXPECT_EQ(icon.argb, 0x807F7F7Fu) << "half grey under the alpha";
    // Icon cells are 32 texels wide here: cell 2 ends at 96 and cell 0 ends at 32.
    EXPECT_FLOAT_EQ(icon.uRight * 256.0f, 96.0f) << "cell 2";
    EXPECT_GT(rig.capture->quads.size(), 1u) << "and the name";
    EXPECT_EQ(rig.capture->quads.back().argb, 0x807F7F7Fu) << "the neutral trend's grey under the alpha";
    EXPECT_EQ(rig.capture->quads.back().colorOp, (uint32_t)GFX_TOP_MODULATE) << "text is modulated again";

    rig.capture->quads.clear();
    // An unidentified key draws from cell 0 whatever its own icon is, the top left 32 by 32 cell.
    drawItemListEntry(100.0f, 200.0f, makeItemKey(4002, ITEM_KEY_UNIDENTIFIED, 2), 0xFF);
    ASSERT_GE(rig.capture->quads.size(), 1u);
    EXPECT_FLOAT_EQ(rig.capture->quads[0].uRight * 256.0f, 32.0f) << "cell 0";
    EXPECT_FLOAT_EQ(rig.capture->quads[0].vBottom * 64.0f, 32.0f);

    gItemIconTextures[40] = saved;
    rig.capture->releaseTexture(sheet);
    rig.close();
}

// A market page of two rows: the confirm flash at its height lays the
// highlight over the cursor row with additive blending, and blending is
// back to normal for what follows.
TEST_F(ItemWindowTest, TheConfirmFlashGlowsAdditivelyOverTheCursorRow) {
    // A two-row market page drawn on a blank 1024 by 1024 window sheet, with the cursor on the
    // second row and no info panel.
    FontDrawRig rig;
    rig.open(true);
    ASSERT_NE(rig.capture, nullptr);
    TextureSlot saved = gItemWindowTexture;
    GfxTexture* sheet = rig.capture->createTexture(1024, 1024, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, GFX_POOL_MANAGED);
    gItemWindowTexture = TextureSlot{sheet, 1024, 1024, 0};
    ItemListState& s = gItemList;
    resetItemListState();
    s.type = ITEM_LIST_MARKET;
    s.open = 1;
    s.slide = ITEM_LIST_SLIDE_TICKS;
    s.pageCount = 1;
    s.pageSize[0] = 2;
    s.pageKey[0] = itemKey(4001);
    s.entries[0] = ItemListEntry{itemKey(4001), 100};
    s.entries[1] = ItemListEntry{itemKey(4002), 0};
    s.cursor[0] = 1;
    // A flash of 3 stands for sin(pi / 2); the glow grey is trunc(32 x 1) = 0x20.
    s.flash = 3;   // sin(pi / 2): the glow at its brightest
    s.infoItemKey = ITEM_KEY_NONE;

    drawItemListWindow(0.0f, 0.0f);
    const DrawnQuad* glow = nullptr;
    // The highlight quad is the one whose top-left texture coordinate falls within one texel of
    // the highlight cell's corner; the last match is kept.
    for (const DrawnQuad& q : rig.capture->quads)
        if (q.texture == sheet && q.uLeft * 1024.0f > ITEMWIN_HIGHLIGHT.left &&
            q.uLeft * 1024.0f < ITEMWIN_HIGHLIGHT.left + 1.0f && q.vTop * 1024.0f > ITEMWIN_HIGHLIGHT.top &&
            q.vTop * 1024.0f < ITEMWIN_HIGHLIGHT.top + 1.0f)
            glow = &q;   // the cell's first texel, sampled at its centre
    ASSERT_NE(glow, nullptr) << "the highlight bar is drawn";
    EXPECT_EQ(glow->destBlend, (uint32_t)GFX_BLEND_ONE);
    EXPECT_EQ(glow->argb, 0xFF202020u) << "grey trunc(32 sin(pi / 2))";
    EXPECT_FLOAT_EQ(glow->left, 240.0f + 64.0f);
    // 80 + 34 + 2 places the bar's top on the second row.
    EXPECT_FLOAT_EQ(glow->top, 80.0f + 34.0f + 2.0f) << "over the second row";
    // The last quad drawn uses inverse source alpha again, so the additive blend does not leak
    // into later drawing.
    EXPECT_EQ(rig.capture->quads.back().destBlend, (uint32_t)GFX_BLEND_INVSRCALPHA) << "blending restored";

    resetItemListState();
    gItemWindowTexture = saved;
    rig.capture->releaseTexture(sheet);
    rig.close();
}

// Fills the stack below the caller with a pattern, as an earlier, deeper
// call would leave it.
[[gnu::noinline]] void soilTheStack() {
    // The array is volatile so the writes are kept, and the function is not inlined, so its frame
    // fills the stack the next call reuses.
    volatile uint32_t junk[1024];
    for (volatile uint32_t& word : junk) word = 0x5A5A5A5Au;
}

// The info panel of an ingredient, which has no stats, says "----" on its
// Effect line whatever the stack held before it was drawn: the quads it
// draws with the stack soiled are the quads it draws after a clean call.
TEST_F(ItemWindowTest, AnIngredientsEffectLineDoesNotDependOnTheStack) {
    // A single ingredient row with no stats, so its info panel takes the "----" path on the Effect
    // line.
    loadItems(":Ingredients#Cooking Ingredients\n"
              "3106 Slime Liver+slime livers#700#0#0#0#0#Food Demn###t\n");
    FontDrawRig rig;
    rig.open(true);
    ASSERT_NE(rig.capture, nullptr);
    TextureSlot saved = gDataWindowTexture;
    GfxTexture* sheet = rig.makeSheet(gDataWindowTexture, 512, 512);
    resetItemListState();
    gItemList.infoItemKey = itemKey(3106);
    // infoState 2 is set directly, so no slide-in changes the panel's position between the two
    // draws.
    gItemList.infoState = 2;   // the panel at its fixed place
    drawItemInfoPanel();
    // The quads from a call on a fresh stack are copied before the second draw.
    std::vector<DrawnQuad> clean = rig.capture->quads;
    ASSERT_FALSE(clean.empty());
    rig.capture->quads.clear();
    soilTheStack();
    drawItemInfoPanel();
    // The same count and the same position and texture column for each quad mean the text was
    // identical both times.
    ASSERT_EQ(rig.capture->quads.size(), clean.size()) << "the Effect line drew other text";
    for (size_t i = 0; i < clean.size(); ++i) {
        EXPECT_EQ(rig.capture->quads[i].left, clean[i].left) << i;
        EXPECT_EQ(rig.capture->quads[i].uLeft, clean[i].uLeft) << i;
    }
    resetItemListState();
    gDataWindowTexture = saved;
    rig.capture->releaseTexture(sheet);
    rig.close();
}
