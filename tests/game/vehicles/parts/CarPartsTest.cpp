// The car-part model: slots fitting their scene parts, previews and their highlights, hinged pieces and tuning.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/Outline.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/game/vehicles/parts/PartsFixture.h"

namespace partstest {
namespace {

TEST_F(PartsTest, PreviewTemplatesAreNamedAfterThePartId) {
    Write("Game/Prefabs/Level/CarReconstruction/DetailVariants/Plain.json", R"({"components": {"DetailVariant": {}}})");
    Write("Game/Prefabs/Level/CarReconstruction/DetailVariants/AView_B_C.json",
          R"({"components": {"DetailVariant": {}}})");
    Open();
    const std::string folder = ReconstructionController::DetailVariantsFolder;
    struct Case {
        const char* id;
        std::string path;
    };
    for (const Case& c : {Case{"Kit_Door", folder + "KitView_Door"}, Case{"Plain", folder + "Plain"},
                          Case{"A_B_C", folder + "AView_B_C"}, Case{"Gone_Part", ""}}) {
        LogCapture log;
        EXPECT_EQ(Controller().LoadDetailVariantPrefabById(c.id), c.path) << c.id;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.path.empty() ? 1 : 0) << c.id;
    }
}

TEST_F(PartsTest, SlotsFitTheirScenePartsUnlessTheSaveHoldsTheCar) {
    Open();
    EXPECT_EQ(Slot("Door").Element(), Loose("Kit_Door"));
    EXPECT_EQ(Slot("Engine").Element(), Loose("Kit_Engine"));
    EXPECT_EQ(Slot("Wheel").Element(), nullptr);
    EXPECT_TRUE(world->Find("Level/Kit/Wheel/Hub")->ActiveSelf());
    EXPECT_FALSE(Loose("Kit_Door")->GetObject().ActiveSelf());
    EXPECT_EQ(Loose("Kit_Door")->GetObject().Parent(), Master().Field());
    ASSERT_NE(Slot("Door").CurrentVariant(), nullptr);
    EXPECT_TRUE(Slot("Door").CurrentVariant()->IsModelActive);

    // A save of the map that holds other things, but not this car, leaves its parts fitted.
    auto other = std::make_shared<SavedObjectData>();
    other->UniqueId = "map-crate";
    other->PrefabId = "Crate";
    Profile().Set("KitMap", SavedList{other});
    Open();
    EXPECT_NE(Slot("Door").Element(), nullptr);

    // With a record of the car, its scene parts wait loose for the record to fit them.
    auto car = std::make_shared<SavedReconstructionCarData>();
    car->UniqueId = "kit-car";
    car->PrefabId = "Kit";
    car->PositionY = 0.85f;
    Profile().Set("KitMap", SavedList{car});
    Open();
    EXPECT_EQ(Slot("Door").Element(), nullptr);
    EXPECT_EQ(Loose("Kit_Door")->GetObject().Parent(), Master().Field());
}

TEST_F(PartsTest, HighlightsShowWhereACarriedPartGoes) {
    Open();
    CavityForDetail& engine = Slot("Engine");
    // A filled slot outlines its fitted part, whatever id is offered.
    engine.ShowGreenHighlight("Kit_EngineB");
    ASSERT_EQ(engine.Variants().size(), 1u);
    EXPECT_EQ(engine.Variants()[0]->ID, "Kit_Engine");
    EXPECT_TRUE(engine.Variants()[0]->IsOutlineActive);
    EXPECT_EQ(engine.Variants()[0]->GhostOutline()->GetColor(), engine::Color(0, 1, 0, 1));
    engine.ShowWhiteHighlight();
    EXPECT_EQ(engine.Variants()[0]->GhostOutline()->GetColor(), engine::Color(1, 1, 1, 1));

    // An empty slot shows the offered part's ghost; hiding it drops the preview, which then shows nothing.
    CavityForDetail& wheel = Slot("Wheel");
    wheel.ShowGreenHighlight("Kit_Wheel");
    ASSERT_EQ(wheel.Variants().size(), 1u);
    EXPECT_TRUE(wheel.Variants()[0]->Ghost()->Enabled());
    wheel.EnableSemiTransparent("Kit_Wheel", true);
    wheel.EnableSemiTransparent("Kit_Wheel", true);
    EXPECT_TRUE(wheel.Variants()[0]->IsSemiTransparentActive);
    wheel.EnableSemiTransparent("Kit_Wheel", false);
    wheel.HideAllHighlight();
    EXPECT_TRUE(wheel.Variants().empty());
    EXPECT_TRUE(world->Find("Level/Kit/Wheel/Hub")->ActiveSelf());
}

TEST_F(PartsTest, HingedPiecesOpenCloseAndResetClosed) {
    Open();
    DetailAction& door = *Slot("Door").Action();
    engine::Object& hinge = *door.Axis();
    const engine::Quat closed = hinge.LocalRotation();
    const engine::Quat open = engine::math::Euler(0, 60, 0);
    door.Activate();
    Frames(10);
    EXPECT_GT(std::abs(glm::dot(hinge.LocalRotation(), closed)), 0.9f);
    EXPECT_LT(std::abs(glm::dot(hinge.LocalRotation(), closed)), 0.9999f);
    Frames(60);
    EXPECT_NEAR(std::abs(glm::dot(hinge.LocalRotation(), open)), 1, 1e-4f);
    door.ResetRotationToStart();
    EXPECT_NEAR(std::abs(glm::dot(hinge.LocalRotation(), closed)), 1, 1e-6f);
    // The piece still counts as open: the next press closes what is closed, the one after opens it.
    door.Activate();
    Frames(30);
    EXPECT_NEAR(std::abs(glm::dot(hinge.LocalRotation(), closed)), 1, 1e-6f);
    door.Activate();
    Frames(60);
    EXPECT_NEAR(std::abs(glm::dot(hinge.LocalRotation(), open)), 1, 1e-4f);
    // Without its part the piece does not move.
    Slot("Door").DeleteDetail();
    door.Activate();
    Frames(60);
    EXPECT_NEAR(std::abs(glm::dot(hinge.LocalRotation(), closed)), 1, 1e-6f);
}

TEST_F(PartsTest, FittingAnEngineAppliesTheFirstMatchingTuningAndTakingItOutKeepsIt) {
    Open();
    auto& physics = *Car().GetComponent<Dravik::PlayerCarController>();
    // Fitted at start: the first entry for the id, not the second.
    EXPECT_EQ(physics.MaxSpeed, 250);
    EXPECT_EQ(physics.Acceleration, 30);
    CavityForDetail& engine = Slot("Engine");
    SeparateDetail* part = engine.Element();
    engine.ExtractDetail(&Player());
    EXPECT_EQ(physics.MaxSpeed, 250);
    physics.MaxSpeed = 100;
    // An engine without a tuning of its own leaves the car as it is.
    engine.DeleteDetail();
    auto* other = world->Instantiate("Game/Prefabs/Level/Items/CarParts/Kit_EngineB", Master().Field())
                      ->GetComponent<SeparateDetail>();
    Frames(1);
    engine.ImplementDetail(other);
    EXPECT_EQ(physics.MaxSpeed, 100);
    EXPECT_NE(part, nullptr);
}

TEST_F(PartsTest, ThrownPartsSpinOnlyWhenThePlayerMoves) {
    Open();
    Slot("Seat").ExtractDetail(&Player());
    SeparateDetail& seat = *Loose("Kit_Seat");
    EXPECT_EQ(Inventory().GetSelectElement()->Item.Get(), &seat);
    EXPECT_EQ(seat.GetObject().Parent(), world->Find("Level/Rig/Manager/Carry/Hold"));
    seat.ThrowDetail(&Player());
    EXPECT_EQ(Inventory().GetSelectElement()->Item.Get(), nullptr);
    EXPECT_EQ(seat.GetObject().Parent(), Master().Field());
    EXPECT_FALSE(seat.Rigid->IsKinematic());
    Frames(1);
    EXPECT_EQ(seat.Rigid->AngularVelocity(), engine::Vec3(0));
    EXPECT_GT(glm::length(seat.Rigid->Velocity()), 0.1f);
}

}  // namespace
}  // namespace partstest
