// The town's walkers on the pavements round the square: they stroll from point to point beside the lanes, and a
// shot knocks one into its loose pieces, which fly off and are gone ten seconds later.

#include <algorithm>
#include <vector>

#include "TownFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/modular/CharacterModular.h"
#include "game/characters/modular/CharacterModules.h"
#include "game/characters/walkers/CharacterMoveModule.h"
#include "game/characters/walkers/LevelSideWalks.h"
#include "tools/playtest/QuietTown.h"

namespace playtest {
namespace {

class WalkersPlayTest : public TownPlayTest {
protected:
    // The square's west edge, by the pavement where the town's walkers stroll.
    void GoToTheSquare() {
        Ask({{"do", "place"}, {"id", PlayDriver::IdOf(Player().GetObject())}, {"at", {-59.0f, 1.07f, 2.0f}}});
        Wait(1);
    }
    std::vector<engine::Ref<CharacterModular>> Walkers() {
        std::vector<CharacterModular*> all;
        driver->World().FindAll(all);
        std::vector<engine::Ref<CharacterModular>> out;
        for (CharacterModular* w : all)
            if (!w->GetObject().IsDestroying()) out.emplace_back(*w);
        return out;
    }
    // The nearest to the player of those awake.
    engine::Ref<CharacterModular> Nearest(const std::vector<engine::Ref<CharacterModular>>& walkers) {
        engine::Ref<CharacterModular> best = walkers.at(0);
        const engine::Vec3 me = Player().GetObject().Position();
        for (const auto& w : walkers)
            if (w->GetObject().ActiveInHierarchy() &&
                glm::distance(w->GetObject().Position(), me) < glm::distance(best->GetObject().Position(), me))
                best = w;
        return best;
    }
    float FromPavement(engine::Vec3 p) {
        const engine::Vec3 q = LevelSideWalks::Of(driver->World())->GetClosesPoint(p);
        return glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(q.x, q.z));
    }
    // The loose pieces that walkers fell into, each set once.
    std::vector<engine::Object*> Pieces() {
        std::vector<engine::Rigidbody*> bodies;
        driver->World().FindAll(bodies);
        std::vector<engine::Object*> out;
        for (engine::Rigidbody* b : bodies) {
            // A loose head: no character or item above it.
            engine::Object* set = b->GetObject().Parent();
            if (b->GetObject().Name() == "Head" && set && !set->GetComponentInParent<LevelEntity>() &&
                !set->IsDestroying() && std::find(out.begin(), out.end(), set) == out.end())
                out.push_back(set);
        }
        return out;
    }
    int PiecesAlive() { return static_cast<int>(Pieces().size()); }
};

TEST_F(WalkersPlayTest, WalkersStrollAlongThePavementsWithAFewSettingOffAtATime) {
    QuietTown(driver->World());
    GoToTheSquare();
    auto walkers = Walkers();
    ASSERT_GE(walkers.size(), 6u);
    std::vector<engine::Vec3> start;
    for (auto& w : walkers) start.push_back(w->GetObject().Position());
    float farthest = 0;
    for (int second = 0; second < 12; ++second) {
        Wait(1);
        EXPECT_LE(driver->World().GetOrAddSystem<MovingWalkers>().Count(),
                  CharacterMoveModuleUsual::MaxMovingOthers + 1);
        for (auto& w : walkers) {
            ASSERT_TRUE(w);
            // Between points of the pavement, never out on the road or into the blocks.
            EXPECT_LT(FromPavement(w->GetObject().Position()), 2.0f) << w->GetObject().Path();
        }
    }
    int moved = 0;
    for (size_t i = 0; i < walkers.size(); ++i) {
        const float d = glm::distance(walkers[i]->GetObject().Position(), start[i]);
        farthest = std::max(farthest, d);
        moved += d > 2;
    }
    EXPECT_GE(moved, 4) << "farthest " << farthest;
    // Seen from the square some metres off, with the pavement and the street behind the walker in view.
    const engine::Vec3 seen = Nearest(walkers)->GetObject().Position();
    Ask({{"do", "place"}, {"id", PlayDriver::IdOf(Player().GetObject())}, {"at", {seen.x + 9, 1.07f, seen.z - 4}}});
    Wait(0.1);
    Ask({{"do", "aim"}, {"id", PlayDriver::IdOf(Nearest(walkers)->Center())}});
    Wait(0.2);
    Shot("walkers-pavement");
}

// A walker holds nothing solid and is nobody's business: the player walks on through one that stands in his way,
// and the kachok set down among them on the pavement picks none of them as a target.
TEST_F(WalkersPlayTest, AWalkerNeitherStopsThePlayerNorDrawsThePeople) {
    QuietTown(driver->World());
    GoToTheSquare();
    auto walkers = Walkers();
    ASSERT_FALSE(walkers.empty());
    engine::Ref<CharacterModular> walker = Nearest(walkers);
    const engine::Vec3 at = walker->GetObject().Position();
    // Head on along the pavement: he stands some steps ahead of the walker, turns to it and walks straight on.
    const engine::Vec3 fwd = walker->GetObject().Forward();
    const engine::Vec3 from = at + engine::Vec3(fwd.x, 0, fwd.z) * 8.0f;
    // Beside another walker, out of the kachok's reach (10 m) of the player on his way.
    engine::Vec3 beside = at;
    for (const auto& w : walkers) {
        const engine::Vec3 p = w->GetObject().Position();
        if (glm::distance(p, at) > glm::distance(beside, at) && glm::distance(p, at) < 25 &&
            glm::distance(p, from) > 13)
            beside = p;
    }
    ASSERT_GT(glm::distance(beside, at), 13.0f);
    ASSERT_GT(glm::distance(beside, from), 13.0f);
    LevelItemCharacter* kachok = Named("Kachok");
    ASSERT_NE(kachok, nullptr);
    Ask({{"do", "place"},
         {"id", PlayDriver::IdOf(kachok->GetObject())},
         {"at", {beside.x, beside.y + 0.2f, beside.z}}});
    Ask({{"do", "place"}, {"id", PlayDriver::IdOf(Player().GetObject())}, {"at", {from.x, at.y + 1.2f, from.z}}});
    Wait(0.2);
    Ask({{"do", "aim"}, {"id", PlayDriver::IdOf(walker->Center())}});
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    float closest = 1e9f;
    bool past = false;
    for (int tick = 0; tick < 40 && walker && !past; ++tick) {
        Wait(0.05);
        const engine::Vec3 me = Player().GetObject().Position(), it = walker->GetObject().Position();
        const engine::Vec2 apart(me.x - it.x, me.z - it.z);
        closest = std::min(closest, glm::length(apart));
        past = glm::dot(apart, engine::Vec2(fwd.x, fwd.z)) < -1;
        EXPECT_EQ(dynamic_cast<CharacterModular*>(AiOf(*kachok).Target()), nullptr) << tick;
    }
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    ASSERT_TRUE(walker);
    EXPECT_TRUE(past) << "he went on past the walker";
    // Two solid capsules would keep their radii apart.
    EXPECT_LT(closest, 0.4f) << "through it";
    for (int tick = 0; tick < 15; ++tick) {
        Wait(0.2);
        EXPECT_EQ(dynamic_cast<CharacterModular*>(AiOf(*kachok).Target()), nullptr) << tick;
    }
}

TEST_F(WalkersPlayTest, AShotKnocksAWalkerIntoLoosePiecesThatGoTenSecondsLater) {
    QuietTown(driver->World());
    ASSERT_TRUE(TakePistol());
    GoToTheSquare();
    auto walkers = Walkers();
    ASSERT_FALSE(walkers.empty());
    engine::Ref<CharacterModular> target = Nearest(walkers);
    ASSERT_TRUE(target->GetObject().ActiveInHierarchy());
    // The player stands on the pavement some metres ahead of the walker, which comes on towards the gun and is
    // shot before it reaches him.
    const engine::Vec3 at = target->GetObject().Position() + target->GetObject().Forward() * 8.0f;
    Ask({{"do", "place"}, {"id", PlayDriver::IdOf(Player().GetObject())}, {"at", {at.x, at.y + 1.2f, at.z}}});
    Wait(0.3);
    const size_t before = Walkers().size();
    EXPECT_EQ(PiecesAlive(), 0);
    // At the chest, where the shot meets the body; a walker on its way may take a second shot, as a player's.
    for (int shot = 0; shot < 4 && target; ++shot) {
        ShootAt(PlayDriver::IdOf(target->Center()));
        Wait(0.4);
    }
    EXPECT_FALSE(target);
    EXPECT_EQ(Walkers().size(), before - 1);
    ASSERT_EQ(PiecesAlive(), 1);
    Shot("walker-pieces");
    Wait(1);
    Shot("walker-pieces-fallen");
    // The pieces fly apart: no two stay joined.
    engine::Object* pieces = Pieces()[0];
    std::vector<engine::Rigidbody*> bodies;
    pieces->GetComponentsInChildren(bodies);
    EXPECT_GE(bodies.size(), 10u);
    Wait(10.5);
    EXPECT_EQ(PiecesAlive(), 0);
}

}  // namespace
}  // namespace playtest
