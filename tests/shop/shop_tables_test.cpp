// The shop's tables: customer types and their sub-files, the trading test,
// request rows, trends and news, fusion recipes and tutorial lessons, read
// from small texts; then the shipped sample tables through the packed archive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/archive.h"
#include "platform/log.h"
#include "platform/window.h"
#include "shop/customer_types.h"
#include "shop/fusion_recipes.h"
#include "shop/item_db.h"
#include "shop/request_rows.h"
#include "shop/buysell_table.h"
#include "shop/trend_definitions.h"
#include "shop/tutorial_scripts.h"
#include "tests/temp_folder.h"

namespace {

// Captions and texts the parsers put in message boxes, held as raw bytes so EXPECT_STREQ compares
// them exactly.
const char UNKNOWN_CATEGORY_SJIS[] = "\x91\xae\x90\xab\x95\x73\x96\xbe\x82\xc8\x93\x6f\x98\x5e";   // "属性不明な登録"
const char LINES_FULL_SJIS[] =   // "メッセージ登録数オーバー"
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x93\x6f\x98\x5e\x90\x94\x83\x49\x81\x5b\x83\x6f\x81\x5b";
const char PICTURES_FULL_SJIS[] =   // "グラフィック登録数オーバー"
    "\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x93\x6f\x98\x5e\x90\x94\x83\x49\x81\x5b\x83\x6f\x81\x5b";
const char VOICES_FULL_SJIS[] = "SE\x93\x6f\x98\x5e\x90\x94\x83\x49\x81\x5b\x83\x6f\x81\x5b";   // "SE登録数オーバー"
const char LIKED_FULL_SJIS[] =   // "好き種類登録数オーバー"
    "\x8d\x44\x82\xab\x8e\xed\x97\xde\x93\x6f\x98\x5e\x90\x94\x83\x49\x81\x5b\x83\x6f\x81\x5b";
const char UNKNOWN_INGREDIENT_SJIS[] =   // "gousei.txt に不明なアイテム3"
    "gousei.txt \x82\xc9\x95\x73\x96\xbe\x82\xc8\x83\x41\x83\x43\x83\x65\x83\x80"
    "3";
const char BAD_QUANTITY_SJIS[] =   // "合成素材アイテム数不明"
    "\x8d\x87\x90\xac\x91\x66\x8d\xde\x83\x41\x83\x43\x83\x65\x83\x80\x90\x94\x95\x73\x96\xbe";
const char RECIPES_FULL_SJIS[] =   // "合成アイテム登録オーバー"
    "\x8d\x87\x90\xac\x83\x41\x83\x43\x83\x65\x83\x80\x93\x6f\x98\x5e\x83\x49\x81\x5b\x83\x6f\x81\x5b";

// A few items and categories for the files that name them.
const char ITEMS[] =
    ":Swords#Weapons\n0001 Sword#100#5#0#0#0#Wepn##a2#t\n0002 Iron#20#0#0#0#0#Metl###t\n"
    ":Materials\n3001 Wood#10#0#0#0#0#Plan###t\n3002 Stone#10#0#0#0#0#Plan###t\n"
    ":Food\n4001 Bread#10#20#0#0#0#Food###t\n";

// Each test reads its texts into the global tables with the headless window backend, so message
// boxes are recorded in gHeadlessMessageBoxes and counted rather than shown. SetUp parses the
// small item table the other files name and clears every customer type.
class ShopTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousWindow = gWindow;
        gWindow = &WINDOW_HEADLESS;
        headlessWindowReset();
        parseItemTable(ITEMS, static_cast<int32_t>(strlen(ITEMS)));
        for (CustomerType& t : gCustomerTypes) t = CustomerType{};
    }
    // Empties each table by parsing empty text, so no test sees rows left by another, and puts
    // back the window backend.
    void TearDown() override {
        parseItemTable("", 0);
        for (CustomerType& t : gCustomerTypes) t = CustomerType{};
        parseRequestTable("", 0);
        parseTrendTable("", 0);
        parseFusionRecipes("", 0);
        parseBuySellTable("", 0);
        for (int32_t lesson = 0; lesson < TUTORIAL_LESSON_COUNT; lesson++) parseTutorialScript(lesson, "", 0);
        gWindow = previousWindow;
    }
    // Length of a test text as the int32_t size the parsers take; boxes and box give the recorded
    // message-box total and the i-th box.
    static int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }
    static int32_t boxes() { return gHeadlessMessageBoxes.total; }
    static const RecordedMessageBox& box(int32_t i) { return gHeadlessMessageBoxes.boxes[i]; }

    // The backend in use before SetUp, restored by TearDown.
    const WindowBackend* previousWindow;
};

}  // namespace

TEST_F(ShopTablesTest, CustomerTypeLinesFillTheCurrentType) {
    // Key lines apply to the type last opened by an "NNN:name" line. A key line before any type is
    // dropped, which leaves type 0 absent with name number 0.
    std::string text =
        "NameNumb:99\n"   // before the first type: nothing
        "003:Farmer Hob#Farmers\n"
        "NameNumb:7\nAttr:-2,5\nGold:100-900\nLikeType:Swords\nLikeType:Food and more\n"
        "PrimType:WepnFood,Holy\nActvTime:MoNi\nSp:4\nDp:20\nRise_1:8\nRise_2:3\nFrst:70\nRandomis:5\n"
        "file:data/cust/c03.txt\nHate:everything\n"
        "012:Knight\n";
    parseCustomerTypes(text.data(), len(text));
    const CustomerType& t = gCustomerTypes[3];
    EXPECT_EQ(t.present, 1);
    EXPECT_STREQ(t.name, "Farmer Hob");
    EXPECT_STREQ(t.groupName, "Farmers");
    EXPECT_EQ(t.nameNumber, 7);
    // Attr gives two signed values, Gold the budget range, and Frst and Randomis the first offer
    // and its spread.
    EXPECT_EQ(t.attrA, -2);
    EXPECT_EQ(t.attrB, 5);
    EXPECT_EQ(t.budgetMin, 100);
    EXPECT_EQ(t.budgetMax, 900);
    ASSERT_EQ(t.likedCount, 2);
    EXPECT_EQ(t.likedCategories[0], 0);
    EXPECT_EQ(t.likedCategories[1], 40);   // the value begins with the name
    EXPECT_EQ(t.likedFlags, 0x0001 | 0x2000);   // ',' ends the codes
    // ActvTime MoNi is Mo 1 plus Ni 8, which makes 9.
    EXPECT_EQ(t.activeTimes, 9);
    EXPECT_EQ(t.spValue, 4);
    EXPECT_EQ(t.concession, 20);
    EXPECT_EQ(t.rise1, 8);
    EXPECT_EQ(t.rise2, 3);
    EXPECT_EQ(t.firstOffer, 70);
    EXPECT_EQ(t.firstOfferSpread, 5);
    EXPECT_STREQ(t.subFile, "data/cust/c03.txt");
    // The next type line opens type 12.
    EXPECT_EQ(gCustomerTypes[12].present, 1);
    EXPECT_STREQ(gCustomerTypes[12].name, "Knight");   // without '#' the text is both names
    EXPECT_STREQ(gCustomerTypes[12].groupName, "Knight");
    EXPECT_EQ(gCustomerTypes[0].present, 0);
    EXPECT_EQ(gCustomerTypes[0].nameNumber, 0);
    EXPECT_EQ(boxes(), 0);
}

// Each two-letter code adds its bit: Mo 1, No 2, Ev 4, Ni 8. An unknown code adds nothing but
// keeps its place (XxNo gives 2). Only four codes are read (NoNoNoNoMo stops before Mo), and a
// repeated code adds nothing more, so that case gives 2.
TEST_F(ShopTablesTest, ActiveTimeCodes) {
    struct Case { const char* codes; int32_t times; };
    const Case CASES[] = {{"MoNi", 9}, {"MoNoEvNi", 15}, {"Ev", 4}, {"XxNo", 2}, {"NoNoNoNoMo", 2}, {"", 0}};
    for (const Case& c : CASES) {
        // Each case reparses type 1 from a fresh text.
        std::string text = std::string("001:A\nActvTime:") + c.codes + "\n";
        parseCustomerTypes(text.data(), len(text));
        EXPECT_EQ(gCustomerTypes[1].activeTimes, c.times) << c.codes;
    }
}

TEST_F(ShopTablesTest, LikedFlagsTakeCodesAndSubcategoryClasses) {
    struct Case { const char* codes; int32_t flags; };
    // Codes are read four characters at a time. Wepn 1 and Food 0x2000 give 0x2001, with the comma
    // stopping the reading before Holy. A subcategory name gives its class in place of a code.
    const Case CASES[] = {
        {"WepnFood,Holy", 0x2001},
        {"Swords", 1},                // a subcategory name at a code's place gives its class
        {"HelmsWepn", 2},             // after a name, reading is out of step: "sWep" is no code
        {"ArmrMetl", 0x42},
        {"Rugs", 0x10000},
        {"WepnWepnWepnWepnWepnWepnWepnWepnWepnWepnHoly", 1},   // ten codes at most
        {"", 0},
    };
    for (const Case& c : CASES) {
        std::string text = std::string("001:A\nPrimType:") + c.codes + "\n";
        parseCustomerTypes(text.data(), len(text));
        EXPECT_EQ(gCustomerTypes[1].likedFlags, c.flags) << c.codes;
    }
}

// Daggers names no category and brings one box. Of the CUSTOMER_LIKED_MAX + 1 Materials lines all
// but the last are kept, and the last brings one box with the whole line as its text.
TEST_F(ShopTablesTest, LikedCategoriesUnknownOrTooMany) {
    std::string text = "005:A\nLikeType:Daggers\n";
    for (int32_t i = 0; i < CUSTOMER_LIKED_MAX + 1; i++) text += "LikeType:Materials\n";
    parseCustomerTypes(text.data(), len(text));
    EXPECT_EQ(gCustomerTypes[5].likedCount, CUSTOMER_LIKED_MAX);
    ASSERT_EQ(boxes(), 2);
    EXPECT_STREQ(box(0).text, "Daggers");
    EXPECT_STREQ(box(0).caption, "Unknown Item 1");
    EXPECT_STREQ(box(1).text, "LikeType:Materials");
    EXPECT_STREQ(box(1).caption, LIKED_FULL_SJIS);
}

TEST_F(ShopTablesTest, TypeReadAgainKeepsFieldsButClearsCounts) {
    // The type gets one liked category and a name number, then a sub-file line for kind 1. Reading
    // the type line again must clear both counts and keep the number.
    std::string text = "004:A\nLikeType:Food\nNameNumb:3\n";
    parseCustomerTypes(text.data(), len(text));
    std::string sub = "msg01:00,sno,Hi\n";
    parseCustomerSubFile(4, "sub", sub.data(), len(sub));
    std::string again = "004:A\n";
    parseCustomerTypes(again.data(), len(again));
    EXPECT_EQ(gCustomerTypes[4].likedCount, 0);
    EXPECT_EQ(gCustomerTypes[4].lineVariantCount[1], 0);
    EXPECT_EQ(gCustomerTypes[4].nameNumber, 3);
}

TEST_F(ShopTablesTest, SpeechLinesBecomeVariantsOfTheirKind) {
    // Sub-file lines take three forms: msgKK:FF,sVV,text is a speech line of kind KK with face FF
    // and voice VV or "no"; grpNN path is picture NN; seNN path is voice NN. Carriage returns do
    // not reach the texts, <C> stays in the text, and an empty text still makes a variant.
    std::string text =
        "msg05:01,sno,Hello\r\n"
        "msg05:03,s15,Welcome back<C>page two\r\n"
        "msg99:00,sno,not a kind\r\n"
        "msg5:00,sno,malformed\r\n"
        "msg00:02,sno,\r\n"
        "grp00 cust/a.bmp\r\n"
        "grp03 cust/d.bmp\r\n"
        "se07 voice/x.wav\r\n";
    // msg99 and msg5, which lacks two digits, add nothing and bring no box. The picture count
    // counts entries, not the highest number: pictures 0 and 3 give 2.
    parseCustomerSubFile(2, "data/cust/c02.txt", text.data(), len(text));
    const CustomerType& t = gCustomerTypes[2];
    ASSERT_EQ(t.lineVariantCount[5], 2);
    EXPECT_EQ(t.lineFaces[5][0], 1);
    EXPECT_EQ(t.lineVoices[5][0], CUSTOMER_NO_VOICE);
    EXPECT_STREQ(t.lineTexts[5][0], "Hello");
    EXPECT_EQ(t.lineFaces[5][1], 3);
    EXPECT_EQ(t.lineVoices[5][1], 15);
    EXPECT_STREQ(t.lineTexts[5][1], "Welcome back<C>page two");
    EXPECT_EQ(t.lineVariantCount[0], 1);
    EXPECT_STREQ(t.lineTexts[0][0], "");
    EXPECT_EQ(t.pictureCount, 2);
    EXPECT_STREQ(t.pictureFiles[0], "cust/a.bmp");
    EXPECT_STREQ(t.pictureFiles[3], "cust/d.bmp");
    EXPECT_EQ(t.voiceCount, 1);
    EXPECT_STREQ(t.voiceFiles[7], "voice/x.wav");
    EXPECT_EQ(boxes(), 0);
}

TEST_F(ShopTablesTest, SubFileOverflowsAreDroppedWithTheirMessage) {
    // Of the CUSTOMER_LINE_VARIANTS + 2 lines for kind 7, the first CUSTOMER_LINE_VARIANTS are
    // kept, the last kept being v19. grp20, se60 and se-1 each bring a box and set no file.
    std::string text = "msg30:00,sno,kind thirty\nmsg98:00,sno,kind ninety-eight\n";
    for (int32_t i = 0; i < CUSTOMER_LINE_VARIANTS + 2; i++) text += "msg07:00,sno,v" + std::to_string(i) + "\n";
    text += "grp20 too/far.bmp\n";
    for (int32_t i = 0; i < CUSTOMER_PICTURE_MAX + 1; i++) text += "grp01 same.bmp\n";
    text += "se60 too/far.wav\nse-1 bad.wav\n";
    parseCustomerSubFile(6, "data/cust/c06.txt", text.data(), len(text));
    const CustomerType& t = gCustomerTypes[6];
    // The repeated grp01 lines still count. The count reaches CUSTOMER_PICTURE_MAX while only
    // picture 1 holds a file.
    EXPECT_EQ(t.lineVariantCount[7], CUSTOMER_LINE_VARIANTS);
    EXPECT_STREQ(t.lineTexts[7][CUSTOMER_LINE_VARIANTS - 1], "v19");
    EXPECT_EQ(t.pictureCount, CUSTOMER_PICTURE_MAX);
    EXPECT_STREQ(t.pictureFiles[1], "same.bmp");
    EXPECT_EQ(t.pictureFiles[19][0], 0);
    EXPECT_EQ(t.voiceCount, 0);
    // Kinds 30 and 98; the 20th variant (it fills the kind) and the two after it;
    // picture 20 and the 21st picture; voice 60 and voice -1.
    ASSERT_EQ(boxes(), 9);
    const char* want[9] = {LINES_FULL_SJIS, LINES_FULL_SJIS, LINES_FULL_SJIS,    LINES_FULL_SJIS, LINES_FULL_SJIS,
                           PICTURES_FULL_SJIS, PICTURES_FULL_SJIS, VOICES_FULL_SJIS, VOICES_FULL_SJIS};
    for (int32_t i = 0; i < 9; i++) {
        EXPECT_STREQ(box(i).text, want[i]) << i;
        // Every box is captioned with the sub-file's name.
        EXPECT_STREQ(box(i).caption, "data/cust/c06.txt") << i;
    }
}

TEST_F(ShopTablesTest, BuySellTestValues) {
    // "ok:" turns the trading test on. CstNum and BuySel set its customer type and mode, msgNN:v
    // fills table 0 at index NN, and rmsgNN:v fills table 1.
    std::string text = "ok:\nCstNum:13\nBuySel:2\nmsg00:3\nmsg19:4\nmsg20:5\nrmsg01:6\nrmsg19:7\n";
    parseBuySellTable(text.data(), len(text));
    EXPECT_EQ(gBuySell.enabled, 1);
    EXPECT_EQ(gBuySell.customerType, 13);
    EXPECT_EQ(gBuySell.tradingMode, 2);
    EXPECT_EQ(gBuySellTables[0][0], 3);
    EXPECT_EQ(gBuySellTables[0][19], 4);
    EXPECT_EQ(gBuySellTables[1][1], 6);
    EXPECT_EQ(gBuySellTables[1][19], 7);
    // A text without "ok:" turns the trading test off and leaves the tables cleared.
    std::string off = "CstNum:13\n";
    parseBuySellTable(off.data(), len(off));
    EXPECT_EQ(gBuySell.enabled, 0);
    EXPECT_EQ(gBuySellTables[0][0], 0);
}

TEST_F(ShopTablesTest, RequestRowsTakeCodeOrCategoryName) {
    // Each row is request,order name,category, after an optional LV:n that sets rank n - 1 for the
    // rows after it. A four-letter code sets a bit of categoryMask and a category name sets
    // category. Rows before any LV have rank -1.
    std::string text =
        "a request before any level,orders,Wepn\n"
        "LV:2\n"
        "something\tto eat,meals,Food\n"
        "a sword,swords,Swords\n"
        "LV:4\n"
        "a very long request text that does not fit,x,Plan\n"
        "odd one,odd,Nothing\n";
    parseRequestTable(text.data(), len(text));
    ASSERT_EQ(gOrderRequestCount, 5);
    EXPECT_STREQ(gRequestRows[0].name, "a request before any level");
    EXPECT_EQ(gRequestRows[0].categoryMask, 1u);
    EXPECT_EQ(gRequestRows[0].rank, -1);
    EXPECT_STREQ(gRequestRows[1].name, "somethingto eat");   // tabs are left out
    EXPECT_STREQ(gRequestRows[1].orderName, "meals");
    EXPECT_EQ(gRequestRows[1].categoryMask, 0x2000u);
    EXPECT_EQ(gRequestRows[1].category, -1);
    EXPECT_EQ(gRequestRows[1].rank, 1);
    EXPECT_EQ(gRequestRows[2].categoryMask, 0u);
    EXPECT_EQ(gRequestRows[2].category, 0);
    // Names are cut to 31 characters.
    EXPECT_EQ(std::string(gRequestRows[3].name), std::string("a very long request text that d"));
    EXPECT_EQ(gRequestRows[3].rank, 3);
    EXPECT_EQ(gRequestRows[4].category, -1);
    // "Nothing" is neither a code nor a category. It brings one box with the word and one with the
    // whole line, and the row stays with category -1.
    ASSERT_EQ(boxes(), 2);
    EXPECT_STREQ(box(0).text, "Nothing");
    EXPECT_STREQ(box(0).caption, UNKNOWN_CATEGORY_SJIS);
    EXPECT_STREQ(box(1).text, "odd one,odd,Nothing");
    EXPECT_STREQ(box(1).caption, UNKNOWN_CATEGORY_SJIS);
}

// A level outside 1..5 (the lowest int among them, whose rank would be
// one below it) gives its rows no rank any customer has, and is told.
TEST_F(ShopTablesTest, RequestLevelsOutsideOneToFiveGiveRowsNoRank) {
    // LV:99999999999 is read as 2147483647, as the log shows. Only LV:1 to LV:5 give ranks, 0 to
    // 4.
    std::string text =
        "LV:-2147483648\nlowest,o,Wepn\n"
        "LV:5\ntop,o,Wepn\n"
        "LV:0\nnone,o,Wepn\n"
        "LV:6\nabove,o,Wepn\n"
        "LV:99999999999\nhuge,o,Wepn\n"
        "LV:1\nfirst,o,Wepn\n";
    std::string logged;
    // The sink lambda captures nothing, so it reaches the local string through a static pointer.
    // The sink is removed right after the parse, while the string is still in scope.
    static std::string* sLogged;
    sLogged = &logged;
    logSetSink([](const char* line) { *sLogged += std::string(line) + "\n"; });
    parseRequestTable(text.data(), len(text));
    logSetSink(nullptr);
    ASSERT_EQ(gOrderRequestCount, 6);
    const int32_t wantRanks[6] = {-1, 4, -1, -1, -1, 0};
    for (int32_t r = 0; r < 6; r++) EXPECT_EQ(gRequestRows[r].rank, wantRanks[r]) << gRequestRows[r].name;
    // Each level outside 1..5 is logged with the request file's name, and LV:5 is not logged.
    for (const char* level : {"LV:-2147483648 ", "LV:0 ", "LV:6 ", "LV:2147483647 "})
        EXPECT_NE(logged.find(std::string("data/oder.txt: ") + level), std::string::npos) << level << "\n" << logged;
    EXPECT_EQ(logged.find("LV:5 "), std::string::npos) << logged;
    EXPECT_EQ(boxes(), 0);
}

TEST_F(ShopTablesTest, TooManyRequestRowsAreDropped) {
    // Rows are named r0, r1 and so on. The last one kept is r199, and the five beyond it bring a
    // single box.
    std::string text;
    for (int32_t i = 0; i < REQUEST_ROW_MAX + 5; i++) {
        text += 'r';
        text += std::to_string(i) + ",o,Wepn\n";
    }
    parseRequestTable(text.data(), len(text));
    EXPECT_EQ(gOrderRequestCount, REQUEST_ROW_MAX);
    EXPECT_STREQ(gRequestRows[REQUEST_ROW_MAX - 1].name, "r199");
    EXPECT_EQ(boxes(), 1);
}

TEST_F(ShopTablesTest, TrendRowsNameTheirTarget) {
    // A trend row is target,effect,duration-random[,low-high],text. TgtPsn and Sesn set the
    // customer type and season for the rows after them, and the season is 0 to 100 before any
    // Sesn. A row starting with "-" is news, and its text takes the rest of the line, commas
    // included.
    std::string text =
        "Wepn,1,5-3,Weapons sell.\n"
        "TgtPsn:12\n"
        "Sesn:10-40\n"
        "Swords,-1,4-2,100-500,<I> are cheap.\n"
        "Bread,2,3,Bread for all.\n"
        "-news,0,Just news, with a comma.\n"
        "Sesn:50\n"
        "Spcl,1,5-2,A boom of <I>!\n"
        "Nobody,1,2-1,Nothing matches.\n"
        "Wepn,1\n"
        "-only one comma\n";
    parseTrendTable(text.data(), len(text));
    // Rows are numbered from 1. "Wepn,1" and "-only one comma" add neither a row nor a box, so six
    // rows remain.
    ASSERT_EQ(gTrendDefinitionCount, 6);
    const TrendDefinition& a = gTrendDefinitions[1];
    EXPECT_EQ(a.categoryMask, 1);
    EXPECT_EQ(a.category, -1);
    EXPECT_EQ(a.item, -1);
    EXPECT_EQ(a.effect, 1);
    EXPECT_EQ(a.duration, 5);
    EXPECT_EQ(a.durationRandom, 3);
    EXPECT_EQ(a.boundLow, -1);
    EXPECT_EQ(a.customerType, 0);
    EXPECT_EQ(a.seasonFirst, 0);
    EXPECT_EQ(a.seasonLast, 100);
    EXPECT_STREQ(a.targetName, "Wepn");
    EXPECT_STREQ(a.text, "Weapons sell.");
    const TrendDefinition& b = gTrendDefinitions[2];
    EXPECT_EQ(b.categoryMask, 0);
    EXPECT_EQ(b.category, 0);
    EXPECT_EQ(b.effect, -1);
    EXPECT_EQ(b.boundLow, 100);
    EXPECT_EQ(b.boundHigh, 500);
    EXPECT_EQ(b.customerType, 12);
    EXPECT_EQ(b.seasonFirst, 10);
    EXPECT_EQ(b.seasonLast, 40);
    EXPECT_STREQ(b.text, "<I> are cheap.");
    const TrendDefinition& c = gTrendDefinitions[3];   // an item name binds the item's id
    EXPECT_EQ(c.item, 4001);
    EXPECT_EQ(c.category, -1);
    // A duration without "-" has no random part.
    EXPECT_EQ(c.duration, 3);
    EXPECT_EQ(c.durationRandom, 0);
    const TrendDefinition& d = gTrendDefinitions[4];
    EXPECT_EQ(d.category, TREND_NEWS_ONLY);
    EXPECT_EQ(d.categoryMask, 0);
    EXPECT_STREQ(d.text, "Just news, with a comma.");
    const TrendDefinition& e = gTrendDefinitions[5];
    EXPECT_EQ(e.categoryMask, TREND_SPECIAL_MASK);
    EXPECT_EQ(e.seasonFirst, 50);   // "Sesn" without its second value keeps the last day
    EXPECT_EQ(e.seasonLast, 40);
    ASSERT_EQ(boxes(), 1);
    // An unknown target brings a "syn error" box but keeps its row, which binds nothing.
    EXPECT_STREQ(box(0).text, "Nobody");
    EXPECT_STREQ(box(0).caption, "syn error");
    EXPECT_EQ(gTrendDefinitions[6].item, -1);   // kept, naming nothing
}

TEST_F(ShopTablesTest, ATrendWhosePriceRangeAdmitsNoItemKeepsItsRowButNamesNothing) {
    // The bounds must admit an item of the class. The sword at 100 lies in 100-500 but not in
    // 101-500, so the second row is kept with its bindings cleared and brings one box.
    std::string text =
        "Swords,-1,4-2,100-500,<I> are cheap.\n"    // the sword costs 100: admitted
        "Swords,-1,4-2,101-500,<I> are dear.\n"     // nothing of the class in range
        "Wepn,1,5-3,Weapons sell.\n";               // binds nothing: always kept
    parseTrendTable(text.data(), len(text));
    ASSERT_EQ(gTrendDefinitionCount, 3);   // the rows after it keep their numbers
    EXPECT_EQ(gTrendDefinitions[1].boundLow, 100);
    EXPECT_EQ(gTrendDefinitions[1].category, 0);
    const TrendDefinition& refused = gTrendDefinitions[2];
    EXPECT_EQ(refused.boundLow, -1);
    EXPECT_EQ(refused.item, -1);
    EXPECT_EQ(refused.category, -1);
    EXPECT_EQ(refused.categoryMask, 0);
    EXPECT_EQ(gTrendDefinitions[3].categoryMask, 1);
    ASSERT_EQ(boxes(), 1);
    EXPECT_STREQ(box(0).caption, "no item in price range");
}

TEST_F(ShopTablesTest, LongTrendTextsAreCut) {
    // The text keeps TREND_TEXT_SIZE - 1 characters and the target name keeps 15.
    std::string text = "Lots of words in a target,1,2-1," + std::string(200, 'x') + "\n";
    parseTrendTable(text.data(), len(text));
    ASSERT_EQ(gTrendDefinitionCount, 1);
    EXPECT_EQ(strlen(gTrendDefinitions[1].text), static_cast<size_t>(TREND_TEXT_SIZE - 1));
    EXPECT_STREQ(gTrendDefinitions[1].targetName, "Lots of words i");
}

TEST_F(ShopTablesTest, RecipeLineGivesProductAndIngredients) {
    // A recipe line is id:product:ingredient#count:... and each name resolves to a row of the item
    // table: Sword 0, Iron 1, Wood 2, Stone 3, Bread 4. Unused ingredient places hold -1, and a
    // Rank line sets the rank of the recipe after it.
    std::string text = "0001:Sword:Iron#2:Wood#1:\nRank:3\n0002:Bread:Wood#1:Stone#4:Iron#1:\n";
    parseFusionRecipes(text.data(), len(text));
    ASSERT_EQ(gFusionRecipeCount, 2);
    const FusionRecipe& a = gFusionRecipes[0];
    EXPECT_EQ(a.product, 0);   // the row of Sword
    EXPECT_EQ(a.rank, 0);
    EXPECT_EQ(a.ingredients[0], 1);
    EXPECT_EQ(a.quantities[0], 2);
    EXPECT_EQ(a.ingredients[1], 2);
    EXPECT_EQ(a.quantities[1], 1);
    for (int32_t i = 2; i < FUSION_INGREDIENT_MAX; i++) EXPECT_EQ(a.ingredients[i], -1) << i;
    const FusionRecipe& b = gFusionRecipes[1];
    EXPECT_EQ(b.product, 4);
    EXPECT_EQ(b.rank, 3);
    EXPECT_EQ(b.ingredients[1], 3);
    EXPECT_EQ(b.quantities[1], 4);
    EXPECT_EQ(b.ingredients[2], 1);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(ShopTablesTest, RecipeFaultsBringTheirMessages) {
    // Each fault brings a box but the recipe is kept. An unknown name resolves to row 0. An
    // ingredient without a count keeps its row with count 0, and the box holds the whole line. A
    // zero count brings the same caption, and only five ingredients fit, so the sixth brings it
    // too.
    std::string text =
        "0001:Gold Sword:Iron#2:\n"      // unknown product: row 0
        "0002:Sword:Mithril#1:Wood:\n"   // unknown ingredient, and one without quantity
        "0003:Sword:Iron#0:\n"
        "0004:Sword:Iron#1:Wood#1:Stone#1:Bread#1:Sword#1:Iron#1:\n";   // a sixth ingredient
    parseFusionRecipes(text.data(), len(text));
    ASSERT_EQ(gFusionRecipeCount, 4);
    EXPECT_EQ(gFusionRecipes[0].product, 0);
    // Mithril fell back to row 0, and Wood kept row 2 with count 0.
    EXPECT_EQ(gFusionRecipes[1].ingredients[0], 0);
    EXPECT_EQ(gFusionRecipes[1].ingredients[1], 2);
    EXPECT_EQ(gFusionRecipes[1].quantities[1], 0);
    // The fifth ingredient, Sword#1, is kept as row 0 with count 1.
    EXPECT_EQ(gFusionRecipes[3].ingredients[4], 0);
    EXPECT_EQ(gFusionRecipes[3].quantities[4], 1);
    ASSERT_EQ(boxes(), 5);
    EXPECT_STREQ(box(0).text, "Gold Sword");
    EXPECT_STREQ(box(0).caption, UNKNOWN_INGREDIENT_SJIS);
    EXPECT_STREQ(box(1).text, "Mithril");
    EXPECT_STREQ(box(2).text, "0002:Sword:Mithril#1:Wood:");
    EXPECT_STREQ(box(2).caption, BAD_QUANTITY_SJIS);
    EXPECT_STREQ(box(3).caption, BAD_QUANTITY_SJIS);
    EXPECT_STREQ(box(4).caption, BAD_QUANTITY_SJIS);
}

TEST_F(ShopTablesTest, RecipesBeyondTheTableAreDropped) {
    std::string text;
    // Recipe i carries count i + 1, so the last one kept shows FUSION_RECIPE_MAX. The three beyond
    // it bring one box.
    for (int32_t i = 0; i < FUSION_RECIPE_MAX + 3; i++) text += "0001:Sword:Iron#" + std::to_string(i + 1) + ":\n";
    parseFusionRecipes(text.data(), len(text));
    EXPECT_EQ(gFusionRecipeCount, FUSION_RECIPE_MAX);
    EXPECT_EQ(gFusionRecipes[FUSION_RECIPE_MAX - 1].quantities[0], FUSION_RECIPE_MAX);
    ASSERT_EQ(boxes(), 1);
    EXPECT_STREQ(box(0).text, RECIPES_FULL_SJIS);
    EXPECT_STREQ(box(0).caption, "error");
}

TEST_F(ShopTablesTest, TutorialLinesBecomeSteps) {
    // Each line is step,WORD,arguments. CHR1 is customer speech and CHR0 shopkeeper speech, each
    // with a face and a text that keeps its commas. TAGD shows the item, BUN0 takes seven targets,
    // GOTO takes one and INVENTORY opens the list. A line with no step number adds no row, -1
    // gives an END row yet reading goes on, and a closing END row follows the last line.
    std::string text =
        "10,CHR1,2,Welcome!\n"
        "11,CHR0,0,Hello, and welcome.\n"
        "12,TAGD\n"
        "13,BUN0,20,21,22,23,24,25,26\n"
        "14,GOTO,10\n"
        "15,INVENTORY\n"
        ",CHR0,0,no step\n"
        "16,WAVE,1\n"
        "-1\n"
        "-2,Try again.\n";
    parseTutorialScript(1, text.data(), len(text));
    const TutorialStep* s = gTutorialScripts[1];
    EXPECT_EQ(s[0].step, 10);
    EXPECT_EQ(s[0].command, TUTORIAL_CUSTOMER_SAYS);
    EXPECT_EQ(s[0].face, 2);
    EXPECT_STREQ(s[0].text, "Welcome!");
    EXPECT_EQ(s[1].command, TUTORIAL_SHOPKEEPER_SAYS);
    EXPECT_STREQ(s[1].text, "Hello, and welcome.");
    EXPECT_EQ(s[2].command, TUTORIAL_SHOW_ITEM);
    EXPECT_EQ(s[3].command, TUTORIAL_PRICE_BRANCH);
    for (int32_t t = 0; t < TUTORIAL_TARGET_COUNT; t++) EXPECT_EQ(s[3].targets[t], 20 + t) << t;
    EXPECT_EQ(s[4].command, TUTORIAL_GOTO);
    EXPECT_EQ(s[4].targets[0], 10);
    EXPECT_EQ(s[5].command, TUTORIAL_OPEN_LIST);
    EXPECT_EQ(s[6].step, 16);   // an unknown word keeps its row
    EXPECT_EQ(s[6].command, TUTORIAL_UNKNOWN);
    EXPECT_EQ(s[7].step, -1);
    EXPECT_EQ(s[7].command, TUTORIAL_END);
    EXPECT_EQ(s[8].step, -2);
    EXPECT_STREQ(s[8].text, "Try again.");
    EXPECT_EQ(s[9].command, TUTORIAL_END);   // closes the lesson
    // The unknown WAVE keeps its row as TUTORIAL_UNKNOWN and brings one "syntax error" box, whose
    // text is the line after its step number.
    ASSERT_EQ(boxes(), 1);
    EXPECT_STREQ(box(0).text, "WAVE,1");
    EXPECT_STREQ(box(0).caption, "syntax error");
}

// Jumps find their rows by step number and the runner walks rows in order,
// so a word the loader does not know must not shift the rows after it; a
// file full of them says so once, not once a line.
TEST_F(ShopTablesTest, UnknownTutorialWordsKeepTheirRowsAndAreReportedOncePerFile) {
    std::string text =
        "1,CHR0,0,First.\n"
        "2,WAVE\n"
        "3,JUMP,7\n"
        "4,TAGD\n"
        "5,SPIN\n"
        "-1\n";
    parseTutorialScript(0, text.data(), len(text));
    // A closing END row with step 0 follows the last line.
    struct Row { int32_t step, command; };
    const Row ROWS[] = {
        {1, TUTORIAL_SHOPKEEPER_SAYS}, {2, TUTORIAL_UNKNOWN}, {3, TUTORIAL_UNKNOWN}, {4, TUTORIAL_SHOW_ITEM},
        {5, TUTORIAL_UNKNOWN},         {-1, TUTORIAL_END},    {0, TUTORIAL_END},   // the closing row
    };
    for (int32_t i = 0; i < 7; i++) {
        EXPECT_EQ(gTutorialScripts[0][i].step, ROWS[i].step) << "row " << i;
        EXPECT_EQ(gTutorialScripts[0][i].command, ROWS[i].command) << "row " << i;
    }
    ASSERT_EQ(boxes(), 1);
    EXPECT_STREQ(box(0).text, "WAVE");
    EXPECT_STREQ(box(0).caption, "syntax error");

    // Another file has its own report.
    std::string other = "8,HOP\n";
    // Lesson 2 reports its own first unknown word, which makes a second box.
    parseTutorialScript(2, other.data(), len(other));
    EXPECT_EQ(gTutorialScripts[2][0].step, 8);
    EXPECT_EQ(gTutorialScripts[2][0].command, TUTORIAL_UNKNOWN);
    EXPECT_EQ(gTutorialScripts[2][1].command, TUTORIAL_END);
    ASSERT_EQ(boxes(), 2);
    EXPECT_STREQ(box(1).text, "HOP");
}

TEST_F(ShopTablesTest, TooManyTutorialStepsKeepTheClosingRow) {
    // Rows up to TUTORIAL_STEP_MAX - 2 keep their steps, and the last row stays free for the
    // closing END. The overflow brings one box.
    std::string text;
    for (int32_t i = 0; i < TUTORIAL_STEP_MAX + 10; i++) text += std::to_string(i) + ",TAGN\n";
    parseTutorialScript(0, text.data(), len(text));
    EXPECT_EQ(gTutorialScripts[0][TUTORIAL_STEP_MAX - 2].step, TUTORIAL_STEP_MAX - 2);
    EXPECT_EQ(gTutorialScripts[0][TUTORIAL_STEP_MAX - 1].command, TUTORIAL_END);
    EXPECT_EQ(boxes(), 1);
}

namespace {

// The working directory for a test: a temporary folder, or the packed game.
class ShopTablesFolder : public ShopTablesTest {
protected:
    // Clears the archive index, picture data and form data the loaders fill, before the base
    // teardown empties the tables.
    void TearDown() override {
        gArchiveIndex = ArchiveTable{};
        gBmpData = ArchiveTable{};
        gFormData.clear();
        ShopTablesTest::TearDown();
    }
    // Creates a fresh temporary folder and makes it the working directory, so relative paths such
    // as data/tuto2.txt resolve inside it.
    void enterTempDir() {
        tempDir.emplace("shop_tables");
        std::filesystem::current_path(tempDir->path());
    }

    // Members are destroyed in reverse order of declaration, so home is destroyed before tempDir.
    std::optional<TempFolder> tempDir;
    WorkingDirectory home;   // tests change directory; the next starts here again
};

}  // namespace

TEST_F(ShopTablesFolder, LooseTutorialFileIsReadWithoutAnArchive) {
    // Only data/tuto2.txt exists, and it fills lesson 1. Lesson 0's file is absent, which leaves
    // an END as that lesson's first row.
    enterTempDir();
    std::filesystem::create_directory("data");
    std::ofstream("data/tuto2.txt") << "5,CHR0,1,From the loose file.\r\n-1\r\n";
    loadTutorialScripts();
    EXPECT_EQ(gTutorialScripts[1][0].step, 5);
    EXPECT_STREQ(gTutorialScripts[1][0].text, "From the loose file.");
    EXPECT_EQ(gTutorialScripts[1][1].command, TUTORIAL_END);
    EXPECT_EQ(gTutorialScripts[0][0].command, TUTORIAL_END);   // missing: an empty lesson
}

namespace {

// An item id has a row when findItemDef returns a nonnegative index.
bool hasRow(int32_t id) { return findItemDef(id) >= 0; }

// Whether the lesson has a row with this step number.
bool lessonHasStep(int32_t lesson, int32_t step) {
    // Scans the lesson's rows up to its END row or TUTORIAL_STEP_MAX.
    for (int32_t i = 0; i < TUTORIAL_STEP_MAX && gTutorialScripts[lesson][i].command != TUTORIAL_END; i++) {
        if (gTutorialScripts[lesson][i].step == step) return true;
    }
    return false;
}

}  // namespace

TEST_F(ShopTablesFolder, SampleTablesLoadWithoutMessages) {
    // Runs in the game data directory. Items load first, since the other tables resolve categories
    // and items through the item table.
    ASSERT_EQ(chdir(TOLLI_GAME_DATA_DIR), 0);
    ASSERT_TRUE(openArchive());
    loadItemTable();
    loadCustomerTypes();
    loadCustomerSubFiles();
    loadBuySellTable();
    loadRequestTable();
    loadTrendTable();
    loadFusionRecipes();
    loadTutorialScripts();
    // Every recorded box becomes a failure that shows its caption and text.
    for (int32_t i = 0; i < gHeadlessMessageBoxes.count; i++)
        ADD_FAILURE() << gHeadlessMessageBoxes.boxes[i].caption << ": " << gHeadlessMessageBoxes.boxes[i].text;
    EXPECT_EQ(boxes(), 0);

    // Items: each category opens with its placeholder row, its later rows
    // (also those the table's end adds to a category met before) climb in
    // cell, and each cell lies on its category's icon sheet, which is only as
    // high as its count of rows asks (the deepest floors' treasures keep the
    // ids their chests hand out, so a category's cells may skip); the ids the
    // game names exist.
    ASSERT_GE(gItemDefinitionCount, 60);
    // lastCell holds the last icon cell seen per category, -1 until the category's first row.
    // rowsOf counts each category's rows.
    int32_t categories = 0;
    int32_t lastCell[ITEM_CATEGORY_COUNT];
    int32_t rowsOf[ITEM_CATEGORY_COUNT] = {};
    for (int32_t& cell : lastCell) cell = -1;
    for (int32_t r = 0; r < gItemDefinitionCount; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        EXPECT_EQ(d.valid, 1) << d.id;
        ASSERT_LT(d.category, ITEM_CATEGORY_COUNT) << d.id;
        // A category's first row is its placeholder, with cell 0 and price -1. Each later row
        // needs a higher cell and a price of at least 0.
        if (lastCell[d.category] < 0) {
            categories++;
            EXPECT_EQ(d.iconCell, 0) << d.id;
            EXPECT_EQ(d.price, -1) << d.id;
        } else {
            EXPECT_GT(d.iconCell, lastCell[d.category]) << d.id;
            EXPECT_GE(d.price, 0) << d.id;
        }
        lastCell[d.category] = d.iconCell;
        ++rowsOf[d.category];
        EXPECT_NE(d.name[0], 0) << d.id;
    }
    for (int32_t c = 0; c < ITEM_CATEGORY_COUNT; c++) {
        // A sheet row holds 8 cells and a sheet has at least 2 rows. A category of 20 rows gets
        // (20 + 7) / 8 = 3 sheet rows, so cells 0 to 23; one of 5 rows still gets 2 sheet rows,
        // cells 0 to 15.
        int32_t sheetRows = std::max(2, (rowsOf[c] + 7) / 8);
        EXPECT_LT(lastCell[c], sheetRows * 8) << "category " << c << "'s last icon lies below its sheet";
    }
    EXPECT_GE(categories, 8);
    // Ids the game names, each of which must have a row.
    const int32_t NAMED_IDS[] = {
        1, 2, 3, 101, 201, 301, 401, 501, 601, 701, 1001, 1101, 1201, 1301, 1401, 1501, 1601,   // starting equipment
        2001, 2101, 2201, 2301, 2401, 2408, 2409, 2411, 2501, 2504, 2505, 2506, 2507, 2509, 2510,
        3013, 3101, 3106, 3110, 3401, 3408, 4001, 4006, 4008, 4101, 4108, 4109, 4110, 4111,
        5013, 5111, 5201, 5202, 5203, 5301, 5404,
    };
    for (int32_t id : NAMED_IDS) EXPECT_TRUE(hasRow(id)) << id;
    // These category names must be found by findItemCategoryByName, which takes begin and end
    // pointers.
    const char* const CATEGORY_WORDS[] = {"Food", "Medicines", "Venders"};
    for (const char* word : CATEGORY_WORDS) EXPECT_GE(findItemCategoryByName(word, word + strlen(word)), 0) << word;
    EXPECT_EQ(gItemDefinitions[findItemDef(1)].subcategoryId, SUBCATEGORY_SWORDS);
    EXPECT_EQ(gItemDefinitions[findItemDef(701)].subcategoryId, SUBCATEGORY_ARM_PARTS);

    // Customers: sixteen types, each speaking every kind of line it can speak.
    const int32_t SHOPKEEPER_KINDS[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13};
    int32_t present = 0;
    for (int32_t t = 0; t < CUSTOMER_TYPE_COUNT; t++) {
        const CustomerType& type = gCustomerTypes[t];
        if (!type.present) continue;
        present++;
        if (t == 0) {
            for (int32_t k : SHOPKEEPER_KINDS) EXPECT_GT(type.lineVariantCount[k], 0) << "shopkeeper kind " << k;
            continue;
        }
        for (int32_t k = 0; k < 20; k++) {
            if (k != 11) {
                EXPECT_GT(type.lineVariantCount[k], 0) << "type " << t << " kind " << k;
            }
        }
        EXPECT_GT(type.activeTimes, 0) << t;
        EXPECT_LE(type.budgetMin, type.budgetMax) << t;
        EXPECT_GT(type.likedCount, 0) << t;
    }
    EXPECT_EQ(present, 16);
    EXPECT_EQ(gBuySell.enabled, 0);   // the trading test stays off

    // The sample holds 3 request rows and 2 recipes. Only the two boom rows carry
    // TREND_SPECIAL_MASK, checked over rows 1 to gTrendDefinitionCount since trend rows start at
    // 1.
    EXPECT_EQ(gOrderRequestCount, 3);
    ASSERT_GE(gTrendDefinitionCount, 37);
    EXPECT_EQ(gTrendDefinitions[TREND_BOOM_ROW].categoryMask, TREND_SPECIAL_MASK);
    EXPECT_EQ(gTrendDefinitions[TREND_BIG_BOOM_ROW].categoryMask, TREND_SPECIAL_MASK);
    for (int32_t r = 1; r <= gTrendDefinitionCount; r++) {
        if (r != TREND_BOOM_ROW && r != TREND_BIG_BOOM_ROW) {
            EXPECT_NE(gTrendDefinitions[r].categoryMask, TREND_SPECIAL_MASK) << r;
        }
    }
    EXPECT_EQ(gFusionRecipeCount, 2);

    // Lessons end, and every jump lands on a step of its lesson.
    for (int32_t lesson = 0; lesson < TUTORIAL_LESSON_COUNT; lesson++) {
        int32_t rows = 0;
        while (rows < TUTORIAL_STEP_MAX && gTutorialScripts[lesson][rows].command != TUTORIAL_END) {
            const TutorialStep& s = gTutorialScripts[lesson][rows++];
            // A price branch carries 7 targets, GOTO 1, and the weapon and high branches 2 each.
            // Each target must be a step of the same lesson.
            int32_t targets = s.command == TUTORIAL_PRICE_BRANCH ? 7
                              : s.command == TUTORIAL_GOTO         ? 1
                              : s.command == TUTORIAL_WEAPON_BRANCH || s.command == TUTORIAL_HIGH_BRANCH ? 2
                                                                                                           : 0;
            for (int32_t t = 0; t < targets; t++)
                EXPECT_TRUE(lessonHasStep(lesson, s.targets[t])) << "lesson " << lesson << " step " << s.step;
        }
        // Each lesson has more than three rows and reaches its END before TUTORIAL_STEP_MAX.
        EXPECT_GT(rows, 3) << lesson;
        EXPECT_LT(rows, TUTORIAL_STEP_MAX) << lesson;
    }
}

// The sample customers against the counter's rules. While the lessons run,
// a buyer is refused a price at or below 80 % of the worth and a seller one
// at or above 90 %; the lesson's customer (type 1) opens at a first offer
// the lesson lets the player meet, and later offers only come closer. And
// every ware worth anything draws a first offer of at least one gold from
// every customer, so no sale comes out at a price that looks like nothing.
TEST_F(ShopTablesFolder, SampleCustomersOfferWhatTheCounterAccepts) {
    ASSERT_EQ(chdir(TOLLI_GAME_DATA_DIR), 0);
    ASSERT_TRUE(openArchive());
    loadItemTable();
    loadCustomerTypes();
    constexpr int32_t LESSON_CUSTOMER = 1;
    const CustomerType& lesson = gCustomerTypes[LESSON_CUSTOMER];
    ASSERT_TRUE(lesson.present);
    // The lowest first offer in percent over all present types except 0, firstOffer minus
    // firstOfferSpread, starting from 100.
    int32_t lowestOffer = 100;
    for (int32_t t = 1; t < CUSTOMER_TYPE_COUNT; t++) {
        const CustomerType& type = gCustomerTypes[t];
        if (type.present) lowestOffer = std::min(lowestOffer, type.firstOffer - type.firstOfferSpread);
    }
    for (int32_t r = 0; r < gItemDefinitionCount; r++) {
        const ItemDefinition& d = gItemDefinitions[r];
        if (d.price <= 0) continue;
        // Integer division decides: worth 2 at a lowest offer of 60 gives 120 / 100 = 1 and
        // passes, while worth 1 gives 0 and fails.
        EXPECT_GE(d.price * lowestOffer / 100, 1) << d.id << " " << d.name << ": worth " << d.price;
        // Wares under 10 skip the lesson checks.
        if (d.price < 10) continue;
        const float B = static_cast<float>(d.price);
        // For every first offer f the lesson customer may open at, a buyer offers f % of the worth
        // and a seller asks (165 - f) %. At f = 100 the offer is the whole worth and the ask 65 %.
        // At f = 85 they are 85 % and 80 %, within the 80 % and 90 % bounds.
        for (int32_t f = lesson.firstOffer - lesson.firstOfferSpread; f <= lesson.firstOffer + lesson.firstOfferSpread; f++) {
            int32_t offer = static_cast<int32_t>(B * static_cast<float>(f) / 100.0f);
            int32_t ask = static_cast<int32_t>(B * static_cast<float>(65 - (f - 100)) / 100.0f);
            EXPECT_GT(static_cast<float>(offer), 0.8f * B) << d.id << ": the lesson buyer's offer " << offer << " is refused";
            EXPECT_LT(static_cast<float>(ask), 0.9f * B) << d.id << ": the lesson seller's ask " << ask << " is refused";
        }
    }
}
