// The car camera: the field of view over speed and its kick, the shakes by speed and landing, the offset by car
// scale and settings, the orbit drag and its spring-back, the pull-in in front of a wall, the seat view, the orbit
// in the air applied for its frame only, and crack overlays beyond the crack points left hidden.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/scene/Camera.h"
#include "engine/ui/Image.h"
#include "game/vehicles/camera/CameraAroundCarRotation.h"
#include "game/vehicles/camera/CameraCollision.h"
#include "game/vehicles/camera/CarCamera.h"
#include "game/vehicles/camera/CarCameraSettings.h"
#include "tests/game/vehicles/CarFixture.h"

namespace {

constexpr float Frame = 1.0f / 60;
// Both the street and the wall of the pull-in test are put on this layer, so that the rig's camera
// takes them for ground.
constexpr int GroundLayer = 15;

// The pointer of an orbit area, placed by the test.
class TestPointer : public Vexmor::ClickHandler {
public:
    // Left empty so that the base's own per-frame update does not run here, and a frame leaves the
    // position as At wrote it.
    void Update() override {}
    void At(engine::Vec2 p) { _position = p; }
};

// Tests here share one rig and camera. A case makes a car with FlyingCar, hands it to the camera
// with Follow, lets time pass with Run and, where it loops, clears up with Drop before the next
// car comes.
class CarCameraTest : public cartest::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // Must come before the rig is instantiated, because the rig names this component.
        engine::Types::Global().RegisterComponent<TestPointer>("TestPointer");
        Write("Game/Prefabs/Test/CameraCar.json",
              R"({"base": "Game/Prefabs/Test/Car", "components": {"CarCameraSettings": {}}})");
        // Three overlays share two crack points, which leaves one overlay over. Crack3 stands at
        // (5, 5) from the start, so that a test can tell whether it was moved. Outer's (0, 2, -6)
        // is the offset the camera tests work from.
        Write("Game/Prefabs/Test/Rig.json", R"({"name": "Center", "children": [
            {"name": "Orbit", "components": {"TestPointer": {}, "CameraAroundCarRotation": {"_clickHandler": "@."}}},
            {"name": "Outer", "position": [0, 2, -6], "children": [
              {"name": "Camera", "components": {"Camera": {},
                "CarCamera": {"AroundCarRotation": "@/Orbit", "_brokenGlassPoints": [[10, 20], [30, 40]],
                              "_brokenGlassView": ["@Crack1", "@Crack2", "@Crack3"]}},
               "children": [{"name": "Crack1", "components": {"Image": {}}},
                            {"name": "Crack2", "components": {"Image": {}}},
                            {"name": "Crack3", "position": [5, 5, 0], "components": {"Image": {}}}]}]}]})");
        rig = world->Instantiate("Game/Prefabs/Test/Rig", {0, 0, 0}, {1, 0, 0, 0}, nullptr);
        cam = rig->Find("Outer/Camera")->GetComponent<CarCamera>();
        orbit = rig->Find("Orbit")->GetComponent<CameraAroundCarRotation>();
        pointer = rig->Find("Orbit")->GetComponent<TestPointer>();
        // The camera counts only the ground layer as ground.
        engine::Object& ground = world->CreateObject("Street");
        ground.SetLayer(GroundLayer);
        ground.SetPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, the slab has its top at y = 0. It reaches 1000 m to
        // each side, beyond the farthest car, which a case places at x = 650.
        ground.AddComponent<engine::BoxCollider>().SetSize({2000, 1, 2000});
    }
    // A car held in the air at a steady speed, well clear of the ground.
    engine::Object& FlyingCar(float kmh, engine::Vec3 at = {0, 50, 0}) {
        engine::Object& car = MakeCar(at, {1, 0, 0, 0}, "Game/Prefabs/Test/CameraCar");
        Body(car).SetUseGravity(false);
        // Metres per second, so 36 km/h gives 10. The field is shared: making another car changes
        // the speed Run gives to the one being followed.
        speed = kmh / 3.6f;
        Body(car).SetVelocity({0, 0, speed});
        return car;
    }
    void Run(float seconds, const std::function<void()>& each = {}) {
        // Adding a half rounds to the nearest whole frame, so Run(Frame) is exactly one frame and
        // a float quotient just under a whole number loses none.
        for (int i = 0; i < static_cast<int>(seconds / Frame + 0.5f); ++i) {
            // The speed is written again before each frame, so nothing the last frame did to it
            // adds up. The callback comes after the frame and sees its result.
            if (target) {
                // The gearbox reads the speed from the vehicle model, which runs only with a driver.
                Body(*target).SetVelocity({0, 0, speed});
                Physics(*target).localVehicleVelocity = {0, 0, speed};
            }
            world->Frame(Frame);
            if (each) each();
        }
    }
    // The fixture and the camera must name the same car, or Run would drive one while the camera
    // follows another.
    void Follow(engine::Object& car) {
        target = &car;
        cam->SetTarget(&car);
    }
    // Both pointers are cleared before the car is destroyed, since Run writes to its target on
    // each frame and would otherwise reach a car that is gone.
    void Drop(engine::Object& car) {
        target = nullptr;
        cam->SetTarget(nullptr);
        world->Destroy(car);
    }
    float Fov() const { return cam->Camera()->FieldOfView(); }
    // The rig gives Camera no position of its own under Outer, so whatever offset it has there is
    // the shake.
    engine::Vec3 Shake() const { return cam->GetObject().LocalPosition(); }

    engine::Object* rig = nullptr;
    engine::Object* target = nullptr;
    CarCamera* cam = nullptr;
    CameraAroundCarRotation* orbit = nullptr;
    TestPointer* pointer = nullptr;
    float speed = 0;
};

TEST_F(CarCameraTest, TheViewWidensFromSixtyDegreesAtRestToNinetyAtTwoHundredAndFiftyKmh) {
    // The expected view is 60 + 30 x min(kmh, 250) / 250 degrees: 125 km/h gives 75, and 300 stays
    // at 90.
    for (const auto& [kmh, fov] : {std::pair{0.0f, 60.0f}, {125.0f, 75.0f}, {250.0f, 90.0f}, {300.0f, 90.0f}}) {
        engine::Object& car = FlyingCar(kmh, {kmh, 50, 0});
        Control(car).AccelerationInput = 1;
        Follow(car);
        Run(15);
        EXPECT_NEAR(Fov(), fov, 0.3f) << kmh;
        Drop(car);
        Run(0.1f);
    }
}

TEST_F(CarCameraTest, EasingOffAboveFortyKmhAndPressingAgainKicksTheViewWideForAMoment) {
    // The two speeds lie on either side of the 40 km/h threshold, so the same throttle play must
    // kick in one case and do nothing in the other.
    for (const auto& [kmh, kick] : {std::pair{41.0f, 10.0f}, {39.0f, 0.0f}}) {
        engine::Object& car = FlyingCar(kmh, {kmh * 10, 50, 0});
        Control(car).AccelerationInput = 1;
        Follow(car);
        Run(12);
        const float settled = Fov();
        Control(car).AccelerationInput = 0;
        // A single frame off the throttle is enough to count as easing off.
        Run(Frame);
        Control(car).AccelerationInput = 1;
        float widest = 0;
        // The kick passes quickly, so the widest view of the half second is kept instead of the
        // one at its end.
        Run(0.5f, [&] { widest = std::max(widest, Fov()); });
        EXPECT_NEAR(widest - settled, kick, 0.6f) << kmh;
        Run(1.2f);
        EXPECT_NEAR(Fov(), settled, 0.2f) << kmh;
        Drop(car);
        Run(0.1f);
    }
}

TEST_F(CarCameraTest, TheCameraShakesFromOneHundredKmhHarderUpToTwoHundredAndOnHardLandings) {
    struct Case {
        float kmh, landing, reach;
    };
    // Reach: 0.075 x min(speed, 200) / 200 sideways; a landing of 50 shakes by 0.5 x 2 on every axis, also at a
    // speed whose own shake would otherwise cut it short.
    for (const Case& k : {Case{99, 0, 0}, Case{100, 0, 0.0375f}, Case{300, 0, 0.075f}, Case{0, 1, 0}, Case{0, 50, 1},
                          Case{150, 50, 1}}) {
        engine::Object& car = FlyingCar(k.kmh, {k.kmh + k.landing * 10, 50, 0});
        Follow(car);
        Run(0.2f);
        if (k.landing > 0) cam->ShowGroundedEffect(k.landing);
        float widest = 0;
        // The shake differs from frame to frame, so the largest offset in a second is measured and
        // has to fall between half the reach and the full reach. With a reach of 0 the camera has
        // to stay still.
        Run(1, [&] { widest = std::max({widest, std::abs(Shake().x), std::abs(Shake().y)}); });
        EXPECT_LE(widest, k.reach + 1e-4f) << k.kmh << " " << k.landing;
        EXPECT_GE(widest, k.reach * 0.5f) << k.kmh << " " << k.landing;
        // Shaking by speed leaves the depth alone, while a landing moves that axis too, so the
        // check holds for cases without a landing.
        if (k.landing == 0) {
            EXPECT_EQ(Shake().z, 0);
        }
        Drop(car);
        Run(1.2f);
    }
}

TEST_F(CarCameraTest, TheOffsetGrowsWithCarsLargerThanOneAndFollowsTheirSettings) {
    struct Case {
        float scale, height, distance;
        engine::Vec3 offset;
    };
    // The base offset (0, 2, -6) is multiplied by the scale, but by no less than 1, then its
    // height and distance by the settings. Scale 2 with 1.5 and 0.5 gives 2 x 2 x 1.5 = 6 up and 6
    // x 2 x 0.5 = 6 back.
    for (const Case& k : {Case{0.5f, 1, 1, {0, 2, -6}}, Case{2, 1, 1, {0, 4, -12}}, Case{2, 1.5f, 0.5f, {0, 6, -6}}}) {
        engine::Object& car = FlyingCar(0, {k.scale * 100, 50, 0});
        car.SetLocalScale(engine::Vec3{k.scale});
        car.GetComponent<CarCameraSettings>()->Height = k.height;
        car.GetComponent<CarCameraSettings>()->Distance = k.distance;
        Follow(car);
        Run(0.1f);
        const engine::Vec3 o = cam->Outer()->LocalPosition();
        EXPECT_NEAR(glm::length(o - k.offset), 0, 1e-3f) << k.scale << " " << k.height << " " << k.distance;
        Drop(car);
        Run(0.1f);
    }
}

TEST_F(CarCameraTest, DraggingOrbitsTheViewWithinItsPitchLimitsAndItSpringsBackThreeSecondsAfterRelease) {
    engine::Object& car = FlyingCar(0);
    Follow(car);
    // The pointer is placed before the press, so the drag is measured from here. Ten units
    // sideways then make 20 degrees, two for each unit.
    pointer->At({100, 100});
    orbit->PressDown();
    pointer->At({110, 100});
    Run(Frame);
    EXPECT_NEAR(orbit->RotateAroundAngles.y, 20, 1e-4f);
    // Moving up by 900 units would turn far past the limit, so the pitch stops at exactly -30. The
    // move down stops at 60 in the same way.
    pointer->At({110, 1000});
    Run(Frame);
    EXPECT_EQ(orbit->RotateAroundAngles.x, -30);
    pointer->At({110, -1000});
    Run(Frame);
    EXPECT_EQ(orbit->RotateAroundAngles.x, 60);
    orbit->UnPress();
    // Just short of the three seconds the angle has to be untouched; one second later it must have
    // lost over half.
    Run(2.9f);
    EXPECT_NEAR(orbit->RotateAroundAngles.x, 60, 1e-3f);
    Run(1);
    EXPECT_LT(orbit->RotateAroundAngles.x, 30);
}

TEST_F(CarCameraTest, InTheAirTheOrbitCountsTwoAndAHalfTimesWithoutGrowingFrameByFrame) {
    engine::Object& car = FlyingCar(36);
    Follow(car);
    Run(0.5f);
    pointer->At({0, 0});
    orbit->PressDown();
    pointer->At({10, 0});
    Run(Frame);
    orbit->UnPress();
    // The look follows the flight (down along it while it does not rise), turned by 2.5 x 20 degrees of yaw.
    Run(2.5f);
    // Multiplied on the right, the yaw turns about the tilted look's own up axis, not the world's.
    // A drag of 10 units is 20 degrees, and 2.5 times that is 50.
    const engine::Quat expected = engine::math::LookRotation({0, -1, 1}) * engine::math::Euler(0, 50, 0);
    EXPECT_LT(engine::math::Angle(cam->Center()->Rotation(), expected), 1.0f);
    // Another 24 frames must leave the view where it was; a factor applied to the stored angle on
    // every frame would have spun it on. Together the two runs last 2.9 s, so the spring-back has
    // not begun.
    Run(0.4f);
    EXPECT_LT(engine::math::Angle(cam->Center()->Rotation(), expected), 1.0f);
}

TEST_F(CarCameraTest, AGroundWallBehindTheCarPullsTheCameraToHalfAMetreInFrontOfIt) {
    // This car flies at 1 m instead of 50, level with the wall, which stands from the ground up to
    // 4 m.
    engine::Object& car = FlyingCar(0, {0, 1, 0});
    engine::Object& wall = world->CreateObject("Wall");
    wall.SetLayer(GroundLayer);
    wall.SetPosition({0, 2, -3});
    wall.AddComponent<engine::BoxCollider>().SetSize({10, 4, 0.2f});
    Follow(car);
    Run(2);
    const engine::Vec3 from = cam->Center()->Position();
    // The direction from the centre to where the camera would stand with nothing in the way.
    const engine::Vec3 d = engine::math::Normalized(cam->Center()->TransformPoint({0, 2, -6}) - from);
    // The wall's near face is 2.9 m behind.
    const engine::Vec3 hit = from + d * (2.9f / -d.z);
    EXPECT_LT(glm::length(cam->Outer()->Position() - (hit - 0.5f * d)), 0.05f);
}

TEST_F(CarCameraTest, TheSeatViewSitsInTheCarAndTurnsWithIt) {
    engine::Object& car = FlyingCar(0);
    Follow(car);
    EXPECT_EQ(cam->CurrentViewMode(), CarCamera::Behind);
    cam->SwitchViewMode();
    EXPECT_EQ(cam->CurrentViewMode(), CarCamera::Seat);
    car.SetRotation(engine::math::Euler(0, 90, 0));
    Run(1);
    // Outer's place is read relative to the centre, so the quarter turn of the car does not change
    // it; the turn shows in the centre's rotation.
    EXPECT_NEAR(glm::length(cam->Outer()->LocalPosition() - engine::Vec3{-0.44f, 0.44f, -0.17f}), 0, 1e-4f);
    EXPECT_LT(engine::math::Angle(cam->Center()->Rotation(), car.Rotation()), 0.5f);
    EXPECT_LT(glm::length(cam->Center()->Position() - car.Position()), 1e-3f);
    // A new car starts behind again.
    engine::Object& other = FlyingCar(0, {20, 50, 0});
    // The first car is not dropped and no frame runs before the check, so setting the new target
    // must itself reset the view.
    Follow(other);
    EXPECT_EQ(cam->CurrentViewMode(), CarCamera::Behind);
}

TEST_F(CarCameraTest, ACrashFadesCracksInAtDistinctPointsAndLeavesTheSurplusOverlayAlone) {
    engine::Object& car = FlyingCar(0);
    Follow(car);
    Run(0.1f);
    cam->ShowDamageEffect(1);
    // A set, because either overlay may get either point. Two overlays on the same point would
    // leave one entry and fail the comparison.
    std::set<std::pair<float, float>> placed;
    for (const char* name : {"Crack1", "Crack2"}) {
        const engine::Vec3 p = rig->Find(std::string("Outer/Camera/") + name)->LocalPosition();
        placed.insert({p.x, p.y});
    }
    EXPECT_EQ(placed, (std::set<std::pair<float, float>>{{10, 20}, {30, 40}}));
    engine::Object& surplus = *rig->Find("Outer/Camera/Crack3");
    EXPECT_EQ(surplus.LocalPosition(), engine::Vec3(5, 5, 0));
    // The crack is close to full strength a quarter of a second after the crash and has faded out
    // by 1.35 s.
    Run(0.25f);
    EXPECT_NEAR(rig->Find("Outer/Camera/Crack1")->GetComponent<engine::Image>()->GetColor().a, 1, 0.05f);
    EXPECT_EQ(surplus.GetComponent<engine::Image>()->GetColor().a, 1);
    Run(1.1f);
    EXPECT_NEAR(rig->Find("Outer/Camera/Crack1")->GetComponent<engine::Image>()->GetColor().a, 0, 0.01f);
}

TEST_F(CarCameraTest, ACollisionCameraPullsInFrontOfAnythingBetweenItAndItsParent) {
    engine::Object& parent = world->CreateObject("Parent");
    engine::Object& camera = world->CreateObject("Camera", &parent);
    camera.SetLocalPosition({0, 0, -5});
    auto& pull = camera.AddComponent<CameraCollision>();
    // The wall keeps its default layer, unlike the one the car camera pulls in from, as this
    // component reacts to other things than ground.
    world->CreateObject("Wall").SetPosition({0, 0, -3});
    world->Find("Wall")->AddComponent<engine::BoxCollider>().SetSize({10, 10, 0.2f});
    Run(2);
    // The wall's near face is 2.9 m from the parent, and the camera stops at 0.87 of that, about
    // 2.52 m.
    EXPECT_NEAR(pull.Distance(), 2.9f * 0.87f, 0.02f);
    EXPECT_NEAR(camera.LocalPosition().z, -2.9f * 0.87f, 0.05f);
    world->Destroy(*world->Find("Wall"));
    Run(2);
    EXPECT_NEAR(camera.LocalPosition().z, -5, 0.05f);
}

}  // namespace
