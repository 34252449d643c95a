// Entities initialise their modules once and in order; items flip, end with their events and write their record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/saving/UniqueID.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
std::vector<std::string> calls;

class Recorder : public LevelEntityModule {
protected:
    void OnSubscribe() override { calls.push_back(GetObject().Name() + " subscribe"); }
    void OnInitialize() override { calls.push_back(GetObject().Name() + " initialize"); }
    void OnLateInitialize() override { calls.push_back(GetObject().Name() + " late"); }
};

class Counter : public engine::Component {
public:
    int destroyed = 0, mono = 0;
    void Destroyed() { ++destroyed; }
    void Mono() { ++mono; }
};
}  // namespace

TEST_F(LevelTest, ModulesInitialiseBeforeAnyLateInitialiseAndOnlyOnce) {
    calls.clear();
    OpenMap();
    engine::Object& root = Master().GetObject();
    auto& entity = world->CreateObject("Entity", &root).AddComponent<LevelEntity>();
    auto& a = world->CreateObject("A", &entity.GetObject()).AddComponent<Recorder>();
    auto& b = world->CreateObject("B", &entity.GetObject()).AddComponent<Recorder>();
    Frames(1);
    entity.AddModule(a);  // a run-time module only subscribes and initialises
    EXPECT_EQ(calls, (std::vector<std::string>{"A subscribe", "A initialize"}));
    calls.clear();
    entity.AddModule(b);
    EXPECT_EQ(entity.GetModule<Recorder>(), &a);
    entity.Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"B subscribe", "B initialize"}));
    EXPECT_EQ(entity.BottomPosition(), entity.Position());
    EXPECT_FALSE(entity.HasTag(LevelEntity::EntityTags::Wall));
}

TEST_F(LevelTest, FlipTogglesYawAndDestroyRaisesItsEventsAsItemsDo) {
    OpenMap();
    LevelItem* crate = Named("Crate");
    crate->Flip();
    EXPECT_NEAR(crate->GetObject().LocalEulerAngles().y, 180, 1e-3);
    crate->Flip();
    EXPECT_NEAR(crate->GetObject().LocalEulerAngles().y, 0, 1e-3);

    auto& counter = world->CreateObject("Counter").AddComponent<Counter>();
    crate->OnDestroyEvent.Add(counter, &Counter::Destroyed);
    crate->OnDestroyMonoEvent.Add(counter, &Counter::Mono);
    crate->DestroyItem();
    crate->DestroyItem();
    Frames(1);
    EXPECT_EQ(counter.destroyed, 2);
    EXPECT_EQ(counter.mono, 1);
}

TEST_F(LevelTest, AnItemWithoutARestorableRecordSavesNothing) {
    Write("Game/Data/Items/Sign.json", R"({"_restorable": false})");
    StartGame();
    OpenMap();
    auto& sign = world->CreateObject("Sign", &Master().GetObject()).AddComponent<LevelItem>();
    Frames(1);
    EXPECT_EQ(sign.Save(), nullptr);
    EXPECT_EQ(sign.GetComponent<UniqueID>(), nullptr);
    auto record = Named("Crate")->Save();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<SavedObjectData&>(*record).UniqueId, "map-crate");
}
