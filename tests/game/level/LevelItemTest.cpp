// Entities initialise their modules once and in order; items flip, end with their events and write their record;
// a free equip item offers itself to what comes into reach.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsSystem.h"
#include "game/firstperson/interaction/ISuggestWeaponControl.h"
#include "game/level/saving/UniqueID.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Shared by all recorders and outlives a single test, so a test clears it before relying on its
// contents.
std::vector<std::string> calls;

// Writes down each hook with its object's name, so one list shows both which module was called and
// in what order.
class Recorder : public LevelEntityModule {
protected:
    void OnSubscribe() override { calls.push_back(GetObject().Name() + " subscribe"); }
    void OnInitialize() override { calls.push_back(GetObject().Name() + " initialize"); }
    void OnLateInitialize() override { calls.push_back(GetObject().Name() + " late"); }
};

// Keeps the two destruction events in separate counts, because they are raised a different number
// of times.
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
    // The list is compared whole, so it also shows that the frame before called nothing on either
    // child and that a module added at run time gets no late call.
    EXPECT_EQ(calls, (std::vector<std::string>{"A subscribe", "A initialize"}));
    calls.clear();
    entity.AddModule(b);
    // Both modules have the asked type, and the one added first is returned.
    EXPECT_EQ(entity.GetModule<Recorder>(), &a);
    // Initialising by hand after the modules were added must not run their hooks again, so the
    // list still holds only B's two calls.
    entity.Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"B subscribe", "B initialize"}));
    EXPECT_EQ(entity.BottomPosition(), entity.Position());
    EXPECT_FALSE(entity.HasTag(LevelEntity::EntityTags::Wall));
}

TEST_F(LevelTest, FlipTogglesYawAndDestroyRaisesItsEventsAsItemsDo) {
    OpenMap();
    LevelItem* crate = Named("Crate");
    crate->Flip();
    // The angle is read back from a stored rotation, so it is compared with a small tolerance.
    EXPECT_NEAR(crate->GetObject().LocalEulerAngles().y, 180, 1e-3);
    crate->Flip();
    EXPECT_NEAR(crate->GetObject().LocalEulerAngles().y, 0, 1e-3);

    auto& counter = world->CreateObject("Counter").AddComponent<Counter>();
    crate->OnDestroyEvent.Add(counter, &Counter::Destroyed);
    crate->OnDestroyMonoEvent.Add(counter, &Counter::Mono);
    crate->DestroyItem();
    // Both calls come before the frame ends. The first event is raised by each call and so reaches
    // 2, while the other is raised once for the object however often its destruction was asked
    // for.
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
    // An item that isn't restorable gets no id either, so nothing in a save could refer to it.
    EXPECT_EQ(sign.GetComponent<UniqueID>(), nullptr);
    auto record = Named("Crate")->Save();
    ASSERT_NE(record, nullptr);
    // The static cast checks nothing at run time and relies on a plain item's record being a
    // SavedObjectData.
    EXPECT_EQ(static_cast<SavedObjectData&>(*record).UniqueId, "map-crate");
}

namespace {
// Hears which free items come into reach of its collider and go out of it.
class Reach : public engine::Component, public ISuggestWeaponControl {
public:
    void SuggestControl(LevelItemEquip& item) override { log.push_back("offer " + item.GetObject().Name()); }
    void RevokeControl(LevelItemEquip& item) override { log.push_back("withdraw " + item.GetObject().Name()); }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(LevelTest, AFreeItemOffersItselfToWhatEntersItsTriggerAndWithdrawsWhenItLeaves) {
    world->AddSystem<engine::PhysicsSystem>();
    // The scene below names Reach as text, so the type has to be registered before loading.
    engine::Types::Global().RegisterComponent<Reach>("Reach");
    Write("Scenes/Reach.json", R"({"objects": [{"name": "Level", "components": {"LevelMasterWrapper": {}}, "children": [
        {"name": "Rifle", "components": {"LevelItemEquip": {}, "Rigidbody": {"isKinematic": true},
                                         "SphereCollider": {"radius": 1, "isTrigger": true}}},
        {"name": "Hand", "position": [5, 0, 0], "components": {"Reach": {}, "Rigidbody": {"isKinematic": true},
                                                               "SphereCollider": {"radius": 0.2}}}]}]})");
    ASSERT_TRUE(world->LoadSceneNow("Reach"));
    Frames(3);
    auto& hand = *world->FindFirst<Reach>();
    // The rifle may be asleep after loading, so the search has to include inactive objects.
    auto& rifle = *world->FindFirst<LevelItemEquip>(true);
    rifle.GetObject().SetActive(true);  // awake, as when the player stands near
    // Moves the hand and gives physics a few frames to notice. The radii add up to 1 + 0.2 = 1.2,
    // so at 0.5 the two overlap and at 5 they are well apart.
    auto step = [&](float x) {
        hand.GetObject().SetPosition({x, 0, 0});
        Frames(3);
    };
    step(0.5f);
    step(5);
    EXPECT_EQ(hand.log, (std::vector<std::string>{"offer Rifle", "withdraw Rifle"}));
    // A held item offers nothing, yet leaving still withdraws it.
    hand.log.clear();
    // Any owner makes the item held, so the rifle serves as its own.
    rifle.SetOwner(&rifle);
    step(0.5f);
    step(5);
    EXPECT_EQ(hand.log, (std::vector<std::string>{"withdraw Rifle"}));
}
