// The player's frame: summed slots on real time, measured speed, pushes, hits, landings, jumps and the fall-out.

#include "framework/events/Messages.h"
#include "game/firstperson/movement/Posture.h"
#include "game/vehicles/LevelItemCar.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

using fptest::FirstPersonTest;

// Moves the player by keys, teleports, pushes and damage, and reads position, speed, state and
// callbacks after a number of frames. A step is 1/60 s unless a test passes another length, so 60
// steps are one second. Standing, the capsule's centre is about 0.9 above its feet; teleports to
// 0.95 leave a small gap that closes in the first frames. Many keys are held for a single frame,
// because crouch and jump respond to the press. Some scenes add a box to the level to make a roof,
// ledge or wall.
TEST_F(FirstPersonTest, APauseKeepsTheLastMeasuredSpeedAndAppliesNoMotion) {
    OpenPlay();
    Key("W", true);
    Step(20);
    const engine::Vec3 before = Player().playerVelocity;
    EXPECT_GT(before.z, 3.0f);
    // At scale 0 a frame lasts no level time. A speed measured as distance over time would divide
    // by zero, so the last value has to be kept unchanged.
    world->Time().SetTimeScale(0);
    const engine::Vec3 at = Pos();
    Step(5);
    EXPECT_EQ(Player().playerVelocity, before);
    EXPECT_NEAR(glm::length(Pos() - at), 0.0f, 1e-4f);
    world->Time().SetTimeScale(1);
    Step(1);
    // The first frame after the pause is where a bad division would show as an infinite or
    // undefined speed.
    EXPECT_TRUE(std::isfinite(Player().playerVelocity.z));
    EXPECT_GT(Pos().z, at.z);
}

// The stride and the jump must not depend on the frame rate.
TEST_F(FirstPersonTest, DistanceWalkedAndJumpHeightAgreeAtEveryFrameRate) {
    struct Run {
        float walked, apex;
    };
    auto run = [&](int fps) {
        // Tearing down and setting up again gives each frame rate a new world, so nothing carries
        // over from the run before.
        TearDown();
        SetUp();
        OpenPlay();
        const float dt = 1.0f / static_cast<float>(fps);
        const float startZ = Pos().z;
        Key("W", true);
        // As many frames as the rate, each 1/rate long, make one second of walking at any rate.
        Step(fps, dt);
        Key("W", false);
        // Half a second without keys lets the player come to rest before the distance and the
        // ground height are read.
        Step(fps / 2, dt);
        const float walked = Pos().z - startZ;
        const float ground = Pos().y;
        Key("Space", true);
        float apex = 0;
        for (int i = 0; i < fps; ++i) {
            Step(1, dt);
            // Space is released after the first frame, so one press gives one jump, and the rest
            // of the second follows its arc.
            if (i == 0) Key("Space", false);
            apex = std::max(apex, Pos().y - ground);
        }
        return Run{walked, apex};
    };
    const Run at60 = run(60);
    EXPECT_GT(at60.walked, 6.0f);
    // A jump of 6 m/s against 20 m/s² peaks at 0.9 m.
    EXPECT_NEAR(at60.apex, 0.9f, 0.12f);
    for (int fps : {30, 120}) {
        const Run r = run(fps);
        EXPECT_NEAR(r.walked, at60.walked, at60.walked * 0.05f) << fps;
        EXPECT_NEAR(r.apex, at60.apex, 0.08f) << fps;
    }
}

TEST_F(FirstPersonTest, OpenSkyIsFreeHeadRoomAndALowCeilingStopsTheJump) {
    OpenPlay(R"({"name": "Roof", "position": [10, 2.3, 0], "components": {"BoxCollider": {"size": [2, 0.2, 2]}}},)");
    FPC::Collisions& c = *Player().collisions;
    // The head room under the open sky is what the cast could see, wherever the player stands.
    EXPECT_GT(c.aboveDistance, 2.0f);
    Player().Teleport(engine::Vec3{200, 0.95f, 200}, engine::Quat{1, 0, 0, 0});
    Step(3);
    EXPECT_GT(c.aboveDistance, 2.0f);
    Key("Space", true);
    Step(10);
    EXPECT_GT(Pos().y, 1.3f);
    Key("Space", false);
    // One second lets the jump end before the player is moved under the roof.
    Step(60);

    Player().Teleport(engine::Vec3{10, 0.95f, 0}, engine::Quat{1, 0, 0, 0});
    Step(3);
    EXPECT_LT(c.aboveDistance, 0.04f + 0.9f);
    Key("Space", true);
    Step(10);
    // The roof's underside is at 2.3 - 0.1 = 2.2, so the centre could rise to about 1.3 before the
    // head touched it. Under the open sky the same ten frames lead above 1.3.
    EXPECT_LT(Pos().y, 1.1f);
}

TEST_F(FirstPersonTest, ALandingOnALedgeWhileRisingEndsTheJump) {
    OpenPlay(
        R"({"name": "Ledge", "position": [0, 0.375, 4.3], "components": {"BoxCollider": {"size": [6, 0.75, 6]}}},)");
    Key("Space", true);
    Step(3);
    Key("Space", false);
    // Makes sure that the player is still rising; otherwise the test would show an ordinary
    // landing.
    ASSERT_GT(Player().playerVelocity.y, 3.0f);
    // Still rising, the player comes down on the ledge's top, higher than any fall began.
    Player().Teleport(engine::Vec3{0, 0.75f + 0.9f + 0.01f, 4}, engine::Quat{1, 0, 0, 0});
    // The short step keeps the rise to about 5 / 240 = 0.02 m, so the ledge is still found under
    // the feet while the speed points up.
    Step(1, 1.0f / 240);
    ASSERT_TRUE(Player().collisions->isGrounded);
    // If any of the jump were left over, it would lift the player off again within these frames.
    for (int i = 0; i < 30; ++i) {
        Step(1);
        EXPECT_TRUE(Player().collisions->isGrounded) << i;
    }
    EXPECT_NEAR(Pos().y, 0.75f + 0.9f, 0.1f);
    // Both vectors must be cleared: a remainder of either would change the height of the next
    // jump.
    EXPECT_EQ(Player().jumping->JumpVector(), engine::Vec3{0});
    EXPECT_EQ(Player().gravity->GravityVector(), engine::Vec3{0});
    // And the next jump goes as high as one from the ground.
    const float ground = Pos().y;
    Key("Space", true);
    float apex = 0;
    for (int i = 0; i < 40; ++i) {
        Step(1);
        apex = std::max(apex, Pos().y - ground);
    }
    EXPECT_NEAR(apex, 0.9f, 0.12f);
}

TEST_F(FirstPersonTest, StepsOffALedgeReportOneFallOfItsHeight) {
    OpenPlay(R"({"name": "Ledge", "position": [0, 0.4, 0], "components": {"BoxCollider": {"size": [2, 0.8, 2]}}},)");
    // The feet start 0.05 above the ledge. Settling onto it must not be reported, since one fall
    // and one landing are expected in total.
    Player().Teleport(engine::Vec3{0, 0.8f + 0.95f, 0}, engine::Quat{1, 0, 0, 0});
    std::vector<float> falls;
    int lands = 0;
    Player().collisions->onFall.emplace_back([&](float h) { falls.push_back(h); });
    Player().collisions->OnLand.emplace_back([&] { ++lands; });
    Step(5);
    Key("W", true);
    // The ledge ends at z = 1, and half a second of walking leads well past it.
    Step(30);
    Key("W", false);
    Step(60);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_NEAR(falls[0], 0.8f, 0.1f);
    EXPECT_EQ(lands, 1);
}

TEST_F(FirstPersonTest, AHighFallKillsUnlessTheLevelRunsInSlowMotion) {
    OpenPlay();
    int deaths = 0;
    Player().healthManager->OnDeath.emplace_back([&] { ++deaths; });
    // From 5.95 down to the standing height of 0.95 is a fall of 5 m, which the player survives.
    // From 8.95 it is 8 m, which kills, so the limit lies between the two.
    Player().Teleport(engine::Vec3{0, 5.95f, 0}, engine::Quat{1, 0, 0, 0});
    Step(120);
    EXPECT_EQ(deaths, 0);
    Player().Teleport(engine::Vec3{0, 8.95f, 0}, engine::Quat{1, 0, 0, 0});
    // The same 8 m fall is made twice, with slow motion as the only difference.
    Master().IsSlowMo = true;
    Step(120);
    EXPECT_EQ(deaths, 0);
    Master().IsSlowMo = false;
    Player().Teleport(engine::Vec3{0, 8.95f, 0}, engine::Quat{1, 0, 0, 0});
    Step(120);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(Player().IsDead());
    // Dead, the player no longer walks but still falls.
    Key("W", true);
    const float z = Pos().z;
    Step(30);
    EXPECT_NEAR(Pos().z, z, 0.05f);
}

TEST_F(FirstPersonTest, APushMovesAtItsSquaredLengthForHalfASecond) {
    OpenPlay();
    const engine::Vec3 at = Pos();
    // The speed grows with the square of the push: one of length 5 would give a quarter of this,
    // 0.075 m/s. The 60 steps outlast the half second, so the whole push is measured.
    Player().Push(engine::Vec3{10, 0, 0});
    Step(60);
    // 10 × 10 × 0.003 = 0.3 m/s for 0.5 s.
    EXPECT_NEAR(Pos().x - at.x, 0.15f, 0.02f);
}

TEST_F(FirstPersonTest, ArmourTakesAHitFirstAndADeadPlayerIsNoTarget) {
    OpenPlay();
    FPC::HealthManager& health = *Player().healthManager;
    health.SetArmor(25);
    int told = 0;
    Player().OnTakeDamageEvent.AddCallback(Player(), [&](HitInformation&) { ++told; });
    HitInformation hit;
    // The armour takes 25 of the 40, and the remaining 15 bring the health from 100 to 85.
    hit.Damage = 40;
    Player().Damage(hit);
    EXPECT_EQ(health.Armor(), 0);
    EXPECT_EQ(health.Health(), 85);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Player().GetAttackEntity(), &Player());

    int deaths = 0;
    Master().EventManager().Subscribe<Vexmor::LevelPlayerDeadEvent>([&](Vexmor::LevelPlayerDeadEvent&) { ++deaths; });
    hit.Damage = 500;
    Player().Damage(hit);
    // Sets a vehicle for the dead player, here the player itself. Death comes before the vehicle,
    // so GetAttackEntity still gives null.
    Player().GetInCar(&Player());
    EXPECT_TRUE(Player().IsDead());
    EXPECT_TRUE(Player().IsUnControlled);
    EXPECT_EQ(Player().GetAttackEntity(), nullptr);
    Player().Damage(hit);
    // The damage event is raised for the hit on the dead player too, which makes three. The death
    // is announced once.
    EXPECT_EQ(told, 3);
    EXPECT_EQ(deaths, 1);
}

TEST_F(FirstPersonTest, TheCarThePlayerSitsInReadsAsNoneOnceItIsDestroyed) {
    OpenPlay();
    engine::Object& van = world->CreateObject("Van", Master().Field());
    van.SetPosition({0, 0.5f, 8});
    LevelItemCar& car = van.AddComponent<LevelItemCar>();
    Step();
    Player().GetInCar(&car);
    // While the player sits in a car, attacks are aimed at the car instead.
    EXPECT_EQ(Player().GetAttackEntity(), &car);

    world->DestroyImmediate(car.GetObject());
    Step(2);
    // After the destruction the reference tests as false, and going through it throws an exception
    // instead of reaching the destroyed car.
    EXPECT_FALSE(Player().Vehicle);
    EXPECT_THROW(Player().Vehicle->GetObject(), engine::MissingReference);
    // Hits aimed at the car reach the player again.
    EXPECT_EQ(Player().GetAttackEntity(), &Player());
}

TEST_F(FirstPersonTest, AFallOutOfTheWorldRespawnsWithoutTheFallsSpeed) {
    OpenPlay();
    Player().GetComponent<FPC::PlayerRespawn>()->defaultRespawnPosition = engine::Vec3{0, 0.95f, 5};
    // At x = 1000 there is nothing under the player, so the fall goes on to the height of -200.
    Player().Teleport(engine::Vec3{1000, -150, 0}, engine::Quat{1, 0, 0, 0});
    int frames = 0;
    while (Pos().y > -199.99f && frames < 600) Step(1), ++frames;
    // About 2.8 s after passing -200 the player is still down there; 20 frames later, at about 3.2
    // s, it stands at the respawn position. The delay lies between these times.
    Step(170);
    EXPECT_LT(Pos().y, -200.0f);
    Step(20);
    EXPECT_NEAR(Pos().z, 5.0f, 0.1f);
    // The speed built up in the long fall must be cleared, or the player would hit the ground with
    // it after the respawn.
    EXPECT_EQ(Player().gravity->GravityVector(), engine::Vec3{0});
    Step(30);
    EXPECT_NEAR(Pos().y, 0.95f, 0.1f);
}

}  // namespace

namespace {

using fptest::FirstPersonTest;

TEST_F(FirstPersonTest, ACrouchLowersTheCapsuleOnItsFeetAndALowCeilingKeepsItDown) {
    OpenPlay(R"({"name": "Roof", "position": [10, 1.75, 0], "components": {"BoxCollider": {"size": [3, 0.2, 3]}}},)");
    // The standing capsule is 1.8 high, so its feet are 0.9 below the centre. At a height of 1.0
    // they are 0.5 below, and the check that follows uses that half height.
    const float feet = Pos().y - 0.9f;
    // A press of one frame switches the crouch on, and it stays on after the key is released.
    Key("C", true);
    Step(1);
    Key("C", false);
    Step(60);
    EXPECT_TRUE(Player().playerState->crouching);
    EXPECT_NEAR(Player().characterController->Height(), 1.0f, 0.02f);
    EXPECT_NEAR(Pos().y - 0.5f, feet, 0.05f);
    // Crouched, the player walks under the roof and cannot stand up there.
    Key("D", true);
    // Walks until the player is under the roof, with 240 frames as the limit in case something
    // blocks the way.
    for (int i = 0; i < 240 && Pos().x < 10; ++i) Step(1);
    Key("D", false);
    Step(5);
    ASSERT_GE(Pos().x, 9.5f);
    // The second press asks to stand up. The roof's underside is at 1.65, too low for 1.8 but high
    // enough for 1.0, so the crouch must stay.
    Key("C", true);
    Step(1);
    Key("C", false);
    Step(60);
    EXPECT_TRUE(Player().playerState->crouching);
    EXPECT_NEAR(Player().characterController->Height(), 1.0f, 0.02f);
}

}  // namespace

namespace {

TEST_F(FirstPersonTest, ACrouchPressAtSpeedSlidesForItsDurationAndASecondPressSoonAfterDoesNot) {
    OpenPlay();
    auto& slide = Player().GetObject().AddComponent<FPC::Sliding>();
    // The walk has to be faster than 3 for a crouch press to become a slide, which is why a second
    // of walking comes first.
    slide.slidingSpeedThreshold = 3;
    slide.slidingVelocity = 10;
    slide.slideDuration = 0.5f;
    slide.timeBetweenSlides = 1;
    int started = 0;
    slide.OnSlide.emplace_back([&] { ++started; });
    Key("W", true);
    Step(60);
    Key("C", true);
    Step(1);
    Key("C", false);
    EXPECT_TRUE(slide.IsSliding());
    const engine::Vec3 from = Pos();
    Step(6);
    // Faster than the walk: the slide starts at 10 m/s and falls linearly.
    EXPECT_GT(glm::length(Pos() - from), 4.0f / 60 * 6 * 1.3f);
    // About 0.6 s have passed since the press, more than the slide's 0.5 s.
    Step(30);
    EXPECT_FALSE(slide.IsSliding());
    // W is still held, so speed is not what stops this slide. It comes about 0.6 s after the first
    // press, inside the pause of 1 s.
    Key("C", true);
    Step(1);
    Key("C", false);
    Step(1);
    EXPECT_EQ(started, 1) << "a press within the pause between slides slid again";
    Key("W", false);
}

// A wall ahead on the climbable layer, and a box of the ordinary layer to its right.
constexpr const char* ClimbWalls = R"(
    {"name": "Ladder", "layer": 17, "position": [0, 3, 1.5], "components": {"BoxCollider": {"size": [3, 6, 0.2]}}},
    {"name": "Plain", "position": [6, 3, 1.5], "components": {"BoxCollider": {"size": [3, 6, 0.2]}}},)";

TEST_F(FirstPersonTest, PushingIntoAClimbableWallClimbsItAndAJumpPushesOff) {
    OpenPlay(ClimbWalls);
    auto& climb = Player().GetObject().AddComponent<FPC::Climbing>();
    // The mask is a bit field with one bit for each layer, and bit 17 matches the layer of the
    // "Ladder" box.
    climb.climbingLayerMask.bits = 1u << 17;
    climb.climbingSpeed = 3;
    Step(2);
    Key("W", true);
    Step(30);
    ASSERT_TRUE(climb.IsClimbing());
    EXPECT_TRUE(Player().playerState->climbing);
    EXPECT_FALSE(Player().gravity->mechanicEnabled);
    // Straight up the wall at the climbing speed, whatever the walk pushes into it.
    float y = Pos().y;
    Step(30);
    // Thirty frames at 3 m/s make 1.5 m.
    EXPECT_NEAR(Pos().y - y, 1.5f, 0.1f);
    EXPECT_LT(Pos().z, 1.5f);
    // Letting go of the key keeps the last push: the player hangs where it is.
    Key("W", false);
    // One step lets the release take effect before the height is noted.
    Step(1);
    y = Pos().y;
    Step(20);
    EXPECT_TRUE(climb.IsClimbing());
    EXPECT_NEAR(Pos().y, y, 0.01f);
    // A jump needs no ground on the wall and leaves it backwards and up; then the jump is upwards again.
    Key("Space", true);
    Step(1);
    Key("Space", false);
    const engine::Vec3 off = Pos();
    Step(10);
    EXPECT_GT(Pos().y, off.y);
    EXPECT_LT(Pos().z, off.z - 0.3f);
    EXPECT_FALSE(climb.IsClimbing());
    // What the wall jump changed must be set back. A leftover direction or forceJump would send
    // the next jump from the ground the wrong way or let it start without ground.
    EXPECT_TRUE(Player().gravity->mechanicEnabled);
    EXPECT_EQ(Player().jumping->jumpDirection, engine::math::Up);
    EXPECT_FALSE(Player().jumping->forceJump);
    Step(120);
    EXPECT_TRUE(Player().collisions->isGrounded);
}

TEST_F(FirstPersonTest, AWallOfAnotherLayerOrACrouchedPlayerDoesNotClimb) {
    OpenPlay(ClimbWalls);
    auto& climb = Player().GetObject().AddComponent<FPC::Climbing>();
    climb.climbingLayerMask.bits = 1u << 17;
    Player().Teleport(engine::Vec3{6, 0.95f, 0}, engine::Quat{1, 0, 0, 0});
    Step(2);
    Key("W", true);
    Step(60);
    // Shows that the player really touches the wall, so the layer is what prevents the climb and
    // not the distance.
    EXPECT_TRUE(Player().collisions->frontCollision);
    EXPECT_FALSE(climb.IsClimbing());
    EXPECT_NEAR(Pos().y, 0.95f, 0.05f);
    Key("W", false);
    // Back in front of the climbable wall, where the crouch is now what prevents the climb.
    Player().Teleport(engine::Vec3{0, 0.95f, 0}, engine::Quat{1, 0, 0, 0});
    Key("C", true);
    Step(1);
    Key("C", false);
    Key("W", true);
    Step(60);
    EXPECT_FALSE(climb.IsClimbing());
    EXPECT_LT(Pos().y, 0.95f);
    Key("W", false);
}

// Death takes the player's control: it lets go of a wall it climbs and falls; the respawn gives the crouch back.
TEST_F(FirstPersonTest, ADeadPlayerFallsOffTheWallAndCrouchesAgainAfterTheRespawn) {
    OpenPlay(ClimbWalls);
    auto& climb = Player().GetObject().AddComponent<FPC::Climbing>();
    climb.climbingLayerMask.bits = 1u << 17;
    Step(2);
    Key("W", true);
    Step(60);
    ASSERT_TRUE(climb.IsClimbing());
    ASSERT_GT(Pos().y, 1.5f);
    // W stays held through the death, so the player must let go because it is dead and not because
    // the key was released.
    Player().healthManager->Damage(500);
    ASSERT_TRUE(Player().IsDead());
    Step(10);
    EXPECT_FALSE(climb.IsClimbing()) << "a dead player climbed on";
    EXPECT_TRUE(Player().gravity->mechanicEnabled);
    Step(80);
    EXPECT_NEAR(Pos().y, 0.95f, 0.05f);
    Key("W", false);
    Player().playerRespawn->RespawnPlayer(true, false);
    Step(5);
    // Crouching must work again by an ordinary press, so the respawn has to give back what the
    // death took away.
    Key("C", true);
    Step(1);
    Key("C", false);
    Step(60);
    EXPECT_TRUE(Player().playerState->crouching) << "the crouch stayed off after the respawn";
    EXPECT_NEAR(Player().characterController->Height(), 1.0f, 0.02f);
}

}  // namespace
