/*
 * Drives whole worlds through creation, frames, destruction and scene changes, and checks which
 * hooks ran, in what order, and what is left. Recorder writes its hooks into the fixture's
 * journal, which is cleared where earlier entries would get in the way; Meddler and Thrower
 * misbehave from inside hooks, and MoveCounter counts them. Much rests on what happens at once and
 * what waits for a frame: awake and enable come with activation, while start, update and deferred
 * destruction come with Frames.
 */
#include "engine/core/Log.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::SceneTest;

namespace {

// Destroys, deactivates or reparents others from inside its hooks.
class Meddler : public Component {
public:
    Ref<Object> victim;
    enum class Act { None, DestroyVictimInAwake, DeactivateSelfInStart, DestroySelfInUpdate, ReparentVictimInUpdate };
    Act act = Act::None;
    void Awake() override {
        if (act == Act::DestroyVictimInAwake && victim) GetWorld().DestroyImmediate(*victim);
    }
    void Start() override {
        if (act == Act::DeactivateSelfInStart) GetObject().SetActive(false);
    }
    void Update() override {
        if (act == Act::DestroySelfInUpdate) {
            // Destroy marks the object and leaves the removal for later, so the hook is still
            // running on a live object when it asks again.
            GetWorld().Destroy(GetObject());
            GetWorld().Destroy(GetObject());  // twice is harmless
        }
        if (act == Act::ReparentVictimInUpdate && victim) victim->SetParent(&GetObject());
    }
};

// Counts the transform changes it hears.
class MoveCounter : public Component {
public:
    int heard = 0;
    void OnTransformChanged() override { ++heard; }
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST_F(SceneTest, HooksRunInSceneOrderAndStartPrecedesUpdate) {
    Write("Scenes/Order.json", R"({"objects": [
        {"name": "A", "components": {"Recorder": {"label": "a"}},
         "children": [{"name": "A1", "components": {"Recorder": {"label": "a1"}}}]},
        {"name": "B", "components": {"Recorder": {"label": "b"}}}]})");
    ASSERT_TRUE(world->LoadSceneNow("Order"));
    // Each object finishes awake and enable before its child or next sibling begins, all within
    // the load and before a frame.
    EXPECT_EQ(journal.Joined(), "a:awake a:enable a1:awake a1:enable b:awake b:enable");
    journal.lines.clear();
    Frames(1);
    EXPECT_EQ(journal.Joined(), "a:start a1:start b:start a:update a1:update b:update");
}

TEST_F(SceneTest, InactiveObjectIsCreatedWhenFirstActivated) {
    Object& o = world->CreateObject("Later");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    EXPECT_TRUE(journal.lines.empty());
    Frames(1);
    EXPECT_TRUE(journal.lines.empty());
    o.SetActive(true);
    EXPECT_EQ(journal.Joined(), "r:awake r:enable");
    EXPECT_TRUE(r.Awoken());
}

TEST_F(SceneTest, OnlyCreatedComponentsGetDestroyHooks) {
    Object& o = world->CreateObject("Never");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    world->Destroy(o);
    Frames(1);
    // The recorder was never awoken, so even its destroy hook stays silent.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SceneTest, RefStaysValidUntilDestroyHooksRanThenReadsNone) {
    Object& o = world->CreateObject("Doomed");
    auto& r = o.AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<Object> objRef(o);
    world->Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(objRef->IsDestroying());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_THROW((void)ref->label, MissingReference);
}

TEST_F(SceneTest, MeddlingFromHooksIsSafe) {
    struct Case {
        Meddler::Act act;
        int objectsLeft;
    };
    const Case cases[] = {
        {Meddler::Act::DestroyVictimInAwake, 1},
        {Meddler::Act::DeactivateSelfInStart, 2},
        {Meddler::Act::DestroySelfInUpdate, 1},
        {Meddler::Act::ReparentVictimInUpdate, 2},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>(WorldSettings{root.string(), 1});
        Object& victim = world->CreateObject("Victim");
        victim.AddComponent<Recorder>();
        Object& host = world->CreateObject("Host");
        // Kept inactive until victim and act are set, because Awake waits for activation; run any
        // earlier it would find act at None, and the first case would destroy nothing.
        host.SetActive(false);
        auto& m = host.AddComponent<Meddler>();
        m.victim = victim;
        m.act = c.act;
        host.SetActive(true);
        Frames(3);
        EXPECT_EQ(world->ObjectCount(), c.objectsLeft) << static_cast<int>(c.act);
    }
}

TEST_F(SceneTest, ReparentingKeepsWorldPose) {
    Object& a = world->CreateObject("A");
    a.SetPosition({1, 2, 3});
    a.SetRotation(math::Euler(0, 90, 0));
    a.SetLocalScale({2, 2, 2});
    Object& b = world->CreateObject("B");
    b.SetPosition({5, 0, 0});
    b.SetParent(&a);
    EXPECT_NEAR(b.Position().x, 5, 1e-4);
    EXPECT_NEAR(b.Position().y, 0, 1e-4);
    // The parent's scale is 2, so the child's local scale has to become 0.5 for its world scale to
    // stay 1.
    EXPECT_NEAR(b.LossyScale().x, 1, 1e-4);
    EXPECT_EQ(a.Find("B"), &b);
    EXPECT_EQ(b.SiblingIndex(), 0);
    // A cycle is refused.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(SceneTest, OnlyARealChangeOfPoseIsNews) {
    Object& parent = world->CreateObject("Parent");
    Object& child = world->CreateObject("Child");
    auto& counter = child.AddComponent<MoveCounter>();
    child.SetPosition({1, 0, 0});
    ASSERT_EQ(counter.heard, 1);
    const uint64_t version = child.TransformVersion();
    // The same values again, each way of writing them: nothing moved, so nobody hears.
    child.SetPosition({1, 0, 0});
    child.SetLocalPosition({1, 0, 0});
    child.SetRotation(Quat(1, 0, 0, 0));
    // A quaternion twice as long is still the same rotation, so its length alone must not count as
    // a change.
    child.SetLocalPositionAndRotation({1, 0, 0}, Quat(2, 0, 0, 0));
    child.SetLocalScale({1, 1, 1});
    parent.SetPosition({0, 0, 0});
    EXPECT_EQ(counter.heard, 1);
    EXPECT_EQ(child.TransformVersion(), version);
    // A new parent at the origin leaves the local pose as it was, yet it is news.
    child.SetParent(&parent);
    EXPECT_EQ(counter.heard, 2);
    // The child's local pose stays the same here; it hears because its world position follows the
    // parent's, from y 0 to 1.
    parent.SetPosition({0, 1, 0});
    EXPECT_EQ(counter.heard, 3);
    EXPECT_NEAR(child.Position().y, 1, 1e-6);
}

TEST_F(SceneTest, FailingHookIsLoggedAndPlayGoesOn) {
    Object& o = world->CreateObject("Bad");
    o.AddComponent<Thrower>();
    o.AddComponent<Recorder>();
    int before = Log::ErrorCount();
    Frames(2);
    // One error for each of the two frames, so the thrower isn't switched off after its first
    // failure. The growth is compared, as earlier errors may already be in the count.
    EXPECT_EQ(Log::ErrorCount(), before + 2);
    // The recorder was added after the thrower on the same object, so its two updates show that
    // one failing component doesn't hold up the next.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "r:update"), 2);
}

TEST_F(SceneTest, SurvivorsOutliveSceneChanges) {
    Write("Scenes/One.json", R"({"objects": [{"name": "Local", "components": {"Recorder": {"label": "local"}}}]})");
    Write("Scenes/Two.json", R"({"objects": []})");
    ASSERT_TRUE(world->LoadSceneNow("One"));
    Object& keep = world->CreateObject("Keep");
    world->DontDestroyOnLoad(keep);
    journal.lines.clear();
    // The change is asked for here and checked after the next frame; the result says whether the
    // request was accepted, and the unknown name below gives false.
    ASSERT_TRUE(world->LoadScene("Two"));
    Frames(1);
    EXPECT_EQ(world->ActiveScene().Name(), "Two");
    EXPECT_NE(world->Find("Keep"), nullptr);
    EXPECT_EQ(world->Find("Local"), nullptr);
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "local:destroy"), journal.lines.end());
    EXPECT_FALSE(world->LoadScene("Nowhere"));
}

TEST_F(SceneTest, BackgroundLoadWaitsForPermission) {
    Write("Scenes/Next.json", R"({"objects": [{"name": "N"}]})");
    auto load = world->LoadSceneAsync("Next");
    load->allowActivation = false;
    Frames(3);
    EXPECT_FALSE(load->isDone);
    // Held back, the load stands at 0.9 with isDone false; the scene's object is there after the
    // frame that follows permission.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    load->allowActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(world->Find("N"), nullptr);
}

TEST_F(SceneTest, SameSeedSameHash) {
    auto run = [&](uint64_t seed) {
        World w(WorldSettings{root.string(), seed});
        for (int i = 0; i < 20; ++i) {
            Object& o = w.CreateObject("O" + std::to_string(i));
            // The draws sit in a braced list, which C++ evaluates left to right, so x takes the
            // first number and y the second in every run.
            o.SetPosition({w.Random().Range(-5.0f, 5.0f), w.Random().Range(0.0f, 3.0f), 0});
        }
        for (int i = 0; i < 10; ++i) w.Frame(1.0f / 60);
        return w.StateHash();
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}
