// Taking a parked car in the real game, driving it and getting out, by keys and by the phone's touch buttons.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "game/ai/states/Attack.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/LevelInputCarController.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/camera/CarCamera.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Vec3;

// Measures over the ground alone and drops the height, so (0, 5, 0) and (3, 0, 4) are 5 apart. A
// player put out right above the car therefore counts as 0 away from it.
float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

// Each test first gets its car through Start, TakeTheCarBesideTheTownStart or, in the newcomers'
// test, the latter after some checks on foot. The other helpers then read the shared car field and
// look up the player and the controller in the running world.
class CarPlayTest : public playtest::PlayTest {
protected:
    // Leaves the test one press away from driving: the car is parked and the view is on it, but F
    // or the Drive button is still to be pressed by the test.
    void Start(engine::PlatformKind platform) {
        Launch("Yard", platform);
        Wait(1.5);
        LevelItemPlayer& player = Player();
        const Vec3 feet = player.GetObject().Position();
        // The height is taken out before normalizing, so that the car stands level however the
        // view is tilted. The player must not face straight up or down, as nothing would be left
        // to normalize.
        Vec3 ahead = player.GetObject().Forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        // A parked car beside the player, facing the open yard, its side within reach of the interact button.
        const Vec3 right(ahead.z, 0, -ahead.x);
        const engine::Quat along = engine::math::LookRotation(ahead);
        auto* level = One<LevelMasterWrapper>();
        // The yard's barrels stand in the way of the drive, and a car that rams one is blown up.
        std::vector<LevelBarrel*> barrels;
        // The barrels are gathered into a list before the first is destroyed, so the loop does not
        // walk the world while it changes.
        driver->World().FindAll(barrels, true);
        for (LevelBarrel* barrel : barrels) driver->World().Destroy(barrel->GetObject());
        // With the player at the origin facing (0, 0, 1), right is (1, 0, 0) and the car appears
        // at (2.8, 0.3, 0). It starts a little above the ground and has the second below to
        // settle.
        engine::Object* o =
            driver->World().Instantiate("Game/Prefabs/Level/Items/Vehicles/Car", feet + right * 2.8f + Vec3(0, 0.3f, 0),
                                        along, &level->GetObject());
        car = engine::Ref<LevelItemCar>(o->GetComponent<LevelItemCar>());
        Wait(1);
        // The aim comes after the car has settled, so that it is taken at the place where the car
        // rests. The short wait gives the game some frames to notice what the view is on before a
        // test presses a key.
        Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(car->GetObject())}});
        Wait(0.2);
    }
    // In the town: walks up to the parked car nearest the start, aiming at it, and takes it with F.
    void TakeTheCarBesideTheTownStart() {
        // The parked car nearest the player's start.
        std::vector<LevelItemCar*> cars;
        driver->World().FindAll(cars, false);
        // The search below begins with cars.front(), which needs a list that is not empty.
        ASSERT_FALSE(cars.empty());
        const Vec3 start = Player().GetObject().Position();
        LevelItemCar* nearest = cars.front();
        // The comparison is strict, so of two cars equally far away the earlier in the list stays
        // chosen.
        for (LevelItemCar* c : cars)
            if (Flat(c->GetObject().Position(), start) < Flat(nearest->GetObject().Position(), start)) nearest = c;
        car = engine::Ref<LevelItemCar>(nearest);
        ASSERT_LT(Flat(car->GetObject().Position(), start), 15) << "a car stands beside the start";
        const uint64_t body = playtest::PlayDriver::IdOf(*car->GetObject().Find("Body Collider"));
        // Walks until the car's origin is within 3.2 m, about the reach that Start sets up. The 40
        // rounds of 0.15 s end the walk after some 6 s if something blocks the way, and
        // ExpectDriving then reports that the car was not taken.
        for (int i = 0; i < 40 && Flat(car->GetObject().Position(), Player().GetObject().Position()) > 3.2f; ++i) {
            // The aim is renewed each round because the direction to the car shifts as the player
            // walks, and W goes where he faces. W stays down between rounds and is let go once,
            // after the loop.
            Ask({{"do", "aim"}, {"id", body}});
            Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
            Wait(0.15);
        }
        Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
        // The last round moved the player after its aim, so the view is set on the car again
        // before F.
        Ask({{"do", "aim"}, {"id", body}});
        Wait(0.3);
        Key("F");
        Wait(0.3);
        ExpectDriving();
    }
    // Looked up anew on each call. It is also used while the player's object is inactive in the
    // car, as ExpectDriving does.
    LevelItemPlayer& Player() { return *One<LevelItemPlayer>(); }
    LevelInputCarController& Driving() { return *One<LevelInputCarController>(); }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    // The control with the label, as the player sees it now.
    Json Control(const std::string& label) {
        // Asks for the controls afresh, since they change between walking and driving. The label
        // must match in full, and the first match wins.
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>() == label) return c;
        // An ASSERT can stand only in a function that returns nothing, so a missing control is
        // recorded as a failure and a null value goes back. Hold checks for that null.
        ADD_FAILURE() << "no control '" << label << "'";
        return Json();
    }
    // Holds a finger on the control for the seconds.
    void Hold(const std::string& label, double seconds, int finger = 1) {
        // The finger goes to the middle of the control: a rect of {100, 200, 80, 60} gives (140,
        // 230). The point is worked out once, so the finger lifts where it came down.
        const Json c = Control(label);
        if (c.is_null()) return;
        const Json at = {c["rect"][0].get<float>() + c["rect"][2].get<float>() / 2,
                         c["rect"][1].get<float>() + c["rect"][3].get<float>() / 2};
        Ask({{"do", "touch"}, {"finger", finger}, {"state", "down"}, {"at", at}});
        Wait(seconds);
        Ask({{"do", "touch"}, {"finger", finger}, {"state", "up"}, {"at", at}});
    }
    // Checks the drive from every side that has to agree: the car's driver, the active controller,
    // the hidden player and the main camera following this car. A failed ASSERT here ends this
    // helper, not the calling test.
    void ExpectDriving() {
        ASSERT_TRUE(car->HasDriver());
        EXPECT_EQ(car->Driver(), &Player());
        EXPECT_TRUE(Driving().IsActivate);
        EXPECT_FALSE(Player().GetObject().ActiveInHierarchy()) << "the player sits in the car";
        engine::Camera* view = engine::Camera::Main(driver->World());
        ASSERT_NE(view, nullptr);
        auto* rig = view->GetObject().GetComponent<CarCamera>();
        ASSERT_NE(rig, nullptr) << "the car camera shows the drive";
        EXPECT_EQ(rig->Target(), &car->GetObject());
    }
    void ExpectOnFoot() {
        EXPECT_FALSE(car->HasDriver());
        EXPECT_FALSE(Driving().IsActivate);
        EXPECT_TRUE(Player().GetObject().ActiveInHierarchy());
        EXPECT_FALSE(Player().Vehicle);
    }

    // Empty until Start or TakeTheCarBesideTheTownStart sets it. The helpers use it without a
    // check, so one of those two must come first.
    engine::Ref<LevelItemCar> car;
};

TEST_F(CarPlayTest, FTakesTheCarWasdDrivesItAndEPutsThePlayerOutAboveIt) {
    Start(engine::PlatformKind::Desktop);
    Shot("car-parked");
    Key("F");
    Wait(0.5);
    ExpectDriving();
    const Vec3 parked = car->GetObject().Position();
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(2);
    Shot("car-driving");
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    EXPECT_GT(Flat(parked, car->GetObject().Position()), 5) << "W drives the car forward";
    // Brake to a stop, then leave: the player stands on the spot, above the car, with no throw.
    Ask({{"do", "key"}, {"key", "S"}, {"state", "down"}});
    Ask({{"do", "key"}, {"key", "Space"}, {"state", "down"}});
    Wait(3);
    Ask({{"do", "key"}, {"key", "S"}, {"state", "up"}});
    Ask({{"do", "key"}, {"key", "Space"}, {"state", "up"}});
    Wait(1);
    // Read after the keys are up and a further second has passed, so that the distances below show
    // the player's movement and not the car still rolling.
    const Vec3 stopped = car->GetObject().Position();
    Key("E");
    // Two checks follow: within 1 m right after leaving shows where he is put, and within 2 m
    // after another 1.5 s shows that he was not flung away.
    Wait(0.1);
    ExpectOnFoot();
    EXPECT_LT(Flat(stopped, Player().GetObject().Position()), 1) << "out above a standing car";
    Wait(1.5);
    Shot("car-left");
    EXPECT_LT(Flat(stopped, Player().GetObject().Position()), 2) << "no throw from a standing car";
}

TEST_F(CarPlayTest, InTheTownThePlayerWalksUpToTheCarBesideTheStartAndDrivesOff) {
    Launch("Tervansk");
    Wait(1.5);
    TakeTheCarBesideTheTownStart();
    const Vec3 parked = car->GetObject().Position();
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(2);
    Shot("car-town");
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    EXPECT_GT(Flat(parked, car->GetObject().Position()), 8);
    Key("E");
    ExpectOnFoot();
}

// A newcomer to the map sleeps until the player is near: beside him on foot, and beside the car he drives. Out of
// the car the zone is back with him; in Edit mode it is off, and what was set down inside wakes when Play begins.
TEST_F(CarPlayTest, NewcomersWakeBesideThePlayerOnFootAndInTheCarHeDrives) {
    Launch("Tervansk");
    Wait(1.5);
    auto* level = One<LevelMasterWrapper>();
    // Sets a bystander 6 m from the given point. If none is made it returns an empty reference,
    // and the ASSERT_TRUE on the result stops the test before anything is read through it.
    const auto arrive = [&](Vec3 near) {
        engine::Object* o =
            driver->World().Instantiate("Game/Prefabs/Level/Items/Characters/BystanderA", near + Vec3(6, 0.2f, 0),
                                        engine::Quat(1, 0, 0, 0), level->LevelField());
        EXPECT_NE(o, nullptr);
        return o ? engine::Ref<engine::Object>(*o) : engine::Ref<engine::Object>();
    };
    const engine::Ref<engine::Object> walker = arrive(Player().GetObject().Position());
    Wait(1);
    ASSERT_TRUE(walker);
    EXPECT_TRUE(walker->ActiveInHierarchy()) << "beside the player on foot";
    TakeTheCarBesideTheTownStart();
    // A second newcomer is needed here, because the first was already awake before the player took
    // the car.
    const engine::Ref<engine::Object> passer = arrive(car->GetObject().Position());
    Wait(1);
    ASSERT_TRUE(passer);
    EXPECT_TRUE(passer->ActiveInHierarchy()) << "beside the car the player drives";

    // Checked at once: a passer-by may take the car that the player left.
    Key("E");
    Wait(0.1);
    ExpectOnFoot();
    const engine::Ref<engine::Object> zone(One<LevelPlayerInterestZone>()->GetObject());
    EXPECT_LT(glm::distance(zone->Position(), Player().GetObject().Position()), 0.01f) << "back with the player";
    Key("Escape");
    Wait(1);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Edit");
    EXPECT_FALSE(zone->ActiveInHierarchy()) << "off in Edit mode";
    const Vec3 p = Player().GetObject().Position();
    const Json made = Ask({{"do", "spawn"}, {"item", "BystanderB"}, {"at", {p.x + 4, p.y - 0.8f, p.z}}});
    // The spawn answer carries the new object's id, which leads to exactly this character among
    // the many in the town. The reference is tested again after the switch to Play, before it is
    // used.
    const engine::Ref<LevelItemCharacter> setDown(
        *driver->ObjectOf(made["id"].get<uint64_t>())->GetComponent<LevelItemCharacter>());
    Wait(1);
    Key("Escape");
    Wait(1);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    EXPECT_TRUE(zone->ActiveInHierarchy());
    ASSERT_TRUE(setDown);
    EXPECT_TRUE(setDown->IsActivate) << "set down in Edit mode beside the player, it wakes in Play mode";
}

TEST_F(CarPlayTest, LeavingAtSpeedThrowsThePlayerOutAlongTheCar) {
    Start(engine::PlatformKind::Desktop);
    Key("F");
    Wait(0.5);
    ExpectDriving();
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Wait(1.5);
    // Velocity and position are taken before E, with W still held, so they describe the car at the
    // moment of leaving. The ASSERT on the speed also keeps the later normalize away from a zero
    // vector.
    const Vec3 v = car->OldVelocity();
    ASSERT_GT(glm::length(v), 6) << "under way";
    const Vec3 at = car->GetObject().Position();
    Key("E");
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    ExpectOnFoot();
    const Vec3 out = Player().GetObject().Position();
    // The dot product gives the distance along the direction of travel. With the car going along
    // +z at z 10 and the player out at z 7 it is 3, which passes; a player put out in front would
    // give a negative number.
    EXPECT_GT(glm::dot(at - out, glm::normalize(v)), 2) << "put out behind the car";
    Wait(0.3);
    // More than 0.5 m in 0.3 s needs an average above roughly 1.7 m/s along the car's course, so
    // merely dropping to the ground does not pass.
    EXPECT_GT(glm::dot(Player().GetObject().Position() - out, glm::normalize(v)), 0.5f)
        << "thrown along with the car's momentum";
}

TEST_F(CarPlayTest, SwitchingToEditModeWhileDrivingLeavesTheCarFirst) {
    Start(engine::PlatformKind::Desktop);
    Key("F");
    Wait(0.3);
    ExpectDriving();
    Key("Escape");
    Wait(0.3);
    EXPECT_EQ(Ask({{"do", "status"}})["mode"], "Edit");
    // ExpectOnFoot is not used here, because it also wants the player's object active. This test
    // checks that only once Play mode is back.
    EXPECT_FALSE(car->HasDriver());
    EXPECT_FALSE(Driving().IsActivate);
    EXPECT_FALSE(Player().Vehicle);
    Key("Escape");
    Wait(0.3);
    EXPECT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    EXPECT_TRUE(Player().GetObject().ActiveInHierarchy());
}

TEST_F(CarPlayTest, AnAiDriverIsPulledOutBesideTheCarAndTurnsOnThePlayer) {
    Start(engine::PlatformKind::Desktop);
    // In the open yard ahead of the player, where a walker finds ground around it.
    Vec3 ahead = Player().GetObject().Forward();
    ahead.y = 0;
    const Vec3 at = Player().GetObject().Position() + glm::normalize(ahead) * 6.0f;
    const Json spawned = Ask({{"do", "spawn"}, {"item", "BystanderA"}, {"at", {at.x, at.y, at.z}}});
    LevelItemCharacter* person = nullptr;
    std::vector<LevelItemCharacter*> all;
    driver->World().FindAll(all, true);
    for (LevelItemCharacter* c : all)
        if (playtest::PlayDriver::IdOf(c->GetObject()) == spawned["id"].get<uint64_t>()) person = c;
    ASSERT_NE(person, nullptr);
    Wait(0.5);
    ASSERT_FALSE(person->IsDead);
    // The seat is linked from both ends, the person to the car and the car to its driver, before
    // the car's own driving is switched on.
    person->GetInCar(car.Get());
    car->InjectDriver(person);
    car->EnableAi(nullptr, 0);
    Wait(0.5);
    // A driven car stands on its wheels: the view finds it by the body's collider.
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*car->GetObject().Find("Body Collider"))}});
    Wait(0.2);
    // Worked out before F, while the car is where the driver will leave it. For a car at the
    // origin facing +z this is (3, 2, 0); Flat ignores the 2, so how far he has dropped does not
    // matter.
    const Vec3 side = car->GetObject().Position() + car->GetObject().Right() * 3.0f + Vec3(0, 2, 0);
    Key("F");
    EXPECT_FALSE(person->Vehicle);
    // Put out 3 m to the right (and 2 m up, from where it drops to its feet).
    EXPECT_LT(Flat(person->GetObject().Position(), side), 0.5f);
    EXPECT_FALSE(car->AiIsEnable);
    // The one press of F both put the old driver out and seated the player.
    ExpectDriving();
    Wait(0.2);
    auto* ai = person->GetObject().GetComponentInChildren<CharacterAi>(true);
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(ai->Behaviour(), nullptr);
    EXPECT_TRUE(ai->Behaviour()->IsCurrentState<CharacterAiDefaultStates::Attack>()) << "it fights, not just looks";
    EXPECT_EQ(ai->Target(), Player().GetAttackEntity()) << "the player, or the car he sits in";
}

TEST_F(CarPlayTest, OnAPhoneTheTouchButtonsTakeDriveAndLeaveTheCar) {
    Start(engine::PlatformKind::Phone);
    Click("Drive");
    Wait(0.5);
    ExpectDriving();
    const Vec3 parked = car->GetObject().Position();
    Hold("GAS", 1.5);
    Shot("car-phone");
    EXPECT_GT(Flat(parked, car->GetObject().Position()), 5) << "the gas button drives";
    const Vec3 heading = car->GetObject().Forward();
    const Json gas = Control("GAS");
    // A second finger rests near the button's corner and keeps the gas down, while Hold steers
    // with finger 1. The numbers must differ for both touches to last at once.
    const Json at = {gas["rect"][0].get<float>() + 20, gas["rect"][1].get<float>() + 20};
    Ask({{"do", "touch"}, {"finger", 2}, {"state", "down"}, {"at", at}});
    Hold("<icon=arrow-right-bold>", 1);
    Ask({{"do", "touch"}, {"finger", 2}, {"state", "up"}, {"at", at}});
    // Turning from (0, 0, 1) toward +x, which is right, makes the y of this cross product
    // positive. On level ground 0.05 is a turn of about 3 degrees.
    EXPECT_GT(glm::cross(heading, car->GetObject().Forward()).y, 0.05f) << "the right button turns right";
    Hold("BRAKE", 3);
    // The latching brake holds the handbrake on between two taps.
    Click("HOLD");
    Wait(0.2);
    Shot("car-phone-hold");
    // The tap is over by now, so the 1 shows that the brake stays on without a finger.
    EXPECT_EQ(car->ExternalControl()->HandbrakeInput, 1);
    Click("HOLD");
    Wait(0.2);
    EXPECT_EQ(car->ExternalControl()->HandbrakeInput, 0);
    // Leaving with a finger still on the gas: the next drive does not start with it held.
    const Json held = Control("GAS");
    const Json on = {held["rect"][0].get<float>() + 30, held["rect"][1].get<float>() + 30};
    Ask({{"do", "touch"}, {"finger", 3}, {"state", "down"}, {"at", on}});
    Wait(0.2);
    Click("Leave");
    Wait(0.2);
    ExpectOnFoot();
    // The finger lifts only once the player is on foot, so the lift falls outside any drive.
    Ask({{"do", "touch"}, {"finger", 3}, {"state", "up"}, {"at", on}});
    Wait(2);
    // Leaving put the player above the car, so he is set down 2.6 m to its right, near the
    // distance used in Start, to take it again.
    const Vec3 beside = car->GetObject().Position() + car->GetObject().Right() * 2.6f + Vec3(0, 1, 0);
    Ask({{"do", "place"},
         {"id", playtest::PlayDriver::IdOf(Player().GetObject())},
         {"at", {beside.x, beside.y, beside.z}}});
    Wait(0.5);
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*car->GetObject().Find("Body Collider"))}});
    Wait(0.3);
    Click("Drive");
    Wait(1);
    ExpectDriving();
    // No control is touched in this second drive, so the car should hardly move. Gas left over
    // from finger 3 would have had a full second to speed it up.
    EXPECT_LT(car->ExternalControl()->Speed(), 3);
}

}  // namespace
