// A gun on a pick-up area is bought by walking in, comes back after its cooldown, and a refused hand-over
// costs nothing; a car on an area waits for the interact button and is handed over once paid.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/pickup/ItemPickUpArea.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Loads a level with an inventory and a rifle whose module asks for an area and three tickets,
// then calls the area directly instead of moving a player into it. The gun tests share that scene;
// the car test further down has its own fixture, with a button-operated area and a car that
// records being taken. Both write the area's prefab, templates and scene before starting the game
// and loading, and run three frames so the area exists before it is looked up.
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
    // Inactive objects are included in the search because the area starts switched off; the result
    // is dereferenced unchecked.
    ItemPickUpArea& Area() { return *world->FindFirst<ItemPickUpArea>(true); }
    LevelInventoryController& Inventory() { return *world->FindFirst<LevelInventoryController>(); }
};
}  // namespace

TEST_F(PickUpAreaTest, WalkingInBuysTheGunAndTheAreaComesBackAfterItsCooldown) {
    Profile().AddAdsCurrency(5);
    // For a priced item that is ready to be taken, the status is the price itself.
    EXPECT_EQ(Area().Status(), 3);
    EXPECT_FALSE(Area().GetObject().ActiveSelf());  // asleep until the player comes near
    Area().GetObject().SetActive(true);
    EXPECT_TRUE(Area().TryGet(nullptr));
    EXPECT_EQ(Profile().GetAdsCurrency(), 2);
    ASSERT_NE(Inventory().GetInventoryElement(0)->Item.Get(), nullptr);
    // The scene file sets this flag; taking the gun clears it on the item now in the slot.
    EXPECT_FALSE(Inventory().GetInventoryElement(0)->Item->GetModule<CharacterPickUpModule>()->UsePickUpArea);
    EXPECT_TRUE(Area().IsCoolingDown());
    // Eleven seconds at 60 frames each; the cooldown must have ended by then, though its exact
    // length is not checked.
    Frames(11 * 60);
    EXPECT_FALSE(Area().IsCoolingDown());
    EXPECT_FALSE(Area().TryGet(nullptr));  // 2 tickets do not pay 3
}

TEST_F(PickUpAreaTest, TheGunRisesFromItsSpotToAboveTheGroundAndBackEveryFiveSeconds) {
    Area().GetObject().SetActive(true);
    Area().SetView();
    LevelItem* gun = Named("Rifle");
    ASSERT_NE(gun, nullptr);
    Frames(1);
    EXPECT_NEAR(gun->GetObject().Position().y, 0, 0.05f);
    // The climb takes five seconds and the way back another five, so a full cycle is ten. The
    // tolerance absorbs the extra frame run before the first check.
    Frames(5 * 60);
    EXPECT_NEAR(gun->GetObject().Position().y, 1.25f, 0.05f);
    Frames(5 * 60);
    EXPECT_NEAR(gun->GetObject().Position().y, 0, 0.05f);
}

TEST_F(PickUpAreaTest, AFullInventoryRefusesTheGunAndNothingIsSpent) {
    // 100 tickets cover the price of 3 many times over, so a lack of money cannot be what refuses
    // the gun.
    Profile().AddAdsCurrency(100);
    // A slot counts as taken by its type alone: no item is put into any of them.
    for (int i = 0; i < LevelInventoryController::SlotCount; ++i)
        Inventory().GetInventoryElement(i)->Type = Inventory::InventoryService::InventorySlotType::Tickets;
    EXPECT_FALSE(Area().TryGet(nullptr));
    EXPECT_EQ(Profile().GetAdsCurrency(), 100);
}

namespace {
// A car that records who was put in: driving comes with the vehicles.
class RecordingCar : public LevelItemCar {
public:
    // The base method is not called, so a hand-over leaves nothing but the count and the player
    // passed in.
    void Interact(LevelItemPlayer* player) override {
        ++taken;
        driver = player;
    }
    int taken = 0;
    LevelItemPlayer* driver = nullptr;
};

// Unlike the gun's area, this one has interaction settings, a price view and a trigger sphere, and
// the van brings a rigid body and a separate idle collider whose state shows whether it is still
// parked.
class CarAreaTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Has to come before the scene is loaded, since the scene file names this component.
        engine::Types::Global().RegisterComponent<RecordingCar, LevelItemCar>("RecordingCar");
        Write("ItemPickUpArea.json", R"({"components": {"ItemPickUpArea": {"_infoView": "@Info",
            "_detectCollider": "@Detect"}, "InteractableSettings": {}}, "children": [{"name": "Info"},
            {"name": "Detect", "components": {"SphereCollider": {"radius": 1, "isTrigger": true}}}]})");
        Write("Game/Data/Items/Van.json", R"({"_category": "Vehicles"})");
        Write("Scenes/Lot.json",
              R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
            {"name": "Van", "position": [4, 0, 0], "scale": [2, 2, 2], "components": {"RecordingCar": {"_data": "Van",
             "_modules": ["@Offer"]}, "PlayerCarController": {"_idleCollider": "@CarIdleCollider"}, "Rigidbody": {},
             "BoxCollider": {}}, "children": [
                {"name": "Offer", "components": {"CharacterPickUpModule": {"UsePickUpArea": true, "_ticketCost": 3}}},
                {"name": "CarIdleCollider", "components": {"BoxCollider": {}}}]}]}]})");
        StartGame();
        ASSERT_TRUE(world->LoadSceneNow("Lot"));
        Frames(3);
    }
    // Returns a pointer because the test ends by expecting no area at all.
    ItemPickUpArea* Area() { return world->FindFirst<ItemPickUpArea>(true); }
    RecordingCar& Car() { return *world->FindFirst<RecordingCar>(true); }
    engine::Object& Idle() { return *Car().GetObject().Find("CarIdleCollider"); }
};
}  // namespace

TEST_F(CarAreaTest, ACarWaitsForTheInteractButtonAndIsHandedOverOncePaid) {
    ASSERT_NE(Area(), nullptr);
    EXPECT_TRUE(Area()->IsCanInteract());
    EXPECT_FALSE(Idle().ActiveSelf());  // parked on the area, it stands on nothing of its own
    // A big car gets a detector three times its size and the price above its roof.
    engine::Object& detect = *Area()->GetObject().Find("Detect");
    // The van's scale of 2 times 3 gives 6.
    EXPECT_FLOAT_EQ(detect.LocalScale().x, 6);
    EXPECT_FLOAT_EQ(Area()->GetObject().Find("Info")->Position().y, 3);

    Profile().AddAdsCurrency(1);
    EXPECT_FALSE(Area()->TryGet(nullptr));  // 1 ticket does not pay 3
    // A refused payment must leave the car untouched: not handed over, and its idle collider still
    // off.
    EXPECT_EQ(Car().taken, 0);
    EXPECT_FALSE(Idle().ActiveSelf());

    Profile().AddAdsCurrency(4);
    EXPECT_TRUE(Area()->TryGet(nullptr));
    EXPECT_EQ(Car().taken, 1);
    // 1 + 4 - 3 = 2, which also shows that the refused attempt took nothing.
    EXPECT_EQ(Profile().GetAdsCurrency(), 2);
    EXPECT_TRUE(Idle().ActiveSelf());
    ASSERT_NE(Car().Rigid.Get(), nullptr);
    // Once handed over, the car stands on its own again: its idle collider is back and physics
    // moves its body.
    EXPECT_FALSE(Car().Rigid->IsKinematic());
    Frames(1);
    EXPECT_EQ(Area(), nullptr);  // a car's area goes with the car
}
