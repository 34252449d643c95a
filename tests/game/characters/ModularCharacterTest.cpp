// Modular characters and the pavements they walk: the points beside the lanes, the route search, the hit and
// the push that turns a character into its loose pieces, and the clips picked by key.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/modular/CharacterModular.h"
#include "game/characters/modular/CharacterModularModel.h"
#include "game/characters/modular/CharacterModules.h"
#include "game/characters/walkers/LaneWaypoints.h"
#include "game/characters/walkers/LevelSideWalks.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Vec3;

// Writes walkers as JSON prefabs, places them on an opened level and drives them through their
// modules: a hit enters at the trigger or the damage handler, lowers the health and pushes the
// ragdoll, which swaps the character for loose pieces. The tests follow that path by counting
// bodies by name and by reading the error lines gathered from the log. The pavement tests share
// the file but not the walkers; they lay lane points and search the walk points derived from them.
class ModularCharacterTest : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The callback writes into this fixture, so its handle is kept for TearDown to unregister
        // it.
        listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        Write("Fx/Spark.json", R"({"name": "Spark", "components": {}})");
        // Neither piece feels gravity, so an upward speed can come only from the push. The names A
        // and B are what Alive counts; one of each means one set of pieces.
        Write("Fx/Pieces.json", R"({"children": [
            {"name": "A", "components": {"Rigidbody": {"mass": 2, "useGravity": false}, "SphereCollider": {"radius": 0.2}}},
            {"name": "B", "position": [0, 0.3, 0],
             "components": {"Rigidbody": {"mass": 2, "useGravity": false}, "SphereCollider": {"radius": 0.2}}}]})");
        // The two walkers differ in a single field: Plain has no hit effect, so no Spark may
        // appear when it is hit.
        WriteWalker("Walker", R"("_hitEffect": "Fx/Spark")");
        WriteWalker("Plain", "");
    }
    void TearDown() override {
        // Taken off while the fixture still exists; a listener left behind would append to a
        // destroyed vector at the next error.
        engine::Log::RemoveListener(listener);
        LevelTest::TearDown();
    }
    // damage: the hit handler's fields.
    void WriteWalker(const std::string& name, const std::string& damage) {
        // References are paths from the object that holds them, so the names and nesting here must
        // agree with the "@" strings. "Walk" is listed twice to show which entry wins, and "Empty"
        // is a known key without clips. The receiver stands outside M and reaches the damage
        // handler through its owner reference.
        Write("Walkers/" + name + ".json", R"({"components": {
              "CharacterModular": {"_center": "@Center", "_modules": ["@M/Model", "@M/Animation", "@M/Health",
                                                                    "@M/Damage", "@M/RagDoll"]},
              "Rigidbody": {"mass": 50, "isKinematic": true}},
            "children": [
              {"name": "Center", "position": [0, 1, 0]},
              {"name": "Model", "components": {"CharacterModularModel": {"_animations": [
                  {"Key": "Walk", "Clips": [{"Key": "a", "Clip": "WalkA"}, {"Key": "b", "Clip": "WalkB"}]},
                  {"Key": "Walk", "Clips": [{"Key": "c", "Clip": "Other"}]},
                  {"Key": "Empty", "Clips": []}]}}},
              {"name": "Receiver", "components": {"CharacterModuleDamageHandlerTrigger": {"_owner": "@../M/Damage"},
                  "CapsuleCollider": {"radius": 0.3, "height": 1.8, "isTrigger": true}}},
              {"name": "M", "children": [
                {"name": "Model", "components": {"CharacterModuleModel": {"_characterModularModel": "@../../Model"}}},
                {"name": "Animation", "components": {"CharacterAnimationModule": {}}},
                {"name": "Health", "components": {"CharacterModuleHealth": {}}},
                {"name": "Damage", "components": {"CharacterModuleDamageHandler": {)" +
                                               damage + R"(}}},
                {"name": "RagDoll", "components": {"CharacterModuleRagDoll": {"_ragDoll": "Fx/Pieces"}}}]}]})");
    }
    // The map is opened at the first spawn only, so a test may spawn again on the same level. The
    // two frames let the new character start before its modules are used.
    CharacterModular& Spawn(const std::string& name) {
        if (!opened) OpenMap(), opened = true;
        engine::Object* o =
            world->Instantiate("Walkers/" + name, {2, 0, 3}, engine::Quat(1, 0, 0, 0), Master().Field());
        Frames(2);
        return *o->GetComponent<CharacterModular>();
    }
    // Bodies marked for destruction are not counted, so a piece counts as gone from the moment it
    // is given up.
    int Alive(const std::string& name) {
        int n = 0;
        std::vector<engine::Rigidbody*> bodies;
        world->FindAll(bodies);
        for (engine::Rigidbody* b : bodies) n += b->GetObject().Name() == name && !b->GetObject().IsDestroying();
        return n;
    }
    static HitInformation Hit(int damage) {
        HitInformation h;
        h.Damage = damage;
        h.Direction = {1, 0, 0};
        return h;
    }
    bool opened = false;
    int listener = 0;
    std::vector<std::string> errors;
};

TEST_F(ModularCharacterTest, AHitSetsOffItsEffectCountsDownTheHealthAndKnocksTheCharacterIntoItsPiecesOnce) {
    CharacterModular& walker = Spawn("Walker");
    // Becomes false once the character is destroyed. The plain reference cannot tell, so
    // everything read through walker has to come before the frame that removes it.
    engine::Ref<CharacterModular> alive(walker);
    auto* health = walker.GetModule<CharacterModuleHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->HealthMax, 100);
    EXPECT_EQ(health->Health, 100);
    std::vector<HitInformation> announced;
    health->OnTakeDamageEvent.AddCallback(*health, [&](const HitInformation& h) { announced.push_back(h); });
    auto* trigger = walker.GetObject().Find("Receiver")->GetComponent<CharacterModuleDamageHandlerTrigger>();
    EXPECT_EQ(trigger->GetEntity(), &walker);
    HitInformation hit = Hit(30);
    // One call runs the whole chain at once: the trigger passes the hit to its owner, the health
    // falls from 100 to 70 and is announced once, the effect appears and the ragdoll is pushed,
    // all before a frame has passed.
    trigger->Damage(hit);
    EXPECT_EQ(health->Health, 70);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_NE(world->Find("Spark"), nullptr) << "the hit effect is made at the character's centre";
    // The first push replaced the character; later ones find it gone and make nothing more.
    auto* ragdoll = walker.GetModule<CharacterModuleRagDoll>();
    EXPECT_TRUE(ragdoll->Pushed());
    // A further push in the same frame; a second set of pieces would make the counts below 2.
    ragdoll->Push({1, 0, 0});
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Alive("A"), 1);
    EXPECT_EQ(Alive("B"), 1);
    // 200 steps of a twentieth of a second make ten seconds, and the frame already run takes the
    // pieces just past their time.
    Frames(200, 1.0f / 20);
    EXPECT_EQ(Alive("A"), 0) << "the pieces are gone after ten seconds";
    EXPECT_EQ(world->Find("Spark"), nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ModularCharacterTest, APushMakesOneSetOfFlyingPiecesHowEverOftenItComes) {
    CharacterModular& walker = Spawn("Plain");
    auto* handler = walker.GetModule<CharacterModuleDamageHandler>();
    // Both pushes come before any frame, while the character still exists, so the second must be
    // turned away by the ragdoll and not by a missing object.
    handler->Push({0, 0, 1});
    handler->Push({0, 0, 1});
    Frames(2);
    EXPECT_EQ(Alive("A"), 1);
    engine::Rigidbody* piece = nullptr;
    std::vector<engine::Rigidbody*> bodies;
    world->FindAll(bodies);
    for (engine::Rigidbody* b : bodies)
        if (b->GetObject().Name() == "A") piece = b;
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(piece->Velocity().z, 1.0f) << "thrown along the push";
    EXPECT_GT(piece->Velocity().y, 1.0f) << "and up";
}

TEST_F(ModularCharacterTest, AHitWithoutAnEffectOnlyReachesTheHealthAndTheKnock) {
    CharacterModular& walker = Spawn("Plain");
    HitInformation hit = Hit(10);
    // Goes straight to the handler, without the trigger: 100 - 10 leaves 90, and the knock still
    // produces the pieces although there is no effect to make.
    walker.GetModule<CharacterModuleDamageHandler>()->Damage(hit);
    EXPECT_EQ(walker.GetModule<CharacterModuleHealth>()->Health, 90);
    EXPECT_EQ(world->Find("Spark"), nullptr);
    Frames(1);
    EXPECT_EQ(Alive("A"), 1);
}

TEST_F(ModularCharacterTest, ClipsComeFromTheFirstEntryOfTheirKeyAndMissingOnesPlayNothing) {
    CharacterModular& walker = Spawn("Plain");
    auto* model = walker.GetModule<CharacterModuleModel>()->Model();
    // Asked twenty times, so that a pick varying between calls would have many chances to show a
    // clip of the second "Walk" entry.
    for (int i = 0; i < 20; ++i) {
        const auto* clip = model->GetAnimation("Walk");
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->Clip, "Other");
    }
    auto* animation = walker.GetModule<CharacterAnimationModule>();
    animation->PlayAnimation("Walk");
    animation->PlayAnimation("Nothing");
    animation->PlayAnimation("Empty");
    // The first line names the unknown key, so "Walk" logged nothing. An unknown key and an empty
    // list both end in a null clip, but only the unknown key is also reported as not found.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Animation not found: Nothing", "Animation is null", "Animation is null"}));
}

TEST(SideWalksTest, LanesLieBesideTheWalksAtMostAFewMetresApartAndTheirPointsAreBackOnTheWalk) {
    engine::World world({"", 1});
    auto& o = world.CreateObject("Walks");
    auto& lanes = o.AddComponent<LaneWaypoints>();
    // A closed walk east and back: the street is on the walker's right each way.
    lanes.LayBeside({{{0, 0, 0}, {10, 0, 0}}});
    // Ten metres out and ten back give four points each way, which is why the loop treats every
    // fourth point as the end of a leg.
    ASSERT_EQ(lanes.Waypoints().size(), 8u);
    for (size_t i = 0; i < lanes.Waypoints().size(); ++i) {
        const auto& w = lanes.Waypoints()[i];
        EXPECT_NEAR(w.Position.z, w.Direction.x > 0 ? -4.0f : 4.0f, 1e-4f) << i;
        // The last point of a leg is skipped: the next one lies on the lane across the walk, or
        // past the end of the list.
        if (i % 4 != 3) {
            EXPECT_LT(glm::distance(w.Position, lanes.Waypoints()[i + 1].Position), 3.0f) << i;
        }
    }
    auto& walks = o.AddComponent<LevelSideWalks>();
    // Undoes the sideways step of four metres: lanes at z = -4 and z = 4 both come back to z = 0,
    // point for point.
    walks.SetPoints(lanes);
    ASSERT_EQ(walks.WaypointsPositions().size(), 8u);
    for (Vec3 p : walks.WaypointsPositions()) EXPECT_NEAR(p.z, 0, 1e-4f);
}

TEST_F(ModularCharacterTest, TheSearchTakesTheFirstUnvisitedPointInListOrderAndWidensToTenMetres) {
    // Lanes driving north at x = 4, so their points lie at x = 0; the one at z = 30 has no neighbour.
    std::string list;
    // Neighbours are at most 4 m apart up to z = 9.5, but the point at z = 30 is 20.5 m from the
    // next one and is left out of the walk.
    for (float z : {2.0f, 3.0f, 4.0f, 8.0f, 9.5f, 30.0f})
        list += (list.empty() ? "" : ",") + fmt::format(R"({{"Position": [4, 0, {}], "Direction": [0, 0, 1]}})", z);
    Write("Lanes.json",
          R"({"components": {"LaneWaypoints": {"_waypoints": [)" + list + R"(]}, "LevelSideWalks": {}}})");
    auto* walks = world->Instantiate("Lanes")->GetComponent<LevelSideWalks>();
    const std::vector<Vec3> points = {{0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 8}, {0, 0, 9.5f}};
    ASSERT_EQ(walks->WaypointsPositions(), points);
    // Had the lonely point been kept, it would be the answer here, as it lies straight below.
    EXPECT_EQ(walks->GetClosesPoint({0, 5, 30}), points[4]) << "across the ground; the lonely point is never used";
    struct Case {
        const char* what;
        std::vector<Vec3> previous;
        Vec3 from;
        bool found;
        Vec3 result;
    };
    // Starting from a radius of 3. From z = 4 the point at z = 2 is 2 m off and comes first in the
    // list, though z = 4 itself is nearer. From z = 17 the point at 9.5 is 7.5 m off, so the
    // radius grows from 3 to 8, where z = 8 at 9 m is still out of reach. From z = 30 the nearest
    // is 20.5 m off, beyond the limit.
    const Case cases[] = {
        {"the first in list order within 3 m, not the nearest", {}, {0, 0, 4}, true, points[0]},
        {"visited points are passed over", {points[0], points[1]}, {0, 0, 4}, true, points[2]},
        {"the radius widens a metre at a time", {}, {0, 0, 17}, true, points[4]},
        {"nothing within 10 m", {}, {0, 0, 30}, false, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        // A copy, because a successful search appends the point it found. A failed one leaves the
        // list as it was and hands back the starting place.
        std::vector<Vec3> previous = c.previous;
        Vec3 result;
        EXPECT_EQ(walks->TryGetClosesPoints(c.from, result, previous, 3), c.found) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(previous.size(), c.previous.size() + (c.found ? 1 : 0)) << c.what;
    }
}

}  // namespace
