// The items thrown away in the pause menu during a dungeon run, handed to
// the dungeon control one key at a time.
#include <gtest/gtest.h>

#include <vector>

#include "adventurers/adventurers.h"
#include "adventurers/adventurers_state.h"
#include "adventurers/bag.h"

namespace {

class MenuUsedItems : public ::testing::Test {
protected:
    void SetUp() override { resetBagState(); }
    void TearDown() override { resetBagState(); }
};

std::vector<int32_t> takeAll() {
    std::vector<int32_t> keys;
    for (int32_t key = takeMenuUsedItem(); key != -1; key = takeMenuUsedItem()) keys.push_back(key);
    return keys;
}

TEST_F(MenuUsedItems, HandsOverEachWaitingKeyOnceInSlotOrder) {
    gUsedItems.menuUsedItems[2] = 0x1234;
    gUsedItems.menuUsedItems[7] = 0x0040;
    gUsedItems.menuUsedItems[MENU_USED_ITEMS_MAX - 1] = 0x0ff1;
    gUsedItems.menuItemUsed = 1;
    EXPECT_EQ(takeAll(), (std::vector<int32_t>{0x1234, 0x0040, 0x0ff1}));
    for (int32_t key : gUsedItems.menuUsedItems) EXPECT_EQ(key, -1);
    EXPECT_EQ(gUsedItems.menuItemUsed, 0);
    EXPECT_EQ(takeMenuUsedItem(), -1);
}

TEST_F(MenuUsedItems, KeysWaitOnlyWhileTheFlagIsSet) {
    gUsedItems.menuUsedItems[0] = 0x0100;
    EXPECT_EQ(takeMenuUsedItem(), -1);
    EXPECT_EQ(gUsedItems.menuUsedItems[0], 0x0100);
    gUsedItems.menuItemUsed = 1;
    EXPECT_EQ(takeMenuUsedItem(), 0x0100);
    EXPECT_EQ(gUsedItems.menuItemUsed, 1);   // cleared by the call that finds none left
    EXPECT_EQ(takeMenuUsedItem(), -1);
    EXPECT_EQ(gUsedItems.menuItemUsed, 0);
}

}   // namespace
