// A car on the town's Factory Street, driven through its facade with the car camera following: behind the car and
// from the seat, in pictures; rolled onto its roof, it hops up on a steering input and lands on its wheels when
// the driver levels it in the air.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/common/PositionAndRotationHelper.h"
#include "game/level/items/LevelItem.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/CarFlyRotation.h"
#include "game/vehicles/CarFlyRotationJoystick.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/camera/CarCamera.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Json;
using engine::Vec3;

constexpr const char* CarPath = "Game/Prefabs/Level/Items/Vehicles/Car";

class CarCameraPlayTest : public playtest::PlayTest {
protected:
    engine::World& World() { return driver->World(); }

    // The base car, set down over the point and left to settle.
    engine::Object& PlaceCar(Vec3 at, engine::Quat rotation) {
        engine::Object* car = World().Instantiate(CarPath, at, rotation, World().Find("Level"));
        EXPECT_NE(car, nullptr);
        car->GetComponent<LevelItem>()->SetSpawnedFromUi();
        return *car;
    }
    // Takes the wheel as the testing key does, and hands the rig the car as taking it will.
    CarCamera& Drive(engine::Object& car) {
        CarExternalControl& control = *car.GetComponent<CarExternalControl>();
        control.OnDriverChanged.Invoke(car.GetComponent<LevelItemCar>());
        engine::Object* rig = World().Find("Level/CarCamera");
        EXPECT_NE(rig, nullptr);
        rig->SetActive(true);
        engine::Object& view = *rig->Find("Outer/Camera");
        view.SetTag("MainCamera");
        CarCamera& camera = *view.GetComponent<CarCamera>();
        camera.SetTarget(&car);
        return camera;
    }
    // Frames with the input written before each, as the driving input does.
    void Hold(engine::Object& car, double seconds, float steer, float throttle) {
        CarExternalControl& control = *car.GetComponent<CarExternalControl>();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            control.SetInput(steer, throttle, false);
            Ask({{"do", "wait"}, {"frames", 1}});
        }
    }
    // Pictures are written when TERVANSK_SHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
};

TEST_F(CarCameraPlayTest, TheCameraFollowsACarDrivenDownFactoryStreetFromBehindAndFromTheSeat) {
    StoreFpsTested();
    Launch("Tervansk");
    Wait(1.5);
    // Facing east in the eastbound lane of the street south of the square.
    engine::Object& car = PlaceCar({-20, 1.2f, -72.5f}, engine::math::Euler(0, 90, 0));
    Wait(0.5);
    CarCamera& camera = Drive(car);
    Hold(car, 3, 0, 1);
    const float speed = car.GetComponent<CarExternalControl>()->Speed();
    EXPECT_GT(speed, 30);
    EXPECT_GT(car.Position().x, -5);

    // Behind: the car ahead of the camera, in the middle of the picture and seen from above its roof.
    EXPECT_EQ(camera.CurrentViewMode(), CarCamera::Behind);
    const Vec3 toCar = car.Position() - camera.GetObject().Position();
    EXPECT_GT(glm::dot(toCar, car.Forward()), 3);
    EXPECT_GT(camera.GetObject().Position().y, car.Position().y + 1.5f);
    const Vec3 onScreen = camera.Camera()->WorldToViewportPoint(car.Position() + Vec3{0, 1, 0});
    EXPECT_NEAR(onScreen.x, 0.5f, 0.15f);
    EXPECT_GT(camera.Camera()->FieldOfView(), 60.5f);
    Shot("car-camera-behind");

    // The view key puts the camera in the seat, looking along the car.
    Key("L");
    Hold(car, 0.5, 0, 0.5f);
    EXPECT_EQ(camera.CurrentViewMode(), CarCamera::Seat);
    EXPECT_LT(glm::length(camera.GetObject().Position() - car.Position()), 2);
    EXPECT_GT(glm::dot(camera.GetObject().Forward(), car.Forward()), 0.95f);
    Shot("car-camera-seat");
    Key("L");
    Ask({{"do", "wait"}, {"frames", 2}});
    EXPECT_EQ(camera.CurrentViewMode(), CarCamera::Behind);

    // A dent shakes the view and flashes cracks over it.
    camera.ShowDamageEffect(1);
    float shake = 0;
    for (int i = 0; i < 15; ++i) {
        Ask({{"do", "wait"}, {"frames", 1}});
        shake = std::max(shake, glm::length(camera.GetObject().LocalPosition()));
    }
    engine::Object& crack = *World().Find("Level/CarCamera/Outer/Camera/Glass/Crack1");
    EXPECT_NEAR(crack.GetComponent<engine::Image>()->GetColor().a, 1, 0.05f);
    EXPECT_GT(shake, 0.05f);
    Shot("car-camera-crash");
    Wait(1.5);
    EXPECT_EQ(crack.GetComponent<engine::Image>()->GetColor().a, 0);
}

TEST_F(CarCameraPlayTest, ACarOnItsRoofHopsOnASteeringInputAndThrottleInTheAirLandsItOnItsWheels) {
    StoreFpsTested();
    Launch("Tervansk");
    Wait(1.5);
    engine::Object& car = PlaceCar({-20, 2.0f, -72.5f}, engine::math::Euler(0, 90, 180));
    Wait(2);
    EXPECT_LT(car.Up().y, -0.9f) << "on its roof";
    Drive(car);
    Wait(0.5);
    EXPECT_TRUE(car.GetComponent<CarFlyRotation>()->IsFlying());
    Shot("car-camera-roof");
    // Still or sliding for a second, it hops at once and rolls back.
    float hop = 0;
    for (int i = 0; i < 90 && hop < 5; ++i) {
        Hold(car, 1.0 / 60, 1, 0);
        hop = car.GetComponent<engine::Rigidbody>()->Velocity().y;
    }
    EXPECT_GT(hop, 5) << "the hop";
    // The driver cannot turn it for two seconds; then throttle levels it for the landing.
    Hold(car, 1.9, 0, 0);
    EXPECT_FALSE(car.GetComponent<CarFlyRotation>()->CanFlyRotation);
    Hold(car, 0.3, 0, 0);
    EXPECT_TRUE(car.GetComponent<CarFlyRotation>()->CanFlyRotation);
    Hold(car, 1.5, 0, 1);
    Hold(car, 2, 0, 0);
    EXPECT_GT(car.Up().y, 0.8f) << "back on its wheels";
    EXPECT_LT(car.Position().y, 2);
    Shot("car-camera-righted");
}

TEST_F(CarCameraPlayTest, OnThePhoneTheInAirStickFollowsAThumbDraggedAcrossIt) {
    StoreFpsTested();
    Launch("Tervansk", engine::PlatformKind::Phone);
    Wait(1.5);
    engine::Object* hud = World().Find("Level/Hud");
    ASSERT_NE(hud, nullptr);
    engine::Object& stickObject = *World().Instantiate("Game/Prefabs/Level/Hud/CarFlyJoystick", hud);
    auto& stick = *stickObject.GetComponent<CarFlyRotationJoystick>();
    Wait(0.2);
    const engine::Vec2 viewport = Vexmor::PositionAndRotationHelper::GetViewportPosition(
        *hud->GetComponent<engine::Canvas>(), *stickObject.GetComponent<engine::RectTransform>());
    // The driver's screen places count from the top left.
    const engine::Vec2 at{viewport.x * 1280, (1 - viewport.y) * 720};
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "down"}, {"at", {at.x, at.y}}});
    Ask({{"do", "wait"}, {"frames", 2}});
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "move"}, {"at", {at.x + 100, at.y}}});
    Ask({{"do", "wait"}, {"frames", 2}});
    EXPECT_GT(stick.Axis().x, 0.5f);
    EXPECT_NEAR(stick.Axis().y, 0, 0.1f);
    Shot("car-fly-stick");
    Ask({{"do", "touch"}, {"finger", 0}, {"state", "up"}, {"at", {at.x + 100, at.y}}});
    Ask({{"do", "wait"}, {"frames", 2}});
    EXPECT_EQ(stick.Axis(), engine::Vec2(0));
}

}  // namespace
