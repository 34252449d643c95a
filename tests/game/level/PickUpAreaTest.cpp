// A gun on a pick-up area is bought by walking in, comes back after its cooldown, and a refused hand-over
// costs nothing.
#include <gtest/gtest.h>

#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/pickup/ItemPickUpArea.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
class PickUpAreaTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Write("ItemPickUpArea.json", R"({"components": {"ItemPickUpArea": {}}})");
        Write("Game/Data/Items/Rifle.json", R"({"_category": "Weapons"})");
        Write("Scenes/Range.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
            {"name": "Inventory", "components": {"LevelInventoryController": {}}},
            {"name": "Rifle", "position": [2, 0, 0], "components": {"LevelGun": {"_data": "Rifle", "_modules": ["@Offer"]}},
             "children": [{"name": "Offer", "components": {"CharacterPickUpModule": {"UsePickUpArea": true, "_ticketCost": 3}}}]}]}]})");
        StartGame();
        ASSERT_TRUE(world->LoadSceneNow("Range"));
        Frames(3);
    }
    ItemPickUpArea& Area() { return *world->FindFirst<ItemPickUpArea>(true); }
    LevelInventoryController& Inventory() { return *world->FindFirst<LevelInventoryController>(); }
};
}  // namespace

TEST_F(PickUpAreaTest, WalkingInBuysTheGunAndTheAreaComesBackAfterItsCooldown) {
    Profile().AddAdsCurrency(5);
    EXPECT_EQ(Area().Status(), 3);
    EXPECT_FALSE(Area().GetObject().ActiveSelf());  // asleep until the player comes near
    Area().GetObject().SetActive(true);
    EXPECT_TRUE(Area().TryGet(nullptr));
    EXPECT_EQ(Profile().GetAdsCurrency(), 2);
    ASSERT_NE(Inventory().GetInventoryElement(0)->Item.Get(), nullptr);
    EXPECT_FALSE(Inventory().GetInventoryElement(0)->Item->GetModule<CharacterPickUpModule>()->UsePickUpArea);
    EXPECT_TRUE(Area().IsCoolingDown());
    Frames(11 * 60);
    EXPECT_FALSE(Area().IsCoolingDown());
    EXPECT_FALSE(Area().TryGet(nullptr));  // 2 tickets do not pay 3
}

TEST_F(PickUpAreaTest, AFullInventoryRefusesTheGunAndNothingIsSpent) {
    Profile().AddAdsCurrency(100);
    for (int i = 0; i < LevelInventoryController::SlotCount; ++i)
        Inventory().GetInventoryElement(i)->Type = Inventory::InventoryService::InventorySlotType::Tickets;
    EXPECT_FALSE(Area().TryGet(nullptr));
    EXPECT_EQ(Profile().GetAdsCurrency(), 100);
}
