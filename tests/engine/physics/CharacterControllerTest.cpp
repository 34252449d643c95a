// The capsule mover: kerbs, stairs, slopes, walls, corners, platforms, triggers, and a long random walk.

#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/CapsuleMover.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using enginetest::ContactLog;
using enginetest::PhysicsTest;

namespace {

class ControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    }
    CharacterController& Player(Vec3 feet) {
        Object& o = world->CreateObject("Player");
        o.SetPosition(feet + Vec3{0, 0.9f, 0});
        auto& c = o.AddComponent<CharacterController>();
        c.SetRadius(0.4f);
        c.SetHeight(1.8f);
        c.SetSkinWidth(0.04f);
        c.SetStepOffset(0.35f);
        c.SetSlopeLimit(45);
        return c;
    }
    // Walks for frames at speed along direction, with a steady fall to keep it on the ground.
    void Walk(CharacterController& c, Vec3 direction, int frames, float speed = 3.0f) {
        const float dt = 1.0f / 60;
        for (int i = 0; i < frames; ++i) {
            // Normalizing makes a diagonal as fast as a straight walk: 0.05 m a frame at the
            // default speed, with 0.083 m of fall. At speed 0 only the fall is left.
            c.Move(math::Normalized(direction) * speed * dt + Vec3{0, -5.0f * dt, 0});
            world->Frame(dt);
        }
    }
    static float Feet(const CharacterController& c) { return c.GetObject().Position().y - 0.9f; }
    // Tests the full-size capsule centred on the object, so it does not fit a controller whose
    // height or centre was changed.
    float Overlap(const CharacterController& c) {
        return detail::DeepestOverlap(Physics().Simulation(), {0.4f, 1.8f, c.Body(), 0}, c.GetObject().Position());
    }
    Object& Tilted(const std::string& name, Vec3 at, Vec3 size, Vec3 euler) {
        Object& o = world->CreateObject(name);
        o.SetPositionAndRotation(at, math::Euler(euler));
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
};

TEST_F(ControllerTest, ClimbsAKerbAndStairs) {
    // The top is at 0.3, just under the step offset of 0.35. The kerb spans x = 2 to 4, and 60
    // frames cover 3 m.
    Box("Kerb", {3, 0.15f, 0}, {2, 0.3f, 6});
    auto& c = Player({0, 0, 0});
    Walk(c, {1, 0, 0}, 60);
    EXPECT_GT(c.GetObject().Position().x, 2.5f);
    EXPECT_NEAR(Feet(c), 0.3f, 0.06f);
    EXPECT_TRUE(c.IsGrounded());

    // Six steps of 0.2 m by 0.3 m, beyond the kerb.
    for (int i = 0; i < 6; ++i)
        Box("Step" + std::to_string(i), {4.15f + 0.3f * static_cast<float>(i), 0.3f + 0.1f * (i + 1), 0},
            {0.3f, 0.2f * (i + 1), 6});
    // The steps' tops rise from 0.5 to 1.5, each 0.2 above the last. The landing starts at x =
    // 5.8, where the last step ends, with its top at 0.9 + 0.6 = 1.5.
    Box("Landing", {7.3f, 0.9f, 0}, {3, 1.2f, 6});
    Walk(c, {1, 0, 0}, 90);
    EXPECT_NEAR(Feet(c), 0.3f + 1.2f, 0.08f);
    EXPECT_GT(c.GetObject().Position().x, 5.6f);
}

// A body told to ignore the capsule neither pushes it out nor stops it; another one does.
TEST_F(ControllerTest, ABodyToldToIgnoreTheCapsuleIsPassedThrough) {
    auto& c = Player({0, 0, 0});
    world->Frame(1.0f / 60);
    // Spans x = 0.2 to 0.7 at chest height, so it overlaps the standing capsule from the start.
    Object& head = Box("Head", {0.45f, 1.0f, 0}, {0.5f, 0.5f, 0.5f});
    Physics().IgnoreCollision(*head.GetComponent<BoxCollider>(), c);
    Box("Post", {3, 0.9f, 0}, {0.5f, 1.8f, 0.5f});
    world->Frame(1.0f / 60);
    // A move of zero asks for no travel, so any shift seen here would come from being pushed out
    // of an overlap.
    c.Move(Vec3{0});
    EXPECT_NEAR(glm::length(c.GetObject().Position() - Vec3{0, 0.9f, 0}), 0.0f, 0.01f) << "pushed out of the head";
    Walk(c, {1, 0, 0}, 10);
    EXPECT_GT(c.GetObject().Position().x, 0.4f);
    Walk(c, {1, 0, 0}, 60);
    // The post's near face is at 2.75, which stops the capsule's centre at 2.35. The 70 frames
    // walked would otherwise carry it to 3.5.
    EXPECT_LT(c.GetObject().Position().x, 3.0f - 0.25f - 0.4f + 0.05f) << "walked through the post";
}

TEST_F(ControllerTest, StandsStillOnAWalkableSlopeAndCannotWalkUpASteepOne) {
    Tilted("Slope", {0, 0, 0}, {10, 0.5f, 10}, {0, 0, 30});
    auto& c = Player({0, 1.5f, 0});
    Walk(c, {1, 0, 0}, 30, 0.0f);
    const Vec3 settled = c.GetObject().Position();
    // The fall keeps pressing for two seconds. A mover that turned each push into a slide along
    // the slope would creep downhill.
    Walk(c, {1, 0, 0}, 120, 0.0f);
    EXPECT_LT(glm::distance(c.GetObject().Position(), settled), 0.01f);
    EXPECT_TRUE(c.IsGrounded());

    Tilted("Cliff", {-8, 0, 0}, {6, 0.5f, 10}, {0, 0, -60});
    auto& d = Player({-11, 0, 0});
    d.GetObject().SetName("Climber");
    Walk(d, {1, 0, 0}, 120);
    EXPECT_LT(Feet(d), 0.6f) << "kept off ground steeper than its limit";
}

TEST_F(ControllerTest, SlidesAlongWallsAndHoldsStillInAnAcuteCorner) {
    Box("Wall", {0, 1, 2}, {20, 2, 0.2f});
    auto& c = Player({0, 0, 0});
    Walk(c, {1, 0, 1}, 90);
    const Vec3 p = c.GetObject().Position();
    // Of the 4.5 m walked on the diagonal, 3.18 m lie along x, so nearly all of that part must
    // survive contact with the wall.
    EXPECT_GT(p.x, 3.0f) << "slid along the wall";
    EXPECT_LT(p.z, 2.0f - 0.1f - 0.4f + 0.01f);
    EXPECT_TRUE(c.Flags() & CollidedSides);

    // Two walls meeting at 30 degrees; pushed into the corner, it comes to rest and stays.
    Tilted("Left", {10, 1, -10}, {8, 2, 0.2f}, {0, 15, 0});
    // Both walls are centred on the same point and cross there, leaving a wedge open towards the
    // capsule. Its centre must keep 0.5 from each wall's middle plane, so it stops about 0.5 / sin
    // 15° = 1.9 m short, near x = 8.1.
    Tilted("Right", {10, 1, -10}, {8, 2, 0.2f}, {0, -15, 0});
    auto& d = Player({4, 0, -10});
    d.GetObject().SetName("Cornered");
    Walk(d, {1, 0, 0}, 120);
    std::vector<Vec3> rest;
    for (int i = 0; i < 60; ++i) {
        // The push goes on while the positions are recorded, so a capsule thrown from one wall to
        // the other would show up as spread.
        Walk(d, {1, 0, 0}, 1);
        rest.push_back(d.GetObject().Position());
    }
    float spread = 0.0f;
    for (Vec3 q : rest) spread = std::max(spread, glm::distance(q, rest.front()));
    EXPECT_LT(spread, 0.005f);
    EXPECT_LT(Overlap(d), 0.01f);
}

TEST_F(ControllerTest, RidesAMovingPlatformAndFiresTriggers) {
    Object& lift = Box("Lift", {0, 0.25f, 0}, {3, 0.5f, 3}, 1.0f);
    lift.GetComponent<Rigidbody>()->SetKinematic(true);
    auto& c = Player({0, 0.5f, 0});
    Walk(c, {1, 0, 0}, 5, 0.0f);
    ASSERT_TRUE(c.IsGrounded());
    for (int i = 0; i < 60; ++i) {
        lift.SetPosition(lift.Position() + Vec3{0.02f, 0.01f, 0});
        // At speed 0 the capsule adds no sideways motion, so the 1.2 m along x and 0.6 m of height
        // after 60 frames come from the lift.
        Walk(c, {1, 0, 0}, 1, 0.0f);
    }
    EXPECT_NEAR(c.GetObject().Position().x, 1.2f, 0.05f);
    EXPECT_NEAR(Feet(c), 0.5f + 0.6f, 0.06f);

    Object& zone = Box("Zone", {8, 1, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& log = zone.AddComponent<ContactLog>();
    auto& walker = Player({4, 0, 0});
    walker.GetObject().SetName("Walker");
    // The zone spans x = 7 to 9 and the walk ends near 8.5, still inside it, so one enter is
    // expected. A solid box would have stopped the walker near 6.6.
    Walk(walker, {1, 0, 0}, 90);
    EXPECT_EQ(log.Count("trigger-enter"), 1);
    EXPECT_EQ(log.First("trigger-enter")->other, "Walker");
    EXPECT_GT(walker.Velocity().x, 2.5f);
}

TEST_F(ControllerTest, LiveHeightAndSeveralMovesAFrame) {
    Box("Beam", {0, 1.6f, 0}, {4, 0.2f, 4});
    auto& c = Player({-4, 0, 0});
    c.SetHeight(1.0f);
    // Lowering the centre by 0.4 keeps the feet in place: 0.9 - 0.4 - 0.5 = 0. The capsule's top
    // is then at 1.0, below the beam's underside at 1.5.
    c.SetCenter({0, -0.4f, 0});
    for (int i = 0; i < 60; ++i) {
        // Two moves in one frame: the frame's velocity is their sum.
        c.Move({0.05f, -0.05f, 0});
        c.Move({0.05f, 0, 0});
        world->Frame(1.0f / 60);
    }
    EXPECT_GT(c.GetObject().Position().x, 1.0f) << "ducked under the beam";
    // 0.1 m a frame at 60 frames a second. Counting only the last move would give 3.
    EXPECT_NEAR(c.Velocity().x, 6.0f, 0.5f);
}

TEST_F(ControllerTest, LongSeededRandomWalkNeverEndsInsideGeometry) {
    engine::Random random(7);
    for (int i = 0; i < 40; ++i) {
        const Vec3 at{random.Range(-12.0f, 12.0f), 0, random.Range(-12.0f, 12.0f)};
        const Vec3 size{random.Range(0.3f, 3.0f), random.Range(0.1f, 2.5f), random.Range(0.3f, 3.0f)};
        Tilted("Block" + std::to_string(i), at + Vec3{0, size.y * 0.5f, 0}, size, {0, random.Range(0.0f, 90.0f), 0});
    }
    // Each quarter turn carries the same fence to another side of a square, 15 m out from the
    // middle.
    for (int side = 0; side < 4; ++side)
        Tilted("Fence" + std::to_string(side), {0, 1, 0}, {0.3f, 2, 30}, {0, 90.0f * side, 0})
            .SetPosition(math::Euler({0, 90.0f * side, 0}) * Vec3{15, 1, 0});
    // The feet start at 4, above the tallest possible block of 2.5, so the walk cannot begin
    // inside one.
    auto& c = Player({0, 4, 0});
    float worst = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        const float angle = random.Range(0.0f, 360.0f);
        const float length = random.Range(0.0f, 0.6f);
        // A single move can reach 0.6 m sideways, more than the capsule's radius and twice the
        // fence's thickness, so stepping through thin walls is tried too.
        c.Move(math::Euler({0, angle, 0}) * Vec3{0, 0, length} + Vec3{0, -0.2f, 0});
        if (i % 10 == 0) world->Frame(1.0f / 60);
        // Measured after every move and not just at the end, since a later move could undo a brief
        // overlap. Nine moves in ten have no world frame after them.
        worst = std::max(worst, Overlap(c));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(std::abs(c.GetObject().Position().x), 15.0f);
    EXPECT_LT(std::abs(c.GetObject().Position().z), 15.0f);
    // Standing on the ground puts the centre at 0.9, so a height under 0.5 would mean it had sunk
    // through.
    EXPECT_GT(c.GetObject().Position().y, 0.5f);
}

}  // namespace
