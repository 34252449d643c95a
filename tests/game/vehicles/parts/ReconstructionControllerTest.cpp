// The reconstruction controller: the action offered for the aim and the hand, what each press does, the drivers
// it lets in, and whose seating switches the tool off.

#include <gtest/gtest.h>

#include "game/vehicles/LevelInputCarController.h"
#include "tests/game/vehicles/parts/PartsFixture.h"

namespace partstest {
namespace {

TEST_F(PartsTest, TheWrenchDetachesAndTheCarriedPartIsAttachedOrThrown) {
    Open();
    ASSERT_TRUE(Controller().IsInit());
    Hand().SwitchToReconstructionTool();
    AimAt(Slot("Door").GetObject());
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Detach);
    EXPECT_TRUE(View().ActionButtonShown());
    EXPECT_EQ(View().MainButtonLabel(), "Detach");
    Press();
    SeparateDetail* door = Loose("Kit_Door");
    EXPECT_EQ(Slot("Door").Element(), nullptr);
    EXPECT_EQ(Controller().DetailInHand(), door);
    EXPECT_EQ(Hand().CurrentLevelItem(), door);
    // Slots of the carried part's kind light up, and the one under the aim offers to take it back.
    ASSERT_FALSE(Slot("Door").Variants().empty());
    EXPECT_TRUE(Slot("Door").Variants()[0]->IsOutlineActive);
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Attach);
    EXPECT_TRUE(Slot("Door").Variants()[0]->IsSemiTransparentActive);
    // Aimed at a slot that does not list the part, it can only be thrown.
    AimAt(Slot("Seat").GetObject());
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Throw);
    AimAt(Slot("Door").GetObject());
    Press();
    EXPECT_EQ(Slot("Door").Element(), door);
    EXPECT_EQ(Inventory().GetSelectElement()->Item.Get(), nullptr);
    // Detaching with the wrench gives the wrench back once the part is fitted.
    EXPECT_EQ(Hand().CurrentLevelItem(), Hand().ReconstructionTool());

    AimAt(Slot("Seat").GetObject());
    Press();
    AimAway();
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Throw);
    EXPECT_EQ(View().MainButtonLabel(), "Throw");
    Press();
    SeparateDetail& seat = *Loose("Kit_Seat");
    EXPECT_FALSE(seat.Rigid->IsKinematic());
    EXPECT_EQ(Hand().CurrentLevelItem(), Hand().ReconstructionTool());
    // A loose part is taken with an empty hand, which then stays without the wrench.
    Hand().SwitchToEmptyArm();
    Frames(30);
    AimAt(seat.GetObject());
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Take);
    Press();
    EXPECT_EQ(Hand().CurrentLevelItem(), &seat);
    AimAt(Slot("Seat").GetObject());
    Press();
    EXPECT_EQ(Slot("Seat").Element(), &seat);
    EXPECT_EQ(Hand().CurrentLevelItem(), nullptr);
}

TEST_F(PartsTest, AttachingOntoAFilledSlotAsksToDisassembleFirst) {
    Open();
    Slot("Engine").DeleteDetail();
    Loose("Kit_Engine")->GetObject().SetActive(true);
    Slot("Engine").ExtractDetail(&Player());
    auto* spare = world->Instantiate("Game/Prefabs/Level/Items/CarParts/Kit_EngineB", Master().Field())
                      ->GetComponent<SeparateDetail>();
    Frames(1);
    Slot("Engine").ImplementDetail(Loose("Kit_Engine"));
    spare->TakeDetail(&Player());
    AimAt(Slot("Engine").GetObject());
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Attach);
    Press();
    EXPECT_EQ(View().Message(), "First, disassemble the part with a key");
    EXPECT_EQ(Hand().CurrentLevelItem(), spare);
    EXPECT_EQ(Slot("Engine").Element(), Loose("Kit_Engine"));
}

TEST_F(PartsTest, AnotherItemInTheHandForgetsTheCarriedPart) {
    Open();
    Hand().SwitchToReconstructionTool();
    AimAt(Slot("Door").GetObject());
    Press();
    ASSERT_NE(Controller().DetailInHand(), nullptr);
    // The pistol is the part's neighbour in the inventory; holding it offers nothing to fit.
    LevelItemEquip* pistol = Named<LevelItemEquip>("Pistol");
    ASSERT_NE(pistol, nullptr);
    Hand().SwitchToItem(pistol);
    Frames(1);
    EXPECT_EQ(Controller().DetailInHand(), nullptr);
    EXPECT_NE(Controller().CurrentAction(), ActionType::Attach);
    Press();
    EXPECT_EQ(Slot("Door").Element(), nullptr);
}

TEST_F(PartsTest, ACarMissingMajorPartsNamesThemAndRefusesTheDriver) {
    Open();
    // The seat is there, so the player may try; the wheel and then the engine are missing.
    EXPECT_TRUE(Car().IsCanInteract());
    Car().InjectDriver(&Player());
    EXPECT_FALSE(Car().HasDriver());
    EXPECT_EQ(View().Message(), "Missing: Wheel");
    Slot("Engine").ExtractDetail(&Player());
    Car().InjectDriver(&Player());
    EXPECT_EQ(View().Message(), "Missing: Engine, Wheel");
    // Without a seat nobody gets in, even at a standstill.
    Slot("Seat").DeleteDetail();
    EXPECT_FALSE(Car().IsCanInteract());
    EXPECT_EQ(View().Message(), "Missing: Seat");
}

TEST_F(PartsTest, OnlyThePlayersSeatingSwitchesTheToolOff) {
    Open();
    auto* wheel = world->Instantiate("Game/Prefabs/Level/Items/CarParts/Kit_Wheel", Master().Field())
                      ->GetComponent<SeparateDetail>();
    Frames(1);
    Slot("Wheel").ImplementDetail(wheel);
    // Another driver takes the seat and leaves: the player's tool works on.
    LevelItem* stranger = Named<LevelItem>("Crate");
    ASSERT_NE(stranger, nullptr);
    Car().InjectDriver(stranger);
    EXPECT_TRUE(Car().HasDriver());
    EXPECT_FALSE(Controller().PlayerInCar());
    Car().BringOutDriver();
    Hand().SwitchToReconstructionTool();
    AimAt(Slot("Door").GetObject());
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Detach);
    // The player's seating switches it off, and leaving switches it back on.
    Car().InjectDriver(&Player());
    ASSERT_TRUE(Car().DriverIsPlayer());
    EXPECT_TRUE(Controller().PlayerInCar());
    EXPECT_FALSE(View().MainButtonShown());
    Car().BringOutDriver();
    EXPECT_FALSE(Controller().PlayerInCar());
    Frames(2);
    EXPECT_EQ(Controller().CurrentAction(), ActionType::Detach);
}

}  // namespace
}  // namespace partstest
