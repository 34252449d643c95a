// The town's traffic as the player meets it: cars circulating round a player who walks and drives across the town,
// held to the budget, on the road and moving; a traffic car held up by the player's car honks and backs off; a
// driver pulled out of a priced traffic car, which the player pays for in tickets or with an ad; a car taking its
// corner below a roof.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/common/Layers.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/paths/LevelCharacterPathController.h"
#include "game/ai/paths/WaypointPath.h"
#include "game/ai/spawners/LevelSpawner.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/firstperson/items/ItemData.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/level/town/TownBuilder.h"
#include "game/meta/windows/AdWindows.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiCarsManager.h"
#include "game/vehicles/ai/AiPathInput.h"
#include "tests/play/TownFixture.h"
#include "tools/playtest/QuietTown.h"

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
    bool KeepTraffic() const override { return true; }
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
                // A car on a random input drives where it will; those on their loops keep to the road. One that a crash
                // left on its side or roof drives no more (the wreck rule takes only those more than upside down).
                if (!car || !car->AiIsEnable || car->Detonated || car->GetObject().Up().y < 0.5f ||
                    car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive ||
                    !car->GetObject().GetComponent<AiCar::AiPathInput>())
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
                if (strict) {
                    EXPECT_LE(t.offRoad, OffRoadSecondsMost) << "off the road at " << p.x << "," << p.z << " " << clock;
                }
                EXPECT_FALSE(InsideSolid(p)) << "inside a wall at " << p.x << "," << p.z << " " << clock;
                const size_t n = t.path.size();
                if (strict && n > StuckWindow) {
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
    // The waypoint that the input drives to, and the one after it; null where its path has none.
    static std::pair<const engine::Object*, const engine::Object*> Ahead(const AiCar::AiPathInput& input) {
        const WaypointPath* path = input.Path();
        if (!path) return {};
        const auto waypoints = LevelCharacterPathController::CollectWaypoints(path->GetObject());
        const int n = static_cast<int>(waypoints.size());
        if (n < 2) return {};
        return {waypoints[static_cast<size_t>(input.PathIndex() % n)].Get(),
                waypoints[static_cast<size_t>((input.PathIndex() + input.Side() + n) % n)].Get()};
    }
    // Heading down a straight of its loop: the waypoint it drives to and the one after lie dead ahead, so that what
    // is put in its lane meets it head on rather than beside it in a corner.
    static bool OnAStraight(const LevelItemCar& car, const AiCar::AiPathInput& input) {
        const auto [to, after] = Ahead(input);
        if (!to || !after) return false;
        const engine::Object& o = car.GetObject();
        const auto flat = [](Vec3 v) { return glm::normalize(Vec3(v.x, 0, v.z)); };
        const Vec3 forward = flat(o.Forward());
        constexpr float Straight = 0.995f;
        return glm::dot(forward, flat(to->Position() - o.Position())) > Straight &&
               glm::dot(forward, flat(after->Position() - to->Position())) > Straight;
    }
    // No other car in the lane for the distance ahead, nor just behind.
    bool ClearAhead(const LevelItemCar& car, float distance) {
        const engine::Object& o = car.GetObject();
        const Vec3 forward = glm::normalize(Vec3(o.Forward().x, 0, o.Forward().z));
        std::vector<LevelItemCar*> all;
        driver->World().FindAll(all, false);
        for (const LevelItemCar* other : all) {
            if (other == &car) continue;
            const Vec3 d = other->GetObject().Position() - o.Position();
            const float along = glm::dot(Vec3(d.x, 0, d.z), forward);
            const float across = glm::length(Vec3(d.x, 0, d.z) - forward * along);
            if (along > -8 && along < distance && across < 4) return false;
        }
        return true;
    }
    // A traffic car under way on a straight, of the kind named, with its driver and path input; none when the
    // traffic has none there now.
    // What a test puts in a traffic car's way stands within this of it.
    static constexpr float ClearLane = 30;
    // Well within the distance at which the traffic hides a car from the player.
    static constexpr float NearPlayer = 60;
    // At town pace: a car much faster wrecks itself and what it runs into, which is not what these tests are about.
    static bool Slow(const LevelItemCar& car) {
        const auto* body = car.GetObject().GetComponent<engine::Rigidbody>();
        constexpr float TownPace = 9;
        return body && glm::length(body->Velocity()) < TownPace;
    }
    LevelItemCar* TrafficCar(const std::string& kind) {
        for (const auto& ref : Traffic().ActiveAiCarsOnScene) {
            LevelItemCar* car = ref.Get();
            const auto* input = car ? car->GetObject().GetComponent<AiCar::AiPathInput>() : nullptr;
            if (input && car->GetObject().Name() == kind && car->AiIsEnable && car->HasDriver() &&
                car->ActiveStatus() == LevelItemCar::ActiveStatusType::BaseActive && !input->IsRecovering() &&
                !input->HasCarCollision() && OnAStraight(*car, *input) && ClearAhead(*car, ClearLane) &&
                glm::distance(car->GetObject().Position(), Player().GetObject().Position()) < NearPlayer && Slow(*car))
                return car;
        }
        return nullptr;
    }
    // The first traffic car of the kinds, in order, found under way on a straight within the seconds.
    LevelItemCar* TrafficCarOnAStraight(std::initializer_list<const char*> kinds, double seconds) {
        for (double waited = 0; waited <= seconds; waited += 0.25) {
            for (const char* kind : kinds)
                if (LevelItemCar* car = TrafficCar(kind)) return car;
            Wait(0.25);
        }
        return nullptr;
    }
    // A hatchback of the player's own, placed as the catalogue places it: the town's parked ones may be taken by
    // its people.
    // A place on the square by the start, clear of its parked car and of where the airdrops land.
    static constexpr Vec3 FreeSpot{-9.5f, 0.93f, -26};
    LevelItemCar& NewHatchback(Vec3 at) {
        auto* level = One<LevelMasterWrapper>();
        engine::Object* o = driver->World().Instantiate("Game/Prefabs/Level/Items/Vehicles/Hatchback", at,
                                                        engine::Quat(1, 0, 0, 0), level->Field());
        auto* car = o->GetComponent<LevelItemCar>();
        car->SetSpawnedFromUi();
        Wait(0.5);
        return *car;
    }
    // Puts a car on the traffic car's lane, the distance ahead of it, facing it or facing away. The lane runs to the
    // waypoint it drives to, not along its bonnet, which may be a few degrees off: a car set beside that line is
    // met off its middle and glanced aside rather than pushed.
    void InItsWay(LevelItemCar& car, LevelItemCar& traffic, float ahead, bool facing) {
        engine::Object& t = traffic.GetObject();
        Vec3 forward = t.Forward();
        if (const auto* input = t.GetComponent<AiCar::AiPathInput>())
            if (const engine::Object* to = Ahead(*input).first) forward = to->Position() - t.Position();
        forward.y = 0;
        forward = glm::normalize(forward);
        car.GetObject().SetPosition(t.Position() + forward * ahead + Vec3(0, 0.2f, 0));
        car.GetObject().SetRotation(engine::math::LookRotation(facing ? -forward : forward));
        if (auto* body = car.GetObject().GetComponent<engine::Rigidbody>()) body->SetVelocity(Vec3(0));
    }
    ProfileControllerWrapper& Profile() {
        return *Vexmor::GameManager::FindController<ProfileControllerWrapper>(driver->World());
    }
    // Puts the player the distance to the car's right, level with it; he keeps there while he turns to it, as a
    // car that is pushed or pushes on still moves.
    void StepBeside(LevelItemCar& car, float distance, float up) {
        engine::Object& c = car.GetObject();
        const Vec3 beside = c.Position() + glm::normalize(Vec3(c.Right().x, 0, c.Right().z)) * distance;
        Ask({{"do", "place"},
             {"id", playtest::PlayDriver::IdOf(Player().GetObject())},
             {"at", {beside.x, c.Position().y + up, beside.z}}});
        Ask({{"do", "wait"}, {"frames", 2}});
    }
    // Steps up to the car's door and presses the interact key at it.
    void OpenDoor(LevelItemCar& car, float distance) {
        // A window that the game brought up meanwhile (a gift, an offer) is closed first, as a player would.
        if (HasControl("Close")) Click("Close");
        StepBeside(car, distance, 0.5f);
        Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(car.GetObject())}});
        StepBeside(car, distance, 0.5f);
        Key("F");
    }
    void GetIn(LevelItemCar& car) {
        OpenDoor(car, 2.6f);
        Wait(0.5);
    }
    void CirculateForFiveMinutes();
    engine::Ref<LevelItemCar> HeldUpPricedCar();
    // The tickets that the interact button asks for the car.
    static int Price(const LevelItemCar& car) {
        const auto* settings = car.GetObject().GetComponent<FPC::InteractableSettings>();
        return settings ? settings->TicketCost : 0;
    }
    struct Track {
        std::vector<Vec3> path;
        int offRoad = 0;
        int seen = -1;
    };
    int lives = 0;
    // Whether a car off the road for long or stuck fails the test.
    bool strict = true;
    float driven = 0;
    std::map<uint64_t, Track> tracks;
    int clock = 0;
};

void TrafficPlayTest::CirculateForFiveMinutes() {
    ASSERT_EQ(Mode(), "Play");
    // The rifle's pick-up area by the start is not what is watched.
    playtest::IgnorePickUpAreas(driver->World(), Player().GetObject().Position(), 80);
    Watch(20);
    EXPECT_GE(Traffic().ActiveAiCarsOnScene.size(), 3u) << "traffic is out within seconds";
    // On foot: across the square to the north.
    Hold("W", true);
    Watch(25);
    Hold("W", false);
    // Back by the start, into a hatchback facing the square's south gap, and off in it and round.
    LevelItemCar& hatchback = NewHatchback({-9.5f, 0.93f, -36});
    hatchback.GetObject().SetEulerAngles({0, 180, 0});
    GetIn(hatchback);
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

TEST_F(TrafficPlayTest, TrafficCirculatesForFiveMinutesRoundAPlayerWhoWalksAndDrivesAcrossTown) {
    strict = false;
    CirculateForFiveMinutes();
}

// The same drive, with every loop car held to the road and never stuck. It holds on this test's seed and on seven
// of the first ten: with the others a car that backs away from a slower one can still be taken over the kerb by the
// detour's two seconds at full lock, or be boosted off the road when stuck there.
TEST_F(TrafficPlayTest, NoLoopCarLeavesTheRoadOrSticksForFiveMinutes) { CirculateForFiveMinutes(); }

TEST_F(TrafficPlayTest, TrafficHeldUpByThePlayersCarHonksAndBacksAway) {
    LevelSpawner::QuietAll(driver->World());
    Wait(20);
    // Held by Ref: the wait for a traffic car is long, and a car can be wrecked and cleared meanwhile.
    engine::Ref<LevelItemCar> mine(NewHatchback(FreeSpot));
    GetIn(*mine);
    ASSERT_TRUE(mine->DriverIsPlayer()) << Around(mine->GetObject().Position()) << Ask({{"do", "controls"}}).dump();
    LevelItemCar* traffic = TrafficCarOnAStraight({"TrafficHatchback", "TrafficTaxi", "TrafficVan"}, 60);
    ASSERT_NE(traffic, nullptr);
    engine::Ref<LevelItemCar> rammed(*traffic);
    Ask({{"do", "status"}});
    // Head-on in its lane, the player at the wheel.
    ASSERT_TRUE(mine) << "the player's car is gone";
    InItsWay(*mine, *rammed, 14, true);
    bool backedAway = false;
    // It meets the player's car within seconds and backs away after pushing it for two.
    for (int i = 0; i < 120 && !backedAway; ++i) {
        Wait(0.1);
        if (!rammed.Get()) break;
        auto* input = rammed->GetObject().GetComponent<AiCar::AiPathInput>();
        backedAway = input && input->IsDetouring();
    }
    // What is played in a frame is announced with the next.
    Ask({{"do", "wait"}, {"frames", 2}});
    const Json sounds = Ask({{"do", "status"}})["sounds"];
    EXPECT_TRUE(backedAway) << (rammed.Get() ? Around(rammed->GetObject().Position()) : "the car is gone");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Car_horn_1"), sounds.end()) << sounds.dump();
    ASSERT_NE(rammed.Get(), nullptr);
    EXPECT_TRUE(rammed->AiIsEnable) << "its driver stays at the wheel";
}

// A priced traffic car held up by a parked hatchback in its lane, the player at its door; none when no priced car came
// by on a straight.
engine::Ref<LevelItemCar> TrafficPlayTest::HeldUpPricedCar() {
    LevelSpawner::QuietAll(driver->World());
    Wait(20);
    LevelItemCar* priced = TrafficCarOnAStraight({"TrafficTaxi", "TrafficVan"}, 60);
    if (!priced) {
        ADD_FAILURE() << "no priced traffic car came by";
        return {};
    }
    engine::Ref<LevelItemCar> car(*priced);
    // Parked only once it is wanted: a parked car left waiting is taken and driven off by a passer-by.
    engine::Ref<LevelItemCar> block(NewHatchback(FreeSpot));
    if (!block || !car) {
        ADD_FAILURE() << (block ? "the traffic car is gone" : "the parked hatchback is gone");
        return {};
    }
    InItsWay(*block, *car, 13, false);
    bool held = false;
    for (int i = 0; i < 200 && !held; ++i) {
        Ask({{"do", "wait"}, {"frames", 3}});
        auto* input = car.Get() ? car->GetObject().GetComponent<AiCar::AiPathInput>() : nullptr;
        held = input && input->HasCarCollision() && car->IsCanInteract();
    }
    if (!held) {
        ADD_FAILURE() << "the traffic car was held up" << (car.Get() ? Around(car->GetObject().Position()) : "gone");
        return {};
    }
    return car;
}

TEST_F(TrafficPlayTest, ADriverIsPulledOutOfAPricedTrafficCarThatCostsTickets) {
    engine::Ref<LevelItemCar> car = HeldUpPricedCar();
    ASSERT_TRUE(car);
    engine::Ref<LevelEntity> driverWas(*car->Driver());
    const int cost = Price(*car);
    ASSERT_GT(cost, 0);
    Profile().AddAdsCurrency(40);
    const int before = Profile().GetAdsCurrency();
    // It still shoves the parked car on at a walk.
    OpenDoor(*car, 2.2f);
    Wait(0.3);
    ASSERT_NE(car.Get(), nullptr);
    EXPECT_FALSE(car->AiIsEnable);
    EXPECT_TRUE(car->DriverIsPlayer()) << Around(car->GetObject().Position());
    EXPECT_EQ(Profile().GetAdsCurrency(), before - cost) << "the ride was paid in tickets";
    // The driver is out on the road, beside the car, with the gun he was given.
    auto* pulled = dynamic_cast<LevelItemCharacter*>(driverWas.Get());
    ASSERT_NE(pulled, nullptr);
    EXPECT_FALSE(car->Driver() == pulled);
    EXPECT_LT(glm::distance(pulled->GetObject().Position(), car->GetObject().Position()), 8.0f);
}

// Three tickets short of the price: the door offers a rewarded ad, whose three tickets make up the price, and the
// car is his.
TEST_F(TrafficPlayTest, APlayerShortOfTicketsTakesAPricedTrafficCarAfterAnAd) {
    engine::Ref<LevelItemCar> car = HeldUpPricedCar();
    ASSERT_TRUE(car);
    const int cost = Price(*car);
    ASSERT_GT(cost, 3);
    Profile().RemoveAdsCurrency(Profile().GetAdsCurrency());
    Profile().AddAdsCurrency(cost - 3);
    OpenDoor(*car, 2.2f);
    Wait(0.5);
    auto& windows = *Vexmor::GameManager::FindController<Vexmor::WindowController>(driver->World());
    ASSERT_TRUE(windows.IsOpen<WindowAdCard>()) << "the door offers an ad";
    ASSERT_NE(car.Get(), nullptr);
    EXPECT_FALSE(car->DriverIsPlayer()) << "nothing is taken before the ad";
    Shot("traffic-car-ad");
    // The card's whole countdown, then its close button.
    Wait(3.5);
    Click("Close");
    Wait(1);
    ASSERT_NE(car.Get(), nullptr);
    EXPECT_FALSE(car->AiIsEnable);
    EXPECT_TRUE(car->DriverIsPlayer());
    EXPECT_EQ(Profile().GetAdsCurrency(), 0) << "the ad's tickets made up the price and paid it";
}

// From the roof of the Lenin courtyard's east block the player looks down on the crossing of Lenin Street and Station
// Avenue, where four loops turn right: a traffic car comes round its corner below him, and he stays on the roof.
TEST_F(TrafficPlayTest, ATrafficCarTakesACornerBelowThePlayerOnARoof) {
    LevelSpawner::QuietAll(driver->World());
    // The roof's corner nearest the crossing, looking down onto it.
    const Vec3 roof{44.3f, 16.2f, 84.7f};
    Ask({{"do", "place"}, {"id", playtest::PlayDriver::IdOf(Player().GetObject())}, {"at", {roof.x, roof.y, roof.z}}});
    Wait(0.5);
    const engine::Vec2 crossing{70, 70};
    Ask({{"do", "aim"}, {"at", {crossing.x - 3, 0, crossing.y + 3}}});
    // The corner arcs of the loops lie between 2 and 10 m of the crossing's centre, off its axes.
    const auto inCorner = [&](const LevelItemCar& car) {
        const Vec3 p = car.GetObject().Position();
        const engine::Vec2 d = engine::Vec2(p.x, p.z) - crossing;
        return std::abs(d.x) > 2 && std::abs(d.y) > 2 && glm::length(d) < 10;
    };
    engine::Ref<LevelItemCar> turning;
    for (int i = 0; i < 1800 && !turning; ++i) {
        Ask({{"do", "wait"}, {"frames", 2}});
        for (const auto& ref : Traffic().ActiveAiCarsOnScene)
            if (LevelItemCar* car = ref.Get(); car && car->AiIsEnable && inCorner(*car)) turning = ref;
    }
    ASSERT_TRUE(turning) << "no traffic car turned at the crossing";
    Shot("traffic-corner-from-above");
    EXPECT_FALSE(Player().IsDead());
    EXPECT_GT(Player().GetObject().Position().y, 15.0f) << "he stands on the roof";
}

}  // namespace
