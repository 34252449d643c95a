// Taking the town's roadster apart with the wrench and putting it together again, by keys: every kind of part
// comes off, is thrown, taken up and fitted; a car missing its seat or another major part says so; a saved map
// gives the car back as it was left.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/parts/CarReconstructionView.h"
#include "game/vehicles/parts/CavityForDetail.h"
#include "game/vehicles/parts/DetailAction.h"
#include "game/vehicles/parts/LevelItemReconstructionCar.h"
#include "game/vehicles/parts/ReconstructionController.h"
#include "game/vehicles/parts/SeparateDetail.h"
#include "tests/play/PlayFixture.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;
using Reconstruction::CavityForDetail;
using Reconstruction::SeparateDetail;

class ReconstructionPlayTest : public playtest::PlayTest {
protected:
    void Start() {
        Launch("Tervansk");
        Wait(1.5);
        // Nobody of the town walks up and drives the roadster away while it is being rebuilt.
        playtest::EmptyTown(driver->World());
        Wait(0.5);
    }
    LevelItemReconstructionCar& Car() { return *One<LevelItemReconstructionCar>(); }
    Reconstruction::CarReconstructionView& View() { return *One<Reconstruction::CarReconstructionView>(); }
    FPC::ItemManager& Hand() { return *One<FPC::ItemManager>(); }
    LevelItemPlayer& Player() { return *One<LevelItemPlayer>(); }
    CavityForDetail& Slot(const std::string& name) {
        return *Car().GetObject().Find(SlotPaths(name))->GetComponent<CavityForDetail>();
    }
    static std::string SlotPaths(const std::string& name) {
        const std::string body = "Model/Car/Body Mesh/Body/";
        if (name.rfind("Wheel ", 0) == 0)
            return "Model/Car/Wheels/wheel " + name.substr(6) + "/wheel mesh " + name.substr(6) + "/" + name;
        if (name == "Engine" || name.rfind("Seat", 0) == 0) return body + name;
        return body + name + " Hinge/" + name;
    }
    // Where the player stands to reach each slot of the roadster, which faces -z.
    Vec3 StandFor(const std::string& slot) {
        const Vec3 c = Car().GetObject().Position();
        if (slot == "Bonnet" || slot == "Engine") return c + Vec3(0, 0.12f, -3.6f);
        if (slot == "Boot Lid") return c + Vec3(0, 0.12f, 3.3f);
        if (slot == "Door Right") return c + Vec3(-2.1f, 0.12f, 0);
        return c + Vec3(2.1f, 0.12f, -0.4f);
    }
    void Stand(Vec3 at) {
        Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(Player().GetObject())}, {"at", {at.x, at.y, at.z}}});
        Wait(0.3);
    }
    void AimAt(const engine::Object& target) {
        const engine::Collider* box = target.GetComponent<engine::Collider>();
        const Vec3 at = box ? target.TransformPoint(box->Center()) : target.Position();
        Ask({{"do", "aim"}, {"at", {at.x, at.y, at.z}}});
        Wait(0.2);
    }
    // Turns away from the car and looks up, so that the part leaves toward open ground.
    void AimAway() {
        const Vec3 p = Player().GetObject().Position();
        Vec3 away = p - Car().GetObject().Position();
        away.y = 0;
        const Vec3 at = p + glm::normalize(away) * 10.0f + Vec3(0, 5, 0);
        Ask({{"do", "aim"}, {"at", {at.x, at.y, at.z}}});
        Wait(0.2);
    }
    std::string Hits() {
        std::string out;
        for (const auto& h : One<FPC::CameraRayCast>()->Hits)
            if (h.collider) out += " " + h.collider->GetObject().Name() + "@" + std::to_string(h.distance);
        return out;
    }
    std::string Where() {
        auto* ray = One<FPC::CameraRayCast>();
        const Vec3 p = ray->GetObject().Position(), d = ray->Direction, q = Car().GetObject().Position();
        return fmt::format(" ray {} {} {} dir {} {} {} car {} {} {}", p.x, p.y, p.z, d.x, d.y, d.z, q.x, q.y, q.z);
    }
    std::string Offer() { return View().MainButtonShown() ? View().MainButtonLabel() : std::string(); }
    SeparateDetail* Carried() { return dynamic_cast<SeparateDetail*>(Hand().CurrentLevelItem()); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }

    // With the wrench: off comes the slot's part, and it is thrown away from the car.
    engine::Ref<SeparateDetail> DetachAndThrow(const std::string& slot) {
        ++_thrown;
        Stand(StandFor(slot));
        Key("1");
        Wait(0.3);
        AimAt(Slot(slot).GetObject());
        EXPECT_EQ(Offer(), "Detach") << slot << Hits();
        Key("B");
        Wait(0.3);
        engine::Ref<SeparateDetail> part(Carried());
        EXPECT_TRUE(part) << slot;
        EXPECT_EQ(Slot(slot).Element(), nullptr) << slot << (part ? part->ID() : "") << Hits();
        // Each part is thrown from a place of its own beside the car, so that none lies where the player stands.
        Stand(Car().GetObject().Position() + Vec3(5, 0.12f, -6.0f + 3.0f * static_cast<float>(_thrown % 2)));
        AimAway();
        EXPECT_EQ(Offer(), "Throw") << slot;
        Key("B");
        Wait(1.5);
        EXPECT_EQ(Hand().CurrentLevelItem(), Hand().ReconstructionTool()) << slot;
        return part;
    }
    // With an empty hand: the loose part is taken up and fitted into the slot.
    void TakeAndFit(SeparateDetail& part, const std::string& slot) {
        Key("2");
        Wait(0.3);
        const Vec3 at = part.GetObject().Position();
        Stand(Vec3(at.x, Car().GetObject().Position().y + 0.12f, at.z - 1.5f));
        AimAt(part.GetObject());
        EXPECT_EQ(Offer(), "Take") << slot << Hits() << Where() << " part " << part.GetObject().Position().x << " "
                                   << part.GetObject().Position().y << " " << part.GetObject().Position().z;
        Key("B");
        Wait(0.3);
        EXPECT_EQ(Carried(), &part) << slot;
        Stand(StandFor(slot));
        AimAt(Slot(slot).GetObject());
        EXPECT_EQ(Offer(), "Attach") << slot << Hits() << Where();
        Key("B");
        Wait(0.3);
        EXPECT_EQ(Slot(slot).Element(), &part) << slot;
    }
    int _thrown = 0;
    // F at the car: the car mode switches on, and off again with E when the car refused the driver.
    void TryToDrive() {
        Stand(StandFor("Door Left"));
        AimAt(*Car().GetObject().Find("Body Collider"));
        Key("F");
        Wait(0.1);
    }
};

TEST_F(ReconstructionPlayTest, EveryKindOfPartComesOffAndGoesBackOnAndTheCarSaysWhatItMisses) {
    Start();
    // The bonnet opens with N and closes with N.
    Stand(StandFor("Bonnet"));
    Key("1");
    AimAt(Slot("Bonnet").GetObject());
    EXPECT_TRUE(View().ActionButtonShown());
    const engine::Object& hinge = *Slot("Bonnet").GetObject().Parent();
    const engine::Quat closed = hinge.LocalRotation();
    Key("N");
    Wait(1.5);
    EXPECT_LT(std::abs(glm::dot(hinge.LocalRotation(), closed)), 0.95f);
    AimAt(Slot("Bonnet").GetObject());
    Key("N");
    Wait(1.5);
    EXPECT_GT(std::abs(glm::dot(hinge.LocalRotation(), closed)), 0.9999f);

    // Each part comes off, is thrown, taken up and fitted again; the engine is reached with the bonnet off.
    engine::Ref<SeparateDetail> bonnet = DetachAndThrow("Bonnet");
    engine::Ref<SeparateDetail> engine = DetachAndThrow("Engine");
    ASSERT_TRUE(bonnet && engine);
    // The seat is there, so the car mode comes on, but the car names the missing engine and takes nobody.
    TryToDrive();
    EXPECT_EQ(View().Message(), "Missing: Engine");
    EXPECT_FALSE(Car().HasDriver());
    Key("E");
    Wait(0.5);
    TakeAndFit(*engine, "Engine");
    TakeAndFit(*bonnet, "Bonnet");
    // Without its seat the car lets nobody in.
    for (const char* slot : {"Door Left", "Door Right", "Boot Lid", "Seat Driver", "Wheel FL"}) {
        engine::Ref<SeparateDetail> part = DetachAndThrow(slot);
        ASSERT_TRUE(part) << slot;
        if (std::string(slot) == "Seat Driver") {
            TryToDrive();
            EXPECT_EQ(View().Message(), "Missing: Seat");
            EXPECT_FALSE(One<LevelInputCarController>()->IsActivate);
            Wait(0.5);
        }
        if (std::string(slot) == "Wheel FL") {
            TryToDrive();
            EXPECT_EQ(View().Message(), "Missing: Front left wheel");
            EXPECT_FALSE(Car().HasDriver());
            Key("E");
            Wait(0.5);
        }
        TakeAndFit(*part, slot);
    }
    TryToDrive();
    EXPECT_TRUE(Car().DriverIsPlayer());
    Key("E");
    Wait(0.5);
}

TEST_F(ReconstructionPlayTest, ASavedMapGivesTheRoadsterBackAsItWasLeft) {
    Start();
    // The plain engine comes out under the opened bonnet and the sport engine goes in; the right door lies on the
    // street.
    Stand(StandFor("Bonnet"));
    Key("1");
    AimAt(Slot("Bonnet").GetObject());
    Key("N");
    Wait(1.5);
    DetachAndThrow("Engine");
    engine::Ref<SeparateDetail> door = DetachAndThrow("Door Right");
    std::vector<SeparateDetail*> parts;
    driver->World().FindAll(parts, true);
    SeparateDetail* sport = nullptr;
    for (SeparateDetail* p : parts)
        if (p->ID() == "Roadster_EngineSport") sport = p;
    ASSERT_NE(sport, nullptr);
    // The ghosts show where the carried engine goes.
    Key("2");
    const Vec3 sportAt = sport->GetObject().Position();
    Stand(Vec3(sportAt.x, Player().GetObject().Position().y, sportAt.z - 1.5f));
    AimAt(sport->GetObject());
    Key("B");
    Wait(0.3);
    Stand(StandFor("Engine"));
    AimAt(Slot("Engine").GetObject());
    Shot("roadster-ghost");
    Key("B");
    Wait(0.3);
    ASSERT_EQ(Slot("Engine").Element(), sport);
    EXPECT_EQ(Car().GetComponent<Dravik::PlayerCarController>()->MaxSpeed, 190);
    const Vec3 doorAt = door->GetObject().Position();

    // Saved from the pause window of the Edit mode.
    Key("Escape");
    Wait(0.5);
    Click("Pause");
    Wait(0.5);
    Click("Save map");
    Wait(0.5);

    Launch("Tervansk");
    Wait(2);
    ASSERT_NE(Slot("Engine").Element(), nullptr);
    EXPECT_EQ(Slot("Engine").Element()->ID(), "Roadster_EngineSport");
    EXPECT_EQ(Slot("Door Right").Element(), nullptr);
    for (const char* fitted : {"Bonnet", "Door Left", "Boot Lid", "Seat Driver", "Seat Passenger", "Wheel FL",
                               "Wheel FR", "Wheel RL", "Wheel RR"})
        EXPECT_NE(Slot(fitted).Element(), nullptr) << fitted;
    EXPECT_EQ(Car().GetComponent<Dravik::PlayerCarController>()->MaxSpeed, 190);
    int doors = 0, engines = 0;
    std::vector<SeparateDetail*> after;
    driver->World().FindAll(after, true);
    for (SeparateDetail* p : after) {
        if (p->ID() == "Roadster_DoorRight") {
            ++doors;
            EXPECT_LT(glm::distance(p->GetObject().Position(), doorAt), 0.3f);
        }
        engines += p->ID() == "Roadster_Engine";
    }
    EXPECT_EQ(doors, 1);
    EXPECT_EQ(engines, 1);
}

}  // namespace
