// The town's traffic as the player meets it: cars circulating round a player who walks and drives across the town,
// held to the budget, on the road and moving; a traffic car rammed by the player's car backs off and honks; a
// driver pulled out of a traffic car fights, and a priced one is paid for in tickets.
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/common/Layers.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/town/TownBuilder.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "tests/play/TownFixture.h"

namespace {

using AiCar::AiCarsManager;
using engine::Vec3;

// A car this far from every street's centre line stands off the road (the half width is 5 m).
constexpr float OffRoadDistance = 7.5f;
constexpr int OffRoadSecondsMost = 15;
// A car that moved less than this over the window is stuck.
constexpr float StuckMoved = 2;
constexpr int StuckWindow = 30;

class TrafficPlayTest : public playtest::TownPlayTest {
protected:
    AiCarsManager& Traffic() { return *One<AiCarsManager>(); }
    void Hold(const char* key, bool down) { Ask({{"do", "key"}, {"key", key}, {"state", down ? "down" : "up"}}); }

    float RoadDistance(Vec3 p) {
        const auto& layout = One<game::TownBuilder>()->Layout();
        float best = 1e9f;
        for (const auto& street : layout.Streets()) {
            const engine::Vec2 a = layout.Nodes()[static_cast<size_t>(street.from)];
            const engine::Vec2 b = layout.Nodes()[static_cast<size_t>(street.to)];
            const engine::Vec2 q(p.x, p.z);
            const float t = glm::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            best = std::min(best, glm::distance(q, a + (b - a) * t));
        }
        return best;
    }
    bool InsideSolid(Vec3 p) {
        auto& physics = engine::PhysicsSystem::Of(driver->World());
        // The car's middle, well above the kerbs: only a wall or a building can be there.
        return !physics
                    .OverlapSphere(p + Vec3(0, 0.4f, 0), 0.3f, Vexmor::Layers::Bit(Vexmor::Layers::LayersEnum::Ground))
                    .empty();
    }
    // Runs the seconds one at a time, checking the traffic after each.
    void Watch(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            Wait(1);
            ++clock;
            AiCarsManager& traffic = Traffic();
            EXPECT_LE(static_cast<int>(traffic.ActiveAiCarsOnScene.size()), traffic.MaxCount()) << clock;
            for (const auto& ref : traffic.ActiveAiCarsOnScene) {
                LevelItemCar* car = ref.Get();
                if (!car || !car->AiIsEnable || car->Detonated ||
                    car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive)
                    continue;
                const Vec3 p = car->GetObject().Position();
                Track& t = tracks[playtest::PlayDriver::IdOf(car->GetObject())];
                // A pooled car that comes back is a new car somewhere else.
                if (t.seen != clock - 1) {
                    t.path.clear();
                    ++lives;
                }
                t.seen = clock;
                if (!t.path.empty()) driven += glm::distance(t.path.back(), p);
                t.path.push_back(p);
                t.offRoad = RoadDistance(p) > OffRoadDistance ? t.offRoad + 1 : 0;
                EXPECT_LE(t.offRoad, OffRoadSecondsMost) << "off the road at " << p.x << "," << p.z << " " << clock;
                EXPECT_FALSE(InsideSolid(p)) << "inside a wall at " << p.x << "," << p.z << " " << clock;
                const size_t n = t.path.size();
                if (n > StuckWindow) {
                    EXPECT_GE(glm::distance(t.path[n - 1], t.path[n - 1 - StuckWindow]), StuckMoved)
                        << "stuck at " << p.x << "," << p.z << " " << clock << Around(p);
                }
            }
        }
    }
    std::string Around(Vec3 p) {
        std::string out;
        std::vector<LevelItemCar*> all;
        driver->World().FindAll(all, false);
        for (LevelItemCar* c : all) {
            const Vec3 q = c->GetObject().Position();
            if (glm::distance(p, q) > 25) continue;
            auto* in = c->GetObject().GetComponent<AiCar::AiPathInput>();
            out += fmt::format(
                " | {} ({:.1f},{:.1f},{:.1f}) ai={} det={} rec={} idx={} yaw={:.0f} touch={} stuck={:.2f} kin={} st={}",
                c->GetObject().Name(), q.x, q.y, q.z, c->AiIsEnable, c->Detonated, in ? in->IsRecovering() : false,
                in ? in->PathIndex() : -1, c->GetObject().EulerAngles().y, in ? in->HasCarCollision() : false,
                in ? in->StuckTime() : -1.0f, c->GetObject().GetComponent<engine::Rigidbody>()->IsKinematic(),
                static_cast<int>(c->ActiveStatus()));
        }
        const Vec3 me = Player().GetObject().Position();
        return out + fmt::format(" | player ({:.0f},{:.0f})", me.x, me.z);
    }
    struct Track {
        std::vector<Vec3> path;
        int offRoad = 0;
        int seen = -1;
    };
    int lives = 0;
    float driven = 0;
    std::map<uint64_t, Track> tracks;
    int clock = 0;
};

TEST_F(TrafficPlayTest, TrafficCirculatesForFiveMinutesRoundAPlayerWhoWalksAndDrivesAcrossTown) {
    ASSERT_EQ(Mode(), "Play");
    Watch(20);
    EXPECT_GE(Traffic().ActiveAiCarsOnScene.size(), 3u) << "traffic is out within seconds";
    // On foot: across the square to the north.
    Hold("W", true);
    Watch(25);
    Hold("W", false);
    // Back to the parked hatchback by the start, and off in it, through the square's south gap and round.
    const std::vector<LevelItemCar*> parked = [&] {
        std::vector<LevelItemCar*> all, out;
        driver->World().FindAll(all, true);
        for (LevelItemCar* c : all)
            if (c->GetObject().Path().rfind("Level/Items/Hatchback", 0) == 0) out.push_back(c);
        return out;
    }();
    ASSERT_FALSE(parked.empty());
    LevelItemCar& hatchback = *parked.front();
    const Vec3 side = hatchback.GetObject().Position() + hatchback.GetObject().Right() * 2.6f;
    Ask({{"do", "place"},
         {"id", playtest::PlayDriver::IdOf(Player().GetObject())},
         {"at", {side.x, side.y + 0.5f, side.z}}});
    Wait(0.5);
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(hatchback.GetObject())}});
    Key("F");
    Wait(0.5);
    ASSERT_TRUE(hatchback.DriverIsPlayer());
    for (const char* turn : {"D", "A", "D", "D", "A"}) {
        Hold("W", true);
        Watch(12);
        Hold(turn, true);
        Watch(2);
        Hold(turn, false);
        Hold("W", false);
        Watch(4);
    }
    Key("E");
    Watch(2);
    // On foot again, wherever the drive ended.
    Hold("W", true);
    Watch(20);
    Hold("W", false);
    Watch(300 - clock);

    // Many cars came and went, and between them they covered the town's streets.
    EXPECT_GE(lives, 8);
    EXPECT_GT(driven, 5000.0f);
}

}  // namespace
