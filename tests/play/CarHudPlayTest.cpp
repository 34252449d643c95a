// The driving HUD in the real game: while the player drives, the car HUD shows; a badly damaged car gets the
// repair button, and a press of it repairs the car for tickets, on the desktop by mouse and on the phone by touch.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Vec3;

class CarHudPlayTest : public playtest::PlayTest {
protected:
    // A parked car beside the player in the yard, its side within reach of the interact button.
    void Start(engine::PlatformKind platform) {
        Launch("Yard", platform);
        Wait(1.5);
        LevelItemPlayer& player = *One<LevelItemPlayer>();
        const Vec3 feet = player.GetObject().Position();
        Vec3 ahead = player.GetObject().Forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const Vec3 right(ahead.z, 0, -ahead.x);
        auto* level = One<LevelMasterWrapper>();
        engine::Object* o =
            driver->World().Instantiate("Game/Prefabs/Level/Items/Vehicles/Car", feet + right * 2.8f + Vec3(0, 0.3f, 0),
                                        engine::math::LookRotation(ahead), &level->GetObject());
        car = engine::Ref<LevelItemCar>(o->GetComponent<LevelItemCar>());
        Wait(1);
        Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(car->GetObject())}});
        Wait(0.2);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    ProfileControllerWrapper& Profile() {
        return *Vexmor::GameManager::FindController<ProfileControllerWrapper>(driver->World());
    }
    // Drives a little, then the car takes a beating down to fire.
    void DriveAndDamage(const std::string& leave) {
        EXPECT_TRUE(One<LevelInputCarController>()->IsActivate);
        EXPECT_TRUE(HasControl(leave)) << "the car HUD shows";
        EXPECT_FALSE(HasControl("Repair")) << "no repair for a sound car";
        car->ApplyDamage(car->Health() - 150);
        Wait(0.5);
        ASSERT_TRUE(car->IsLowHealth());
    }
    void ExpectRepaired(int ticketsBefore) {
        EXPECT_FALSE(car->IsLowHealth());
        EXPECT_EQ(Profile().GetAdsCurrency(), ticketsBefore - RepairPrice);
        Wait(0.3);
        EXPECT_FALSE(HasControl("Repair")) << "a repaired car needs no repair button";
    }
    static constexpr int RepairPrice = 5;
    engine::Ref<LevelItemCar> car;
};

}  // namespace

TEST_F(CarHudPlayTest, OnTheDesktopAClickOnTheRepairButtonRepairsTheDamagedCar) {
    Start(engine::PlatformKind::Desktop);
    Key("F");
    Wait(0.5);
    ASSERT_EQ(car->Driver(), One<LevelItemPlayer>());
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(0.5);
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    // The HUD's buttons are the mouse's once Shift frees the cursor.
    FreeCursor(true);
    DriveAndDamage("Leave  [E]");
    Profile().AddAdsCurrency(12);
    const int tickets = Profile().GetAdsCurrency();
    ASSERT_TRUE(HasControl("Repair")) << "a burning car gets the repair button";
    Shot("car-hud-desktop");
    Click("Repair");
    Wait(0.2);
    ExpectRepaired(tickets);
    // Damaged again and left: the button goes with the player.
    car->ApplyDamage(car->Health() - 150);
    Wait(0.3);
    EXPECT_TRUE(HasControl("Repair"));
    Key("E");
    Wait(0.3);
    EXPECT_FALSE(HasControl("Repair")) << "no repair button once the player is out";
    FreeCursor(false);
}

TEST_F(CarHudPlayTest, OnThePhoneATapOnTheRepairButtonRepairsTheDamagedCar) {
    Start(engine::PlatformKind::Phone);
    Click("Drive");
    Wait(0.5);
    ASSERT_EQ(car->Driver(), One<LevelItemPlayer>());
    DriveAndDamage("Leave");
    Profile().AddAdsCurrency(7);
    const int tickets = Profile().GetAdsCurrency();
    ASSERT_TRUE(HasControl("Repair"));
    Shot("car-hud-phone");
    Click("Repair");
    Wait(0.2);
    ExpectRepaired(tickets);
}
