// Launch flags and tickets through the named profile keys.
#include <limits>

#include <gtest/gtest.h>

#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;
using Key = ProfileControllerWrapper::Key;

// Exercises the saved profile and the item catalogue through the fixture's accessors: launch
// flags, ticket balance, hidden items and template lookup. Starting the game a second time within
// one test stands for a later launch, because the save folder is kept between the two.
TEST_F(LevelTest, FirstLaunchSetsFirstEnterAndLaterLaunchesSecondEnter) {
    EXPECT_TRUE(Profile().GetValue(Key::FirstEnter, false));
    EXPECT_FALSE(Profile().IsSecondEnter());
    StartGame();
    EXPECT_TRUE(Profile().IsSecondEnter());
    EXPECT_TRUE(std::filesystem::exists(Saves() / "SecondEnter"));
}

TEST_F(LevelTest, TicketsStopAtZeroAndAtTheLargestBalance) {
    Profile().AddAdsCurrency(4);
    Profile().RemoveAdsCurrency(10);
    EXPECT_EQ(Profile().GetAdsCurrency(), 0);
    // The spent counter takes the full 10 asked for, although the balance could give up only 4.
    EXPECT_EQ(Profile().Get("AnalyticsCollectorTicketsSpent", 0), 10);
    EXPECT_EQ(Profile().Get("AnalyticsCollectorTicketsAdded", 0), 4);
    Profile().AddAdsCurrency(std::numeric_limits<int>::max());
    // A plain addition would overflow here; the balance has to stay at the largest int.
    Profile().AddAdsCurrency(5);
    EXPECT_EQ(Profile().GetAdsCurrency(), std::numeric_limits<int>::max());
    // The smallest int has no positive counterpart, so negating it overflows; the balance must
    // still not turn negative.
    Profile().RemoveAdsCurrency(std::numeric_limits<int>::min());
    EXPECT_GE(Profile().GetAdsCurrency(), 0);
}

TEST_F(LevelTest, HiddenItemsAreAddedOnce) {
    EXPECT_TRUE(Profile().GetHiddenItems().empty());
    Profile().SaveHiddenItems("Bunker");
    Profile().SaveHiddenItems("Bunker");
    EXPECT_EQ(Profile().GetHiddenItems(), std::vector<std::string>{"Bunker"});
}

TEST_F(LevelTest, CatalogueFindsTemplatesByCategoryAndIdsExactly) {
    ASSERT_NE(Data().GetItemById("Pistol"), nullptr);
    EXPECT_EQ(Data().GetItemById("pistol"), nullptr);
    EXPECT_EQ(Data().GetItemById("Pistol")->Category(), Data::LevelItem::ItemCategory::Weapons);
    EXPECT_TRUE(Data().GetItemById("Crate")->Restorable());
    EXPECT_EQ(Data().GetItemById("Pistol")->TemplatePath(*world), "Game/Prefabs/Level/Items/Weapons/Pistol");
}
