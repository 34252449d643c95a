// Physics components as scenes use them: declared in data, synced with transforms, heard through hooks.

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;
using enginetest::ContactLog;
using enginetest::PhysicsTest;

TEST_F(PhysicsTest, TemplateDeclaresBodyCompoundAndMaterial) {
    Write("Physics/Ice.json", R"({"friction": 0.02, "frictionCombine": "Minimum"})");
    Write("Props/Crate.json", R"({
        "name": "Crate", "position": [0, 3, 0],
        "components": {"Rigidbody": {"mass": 5, "drag": 0.5},
                       "BoxCollider": {"size": [1, 1, 1], "material": "Physics/Ice"}},
        "children": [{"name": "Handle", "position": [0, 0.6, 0],
                      "components": {"SphereCollider": {"radius": 0.2}}}]
    })");
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Object* crate = world->Instantiate("Props/Crate");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 5.0f);
    EXPECT_FLOAT_EQ(crate->GetComponent<BoxCollider>()->Material().friction, 0.02f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->Material().frictionCombine, CombineMode::Minimum);

    // The child's collider is part of the crate's body.
    auto hit = Physics().Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetObject().Name(), "Handle");
    EXPECT_EQ(hit->rigidbody, body);

    // The body's object hears the contacts of its child's collider too.
    auto& log = crate->AddComponent<ContactLog>();
    Steps(150);
    EXPECT_GE(log.Count("enter"), 1);
    EXPECT_EQ(log.First("enter")->other, "Ground");
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate->Find("Handle")->Position().y, 1.1f, 0.03f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(PhysicsTest, ContactsReachBothSidesWithPointsNormalAndImpulse) {
    Object& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundLog = ground.AddComponent<ContactLog>();
    Object& ball = Ball("Ball", {0, 2, 0}, 0.25f, 2.0f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(ballLog.Count("enter"), 1);
    const ContactLog::Entry& enter = *ballLog.First("enter");
    EXPECT_EQ(enter.other, "Ground");
    EXPECT_GE(enter.points, 1);
    EXPECT_NEAR(enter.normal.y, 1.0f, 1e-3f) << "points from the ground towards the ball";
    EXPECT_GT(enter.impulse.y, 0.0f);
    EXPECT_GT(enter.relativeSpeed, 4.0f);
    EXPECT_EQ(groundLog.Count("enter"), 1);
    EXPECT_NEAR(groundLog.First("enter")->normal.y, -1.0f, 1e-3f);
    EXPECT_GT(ballLog.Count("stay"), 0);

    ball.SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(ballLog.Count("exit"), 1);
    EXPECT_EQ(groundLog.Count("exit"), 1);
}

TEST_F(PhysicsTest, TriggersSeeKinematicBodiesAndReportAnewWhenEnabled) {
    Object& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    auto* zoneCollider = zone.GetComponent<BoxCollider>();
    zoneCollider->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Object& mover = Box("Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    mover.GetComponent<Rigidbody>()->SetKinematic(true);
    auto& moverLog = mover.AddComponent<ContactLog>();

    mover.SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog.Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog.First("trigger-enter")->other, "Mover");
    EXPECT_EQ(moverLog.Count("trigger-enter"), 1);
    EXPECT_EQ(moverLog.First("trigger-enter")->other, "Zone");
    Steps(1);
    EXPECT_EQ(zoneLog.Count("trigger-stay"), 1);

    zoneCollider->SetEnabled(false);
    Steps(1);
    zoneCollider->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog.Count("trigger-enter"), 2);

    mover.SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_GE(zoneLog.Count("trigger-exit"), 1);
    EXPECT_GE(moverLog.Count("trigger-exit"), 1);
}

TEST_F(PhysicsTest, WrittenPosesReachQueriesAtOnceEvenPaused) {
    Object& crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
    crate.GetComponent<Rigidbody>()->SetUseGravity(false);
    world->Time().SetTimeScale(0);
    crate.SetPosition({10, 0, 0});
    Frames(3);
    auto hit = Physics().Raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &crate);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics().Raycast({0, 5, 0}, {0, -1, 0}));
}

// Moves wait for the simulation's next read: what reads it sees the last of them, a body removed while its move
// waits is simply gone, and a body put to sleep after a move stays asleep.
TEST_F(PhysicsTest, OwedMovesReachWhatReadsTheSimulationNext) {
    Object& crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
    auto* body = crate.GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    Object& post = Box("Post", {0, 0, 10}, {1, 1, 1});
    crate.SetPosition({5, 0, 0});
    post.SetPosition({0, 0, 15});
    crate.SetPosition({10, 0, 0});
    for (float x : {0.0f, 5.0f}) EXPECT_FALSE(Physics().Raycast({x, 5, 0}, {0, -1, 0})) << x;
    auto hit = Physics().Raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, body);
    EXPECT_FALSE(Physics().Raycast({0, 5, 10}, {0, -1, 0}));
    EXPECT_TRUE(Physics().Raycast({0, 5, 15}, {0, -1, 0})) << "a collider without a rigid body moved too";

    // A central push needs no pose: given before the move reaches the body, the step still starts where it was put.
    crate.SetPosition({20, 0, 0});
    body->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(crate.Position().x, 20.0f, 1e-4f);
    EXPECT_GT(crate.Position().z, 0.0f);

    body->SetVelocity({0, 0, 0});
    crate.SetPosition({30, 0, 0});
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping()) << "the move reached the body before it slept";
    Steps(5);
    EXPECT_NEAR(crate.Position().x, 30.0f, 1e-4f);

    crate.SetPosition({40, 0, 0});
    world->DestroyImmediate(*body);
    post.SetPosition({0, 0, 20});
    world->DestroyImmediate(post);
    Steps(1);
    EXPECT_FALSE(Physics().Raycast({0, 5, 20}, {0, -1, 0}));
    hit = Physics().Raycast({40, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit) << "the crate's own collider stands where it was put";
    EXPECT_EQ(hit->rigidbody, nullptr);
}

// A query waits for the moves of the bodies it may hit, and only for those: what it finds stands where it was put,
// and a body on a layer it cannot hit is placed when something that may hit it asks.
TEST_F(PhysicsTest, AQueryWaitsForTheMovesOfTheLayersItMayHit) {
    Object& crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
    crate.SetLayer(3);
    crate.GetComponent<Rigidbody>()->SetKinematic(true);
    Object& post = Box("Post", {0, 0, 10}, {1, 1, 1}, 1.0f);
    post.SetLayer(5);
    post.GetComponent<Rigidbody>()->SetKinematic(true);
    // A collider of its own below the crate, which moves it as a part of the crate's body.
    Object& lid = world->CreateObject("Lid");
    lid.SetParent(&crate);
    lid.SetLocalPosition({0, 1, 0});
    lid.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    Steps(1);
    const BodyId postBody = post.GetComponent<Rigidbody>()->Id();
    ASSERT_TRUE(postBody);

    crate.SetPosition({5, 0, 0});
    post.SetPosition({0, 0, 15});
    lid.SetLocalPosition({0, 2, 0});
    auto hit = Physics().Raycast({5, 5, 0}, {0, -1, 0}, 10, 1u << 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &lid);
    EXPECT_NEAR(hit->distance, 2.9f, 1e-3f) << "the lid's own move reached the crate's body";
    EXPECT_NEAR(Physics().SimulationUnsynced().GetPose(postBody).position.z, 10.0f, 1e-4f)
        << "a body on a layer the ray cannot hit waited";
    EXPECT_FALSE(Physics().Raycast({0, 5, 10}, {0, -1, 0}, 10, 1u << 5));
    hit = Physics().Raycast({0, 5, 15}, {0, -1, 0}, 10, 1u << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &post);

    // Every layer's moves reach what reads the simulation.
    crate.SetPosition({8, 0, 0});
    post.SetPosition({0, 0, 20});
    EXPECT_NEAR(Physics().Simulation().GetPose(postBody).position.z, 20.0f, 1e-4f);
    EXPECT_TRUE(Physics().Raycast({8, 5, 0}, {0, -1, 0}, 10, 1u << 3));

    // A collider of its own body on another layer, moved before and after it is put below the crate: its move now
    // joins it to the crate, which a ray on the crate's layer must find.
    Object& tag = Box("Tag", {0, 0, 30}, {1, 0.2f, 1});
    tag.SetLayer(5);
    Steps(1);
    tag.SetPosition({0, 0, 31});
    tag.SetParent(&crate);
    tag.SetPosition({8, 3, 0});
    hit = Physics().Raycast({8, 5, 0}, {0, -1, 0}, 10, 1u << 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &tag);
    EXPECT_EQ(hit->rigidbody, crate.GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, CollidersFollowReparentingAndBodiesComingAndGoing) {
    Object& a = Box("A", {0, 0, 0}, {1, 1, 1}, 1.0f);
    Object& b = Box("B", {5, 0, 0}, {1, 1, 1}, 1.0f);
    for (Object* o : {&a, &b}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
    Object& part = Box("Part", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    part.SetParent(&a);
    auto hit = Physics().Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, a.GetComponent<Rigidbody>());

    part.SetParent(&b);
    hit = Physics().Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, b.GetComponent<Rigidbody>()) << "kept its world pose, now on B";

    // A body added at run time takes the object's collider and falls; removed, the collider stands still.
    Object& post = Box("Post", {-5, 0, 0}, {1, 1, 1});
    auto& body = post.AddComponent<Rigidbody>();
    Steps(10);
    EXPECT_LT(post.Position().y, -0.05f);
    world->DestroyImmediate(body);
    const float y = post.Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(post.Position().y, y);
    hit = Physics().Raycast({-5, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsTest, BodiesBelowASimulatedOneKeepTheirOwnTruth) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Object& carrier = Box("Carrier", {0, 3, 0}, {1, 1, 1}, 1.0f);
    carrier.GetComponent<Rigidbody>()->SetUseGravity(false);
    // A kinematic child goes where its object goes; a sleeping child stays where it lies.
    Object& rider = Box("Rider", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    rider.GetComponent<Rigidbody>()->SetKinematic(true);
    rider.SetParent(&carrier);
    Object& sleeper = Box("Sleeper", {5, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    sleeper.SetParent(&carrier);
    Steps(100);
    ASSERT_TRUE(sleeper.GetComponent<Rigidbody>()->IsSleeping());
    const Vec3 rest = sleeper.Position();
    carrier.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    Steps(25);
    EXPECT_NEAR(carrier.Position().x, 1.0f, 0.05f);
    EXPECT_LT(glm::distance(sleeper.Position(), rest), 0.01f);
    auto hit = Physics().Raycast({1, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &rider) << "the kinematic child's body moved along";
}

TEST_F(PhysicsTest, SleepersWakeWhenWhatTheyRestOnMovesOrGoes) {
    Object& floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    Object& shelf = Box("Shelf", {10, -0.5f, 0}, {4, 1, 4});
    Box("Table", {20, -0.5f, 0}, {4, 1, 4});
    Object& onFloor = Box("OnFloor", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Object& onShelf = Box("OnShelf", {10, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Object& onTable = Box("OnTable", {20, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Steps(100);
    for (Object* o : {&onFloor, &onShelf, &onTable}) ASSERT_TRUE(o->GetComponent<Rigidbody>()->IsSleeping());
    // Moved twice before a step, the floor wakes its sleeper at once; the shelf is moved and then removed.
    floor.SetPosition({0, -1, 0});
    floor.SetPosition({0, -2, 0});
    EXPECT_FALSE(onFloor.GetComponent<Rigidbody>()->IsSleeping());
    shelf.SetPosition({10, -0.6f, 0});
    world->DestroyImmediate(shelf);
    Steps(30);
    EXPECT_LT(onFloor.Position().y, 0.0f);
    EXPECT_LT(onShelf.Position().y, 0.0f);
    EXPECT_TRUE(onTable.GetComponent<Rigidbody>()->IsSleeping()) << "a still table wakes nothing";
    EXPECT_NEAR(onTable.Position().y, 0.5f, 0.01f);
}

// As a component asks in its Awake, before its object's children are enabled and so before they have bodies.
TEST_F(PhysicsTest, CollidersAskedToIgnoreEachOtherBeforeTheyHadBodiesStayApart) {
    Object& group = world->CreateObject("Group");
    group.SetActive(false);
    Object& floor = world->CreateObject("Floor", &group);
    floor.SetPosition({0, -0.5f, 0});
    auto& solid = floor.AddComponent<engine::BoxCollider>();
    solid.SetSize({4, 1, 4});
    Object& ball = world->CreateObject("Ball", &group);
    ball.SetPosition({0, 0.5f, 0});
    ball.AddComponent<Rigidbody>();
    auto& round = ball.AddComponent<engine::SphereCollider>();
    round.SetRadius(0.5f);
    auto& log = ball.AddComponent<ContactLog>();
    Physics().IgnoreCollision(round, solid);
    group.SetActive(true);
    Steps(30);
    EXPECT_EQ(log.Count("enter"), 0);
    EXPECT_LT(ball.Position().y, -1.0f) << "the ball fell through the floor it ignores";
}

// Colliders that ignore each other, switched off together and on again, as a character's limbs are: on bodies of
// their own, and as shapes of one body, whose body is also switched off and on alone (its shapes then move to
// bodies of their own one by one, while the others still name the body that went).
TEST_F(PhysicsTest, CollidersThatIgnoreEachOtherSwitchOffAndOnTogetherCleanly) {
    for (bool ownBodies : {true, false}) {
        SCOPED_TRACE(ownBodies);
        LogCapture log;
        Object& group = world->CreateObject("Group");
        Rigidbody* shared = ownBodies ? nullptr : &group.AddComponent<Rigidbody>();
        if (shared) shared->SetUseGravity(false);
        std::vector<engine::SphereCollider*> limbs;
        for (int i = 0; i < 3; ++i) {
            Object& limb = world->CreateObject("Limb", &group);
            limb.SetPosition({0, 0.5f + 0.6f * static_cast<float>(i), 0});
            if (ownBodies) limb.AddComponent<Rigidbody>().SetUseGravity(false);
            limbs.push_back(&limb.AddComponent<engine::SphereCollider>());
            limbs.back()->SetRadius(0.5f);
        }
        for (size_t i = 0; i < limbs.size(); ++i)
            for (size_t k = i + 1; k < limbs.size(); ++k) Physics().IgnoreCollision(*limbs[i], *limbs[k]);
        for (int round = 0; round < 2; ++round) {
            group.SetActive(false);
            Steps(2);
            group.SetActive(true);
            Steps(2);
            if (shared) {
                shared->SetEnabled(false);
                Steps(2);
                shared->SetEnabled(true);
                Steps(2);
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (engine::SphereCollider* limb : limbs) EXPECT_TRUE(limb->Body());
        world->Destroy(group);
        Steps(1);
    }
}

// Pieces kept switched off under a body, as a character's breakable parts are, ignore each other from its start and
// are destroyed with it without ever waking: a town's worth of such bodies made and destroyed leaves no lists behind,
// and those still standing when the scene ends leave none once the next one is loaded.
TEST_F(PhysicsTest, CollidersDestroyedBeforeTheyWokeLeaveNoIgnoreListsBehind) {
    constexpr int Bodies = 400;
    const auto body = [&] {
        Object& made = world->CreateObject("Body");
        std::vector<engine::SphereCollider*> pieces;
        for (int i = 0; i < 3; ++i) {
            Object& piece = world->CreateObject("Piece", &made);
            piece.SetActive(false);
            pieces.push_back(&piece.AddComponent<engine::SphereCollider>());
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t k = i + 1; k < pieces.size(); ++k) Physics().IgnoreCollision(*pieces[i], *pieces[k]);
        return &made;
    };
    for (int n = 0; n < Bodies; ++n) {
        world->Destroy(*body());
        Steps(1);
    }
    EXPECT_LT(Physics().IgnoringColliders(), 600u) << "of " << 3 * Bodies << " made";
    for (int n = 0; n < 20; ++n) body();
    Steps(1);
    Write("Scenes/Next.json", R"({"objects": []})");
    ASSERT_TRUE(world->LoadSceneNow("Next"));
    EXPECT_EQ(Physics().IgnoringColliders(), 0u);
}

TEST_F(PhysicsTest, ScaleReshapesAndZeroScaleStaysValid) {
    Object& slab = Box("Slab", {0, 0, 0}, {1, 1, 1}, 1.0f);
    slab.GetComponent<Rigidbody>()->SetUseGravity(false);
    slab.SetLocalScale({4, 1, 2});
    Bounds b = slab.GetComponent<BoxCollider>()->GetBounds();
    EXPECT_NEAR(b.Extents().x, 2.0f, 0.05f);
    EXPECT_NEAR(b.Extents().y, 0.5f, 0.05f);
    EXPECT_NEAR(b.Extents().z, 1.0f, 0.05f);

    LogCapture log;
    slab.SetLocalScale({0, -1, 0});
    Steps(3);
    b = slab.GetComponent<BoxCollider>()->GetBounds();
    EXPECT_TRUE(math::IsFinite(b.Extents()));
    EXPECT_GT(b.Extents().x, 0.0f);
    EXPECT_LT(b.Extents().x, 0.05f);
    EXPECT_TRUE(math::IsFinite(slab.Position()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A collider below a body is shaped by its scale relative to the body's: scaling the whole subtree moves and grows
// it with the body, and a change of its own share of the scale reshapes it even where its scale in the world stays.
TEST_F(PhysicsTest, ABodysScaleReachesTheCollidersBelowIt) {
    Object& body = world->CreateObject("Body");
    auto& rigid = body.AddComponent<Rigidbody>();
    rigid.SetKinematic(true);
    Object& piece = world->CreateObject("Piece", &body);
    piece.SetLocalPosition({1, 0, 0});
    piece.AddComponent<BoxCollider>();
    struct Case {
        float body, piece;
        // The box's middle and half its size in the world.
        float centre, half;
    };
    const Case cases[] = {{2, 1, 2, 1}, {4, 0.5f, 4, 1}, {4, 0.25f, 4, 0.5f}, {1, 1, 1, 0.5f}};
    for (const Case& c : cases) {
        body.SetLocalScale(Vec3{c.body});
        piece.SetLocalScale(Vec3{c.piece});
        Steps(1);
        const std::string at = "body " + std::to_string(c.body) + ", piece " + std::to_string(c.piece);
        auto top = Physics().Raycast({c.centre + c.half - 0.05f, 10, 0}, {0, -1, 0});
        ASSERT_TRUE(top) << at;
        EXPECT_EQ(top->collider->GetObject().Name(), "Piece") << at;
        EXPECT_NEAR(top->point.y, c.half, 0.02f) << at;
        EXPECT_FALSE(Physics().Raycast({c.centre + c.half + 0.05f, 10, 0}, {0, -1, 0})) << at;
        EXPECT_FALSE(Physics().Raycast({c.centre - c.half - 0.05f, 10, 0}, {0, -1, 0})) << at;
    }
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithOneError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Object& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"pose",
         [&] {
             ball.SetPosition({nan, 0, 0});
         }},
        {"force",
         [&] {
             body.AddForce({0, inf, 0});
         }},
        {"torque",
         [&] {
             body.AddTorque({nan, 0, 0}, ForceMode::Impulse);
         }},
        {"velocity",
         [&] {
             body.SetVelocity({0, 0, -inf});
         }},
        {"explosion",
         [&] {
             body.AddExplosionForce(nan, {0, -1, 0}, 5);
         }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.act();
        Steps(1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(math::IsFinite(ball.Position())) << c.what;
        EXPECT_TRUE(math::IsFinite(body.Velocity())) << c.what;
    }
}

TEST_F(PhysicsTest, LayersAndQueryFilters) {
    // Layers are taken when the collider is made.
    Object& floor = world->CreateObject("Floor");
    floor.SetLayer(9);
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    Object& ghost = world->CreateObject("Ghost");
    ghost.SetLayer(8);
    ghost.SetPosition({0, 1, 0});
    ghost.AddComponent<Rigidbody>();
    ghost.AddComponent<SphereCollider>().SetRadius(0.25f);
    Physics().IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics().GetIgnoreLayerCollision(9, 8));
    Steps(50);
    EXPECT_LT(ghost.Position().y, -1.0f) << "fell through the floor it ignores";
    // A moving body follows its object's layer.
    Object& ball = Ball("Ball", {3, 1, 0}, 0.25f);
    Steps(30);
    EXPECT_NEAR(ball.Position().y, 0.25f, 0.03f);
    ball.SetLayer(8);
    ball.GetComponent<Rigidbody>()->WakeUp();
    Steps(30);
    EXPECT_LT(ball.Position().y, 0.0f);

    Object& sensor = Box("Sensor", {0, 3, 0}, {1, 1, 1});
    sensor.GetComponent<BoxCollider>()->SetTrigger(true);
    auto all = Physics().RaycastAll({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetObject().Name(), "Sensor");
    EXPECT_EQ(all[1].collider->GetObject().Name(), "Floor");
    auto solid = Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20, AllLayers, TriggerRule::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->GetObject().Name(), "Floor");
    EXPECT_FALSE(Physics().Raycast({0, 10, 0}, {0, -1, 0}, 10.5f, AllLayers & ~(1u << 9), TriggerRule::Ignore));
    EXPECT_TRUE(Physics().Linecast({0, 10, 0}, {0, 2, 0}));
    EXPECT_FALSE(Physics().Linecast({0, 10, 0}, {0, 4, 0}));
    auto swept = Physics().SphereCast({3, 10, 0}, 0.5f, {0, -1, 0}, 20, 1u << 9);
    ASSERT_TRUE(swept);
    EXPECT_NEAR(swept->distance, 9.5f, 0.01f);
    EXPECT_EQ(Physics().OverlapSphere({0, 3, 0}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics().OverlapSphere({0, 3, 0}, 0.1f, AllLayers, TriggerRule::Ignore).empty());
    EXPECT_EQ(Physics().OverlapBox({0, 0, 0}, {1, 1, 1}).size(), 1u);
}

TEST_F(PhysicsTest, AHitKeptPastItsQueryReadsAsNoneOnceWhatItStruckIsGone) {
    Object& ball = Ball("Ball", {0, 1, 0}, 0.25f);
    auto hit = Physics().Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, ball.GetComponent<Rigidbody>());
    world->DestroyImmediate(ball);
    EXPECT_FALSE(hit->collider);
    EXPECT_FALSE(hit->rigidbody);
    EXPECT_THROW(hit->collider->GetObject(), MissingReference);
}

TEST_F(PhysicsTest, JointsHoldFollowTheirWorldAnchorAndBreak) {
    // A hinge to the world whose anchor moves: the body follows, as a dragged item does.
    Object& item = Box("Item", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    auto& drag = item.AddComponent<HingeJoint>();
    drag.SetAxis({0, 1, 0});
    for (int i = 1; i <= 50; ++i) {
        drag.SetConnectedAnchor({i * 0.04f, 2, 0});
        Steps(1);
    }
    EXPECT_NEAR(item.Position().x, 2.0f, 0.25f);
    EXPECT_NEAR(item.Position().y, 2.0f, 0.1f);

    // A weight on a fixed joint reads its load as a force, and a lower break force lets it go.
    Object& weight = Box("Weight", {5, 2, 0}, {0.5f, 0.5f, 0.5f}, 4.0f);
    auto& hold = weight.AddComponent<FixedJoint>();
    Steps(20);
    EXPECT_NEAR(hold.Load(), 4.0f * 9.81f, 2.0f);
    hold.SetBreakForce(20.0f);
    Steps(2);
    EXPECT_EQ(weight.GetComponent<FixedJoint>(), nullptr);
    Steps(40);
    EXPECT_LT(weight.Position().y, 1.0f);
}

TEST_F(PhysicsTest, MeshColliderReadsItsModelWithNodeTransforms) {
    // A 10 m square at height 0 in a node lifted by 1 m.
    Write("Models/Floor.gltf",
          R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
              "nodes": [{"mesh": 0, "translation": [0, 1, 0]}],
              "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
              "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,AACgwAAAAAAAAKDAAACgQAAAAAAAAKDAAACgQAAAAAAAAKBAAACgwAAAAAAAAKBAAAACAAEAAAADAAIA"}],
              "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                              {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
              "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                             "min": [-5, 0, -5], "max": [5, 0, 5]},
                            {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]})");
    Write("Props/Floor.json", R"({"name": "Floor", "components": {"MeshCollider": {"mesh": "Models/Floor.gltf"}}})");
    ASSERT_NE(world->Instantiate("Props/Floor"), nullptr);
    Object& ball = Ball("Ball", {0, 3, 0}, 0.25f);
    Steps(100);
    EXPECT_NEAR(ball.Position().y, 1.25f, 0.03f);
    auto hit = Physics().Raycast({4, 5, 4}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics().Raycast({6, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsTest, StaticMeshStopsABallAndHullRolls) {
    Object& ground = world->CreateObject("Ground");
    ground.AddComponent<MeshCollider>().SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                {0, 2, 1, 0, 3, 2});
    Object& rock = world->CreateObject("Rock");
    rock.SetPosition({0, 2, 0});
    rock.AddComponent<Rigidbody>();
    auto& hull = rock.AddComponent<MeshCollider>();
    hull.SetConvex(true);
    hull.SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, 0.5f, 0}, {0, -0.5f, 0.5f}}, {});
    Steps(100);
    EXPECT_GT(rock.Position().y, 0.0f);
    EXPECT_LT(rock.Position().y, 0.6f);
}

TEST_F(PhysicsTest, ChainOfConfigurableJointsFromDataHoldsAndReadsItsLoad) {
    // Each link is held to the one above by a joint locked in place and free to turn, as a rope's are.
    Write("Props/Link.json", R"({
        "name": "Link",
        "components": {"Rigidbody": {"mass": 2},
                       "SphereCollider": {"radius": 0.05},
                       "ConfigurableJoint": {"xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                                             "anchor": [0, 0.25, 0]}}
    })");
    std::vector<Object*> links;
    for (int i = 0; i < 5; ++i) {
        Object* link =
            world->Instantiate("Props/Link", {0, 5.0f - 0.25f * static_cast<float>(i + 1), 0}, Quat{1, 0, 0, 0});
        ASSERT_NE(link, nullptr);
        if (!links.empty())
            link->GetComponent<ConfigurableJoint>()->SetConnectedBody(links.back()->GetComponent<Rigidbody>());
        links.push_back(link);
    }
    Steps(100);
    EXPECT_NEAR(links.back()->Position().y, 3.75f, 0.05f);
    // The top joint carries all five links.
    EXPECT_NEAR(links.front()->GetComponent<ConfigurableJoint>()->CurrentForce().y, 5 * 2 * 9.81f, 5.0f);
}

TEST_F(PhysicsTest, ASphereCastCanPassThroughOneBodysColliders) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Object& car = Box("Car", {0, 1, 0}, {2, 1, 4}, 1000.0f);
    car.GetComponent<Rigidbody>()->SetUseGravity(false);
    Object& shell = world->CreateObject("Shell", &car);
    shell.SetLocalPosition({0, -0.45f, 0});
    shell.AddComponent<BoxCollider>().SetSize({2, 0.1f, 4});
    Box("Crate", {3, 1, 0}, {1, 1, 1}, 5.0f);
    Steps(1);
    auto* body = car.GetComponent<Rigidbody>();
    const Vec3 down{0, -1, 0};
    auto top = Physics().SphereCast({0, 3, 0}, 0.3f, down, 5, AllLayers, TriggerRule::Ignore);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->rigidbody, body);
    EXPECT_NEAR(top->distance, 1.2f, 0.02f);
    auto past = Physics().SphereCast({0, 3, 0}, 0.3f, down, 5, AllLayers, TriggerRule::Ignore, body);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider->GetObject().Name(), "Floor");
    EXPECT_NEAR(past->distance, 2.7f, 0.02f);
    // A cast without a radius is a ray, and passes through the same body.
    auto ray = Physics().SphereCast({0, 3, 0}, 0, down, 5, AllLayers, TriggerRule::Ignore, body);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider->GetObject().Name(), "Floor");
    EXPECT_NEAR(ray->distance, 3.0f, 0.02f);
    auto plain = Physics().Raycast({0, 3, 0}, down, 5, AllLayers, TriggerRule::Ignore, body);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->collider->GetObject().Name(), "Floor");
    // From inside, as a wheel's cast starts: every collider of the body is passed, the ground is found.
    auto inside = Physics().SphereCast({0, 1, 0}, 0.3f, down, 5, AllLayers, TriggerRule::Ignore, body);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider->GetObject().Name(), "Floor");
    EXPECT_NEAR(inside->distance, 0.7f, 0.02f);
    // Other bodies are still hit.
    auto crate = Physics().SphereCast({0, 1, 0}, 0.3f, {1, 0, 0}, 5, AllLayers, TriggerRule::Ignore, body);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->collider->GetObject().Name(), "Crate");
}
