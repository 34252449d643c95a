// The walkers of the square's pavements: they stroll from point to point beside the lanes, and a shot knocks one
// into its loose pieces, which fly off and are gone ten seconds later.

#include <algorithm>
#include <string>
#include <vector>

#include "QuietTown.h"
#include "TownFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/modular/CharacterModular.h"
#include "game/characters/modular/CharacterModules.h"
#include "game/characters/walkers/CharacterMoveModule.h"
#include "game/characters/walkers/LevelSideWalks.h"

namespace playtest {
namespace {

class WalkersPlayTest : public TownPlayTest {
protected:
    // The pavements west of the square, with walkers of both looks set down on them.
    void GoToTheWestStreet() {
        engine::Object* items = driver->World().Find("Level/Items");
        ASSERT_NE(items, nullptr);
        const char* base = "Game/Prefabs/Level/Items/Characters/Modular/";
        int n = 0;
        for (float z : {-20.0f, -5.0f, 10.0f, 25.0f, -12.0f, 18.0f}) {
            const float x = n < 4 ? -66.0f : -74.0f;
            driver->World().Instantiate(std::string(base) + (n++ % 2 ? "WalkerB" : "Walker"), {x, 0.17f, z},
                                        engine::Quat(1, 0, 0, 0), items);
        }
        Ask({{"do", "place"}, {"id", PlayDriver::IdOf(Player().GetObject())}, {"at", {-62.0f, 1.07f, 2.0f}}});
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
    GoToTheWestStreet();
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
    Shot("walkers-pavement");
}

TEST_F(WalkersPlayTest, AShotKnocksAWalkerIntoLoosePiecesThatGoTenSecondsLater) {
    QuietTown(driver->World());
    ASSERT_TRUE(TakePistol());
    GoToTheWestStreet();
    auto walkers = Walkers();
    ASSERT_FALSE(walkers.empty());
    // The nearest, awake and on its way.
    engine::Ref<CharacterModular> target = walkers[0];
    const engine::Vec3 me = Player().GetObject().Position();
    for (auto& w : walkers)
        if (w->GetObject().ActiveInHierarchy() &&
            glm::distance(w->GetObject().Position(), me) < glm::distance(target->GetObject().Position(), me))
            target = w;
    ASSERT_TRUE(target->GetObject().ActiveInHierarchy());
    // The player stands on the pavement a few metres ahead of the walker, which comes on towards the gun.
    const engine::Vec3 at = target->GetObject().Position() + target->GetObject().Forward() * 4.0f;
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
