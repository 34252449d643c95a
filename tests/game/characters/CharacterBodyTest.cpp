// A character's body: detail states, dropping into ragdoll and getting up, the critical-hit window, the place
// searches of its movement, animation layers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeColliders.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/level/activation/LevelPlayerInterestItem.h"
#include "game/level/props/Breakables.h"
#include "game/level/props/Explosives.h"
#include "tests/engine/navigation/NavFixture.h"
#include "tests/game/characters/CharacterFixture.h"

using chartest::CharacterTest;
using HT = HitInformation::HitType;
using VS = LevelItemCharacter::VisualState;
using RS = CharacterRagDoll::State;

TEST_F(CharacterTest, AimingMakesABodyHeavyUntilThreeSecondsAfterUnlessItLiesInRagdoll) {
    LevelItemCharacter& c = Spawn();
    // One point of damage only, so the body lives and the state check is about the visual request
    // and not about a death.
    HitInformation h = Hit(1, HT::Gun, Part(c, BoneType::Chest).Position());
    Part(c, BoneType::Chest).TakeDamage(h);
    EXPECT_EQ(c.CurrentVisualState(), VS::Light);  // an unforced request to enter Heavy is refused
    c.Aimed(true);
    EXPECT_EQ(c.CurrentVisualState(), VS::Heavy);
    // The budget is shared by the whole world, so a body that goes Heavy has to be counted once
    // and given back when it turns Light, as the zero further down checks. A missed return would
    // use up the budget for the others.
    EXPECT_EQ(CharacterBudgets::Of(*world).heavyVisuals, 1);
    c.Aimed(false);
    // 170 frames are about 2.83 s and the 20 that follow bring it to 3.17 s, so the two checks
    // stand on either side of the three-second limit.
    Frames(170);
    EXPECT_EQ(c.CurrentVisualState(), VS::Heavy);
    Frames(20);
    EXPECT_EQ(c.CurrentVisualState(), VS::Light);
    EXPECT_EQ(CharacterBudgets::Of(*world).heavyVisuals, 0);

    c.Aimed(true);
    c.RagDoll()->ForceDrop();
    // Keeps the body down for the whole wait. Otherwise it could begin to get up, and the test
    // would no longer be about a lying ragdoll.
    c.RagDoll()->SetCanGetUp(false);
    c.Aimed(false);
    // 200 frames are 3.33 s, long enough for a standing body to have turned Light.
    Frames(200);
    EXPECT_EQ(c.CurrentVisualState(), VS::Heavy);
}

TEST_F(CharacterTest, OnlyAHeavyBodyDropsAndAPushOnALightOneDoesNothing) {
    LevelItemCharacter& c = Spawn();
    CharacterRagDoll& r = *c.RagDoll();
    EXPECT_EQ(r.CurrentState(), RS::Animated);
    // Drop gives no error on a Light body; the request is simply lost, so a caller that needs the
    // fall must make the body Heavy first.
    r.Drop(false);
    EXPECT_EQ(r.CurrentState(), RS::Animated);
    c.Aimed(true);
    r.Drop(false);
    EXPECT_EQ(r.CurrentState(), RS::RagDoll);
    // Limbs are simulated, the root body follows them.
    EXPECT_FALSE(Part(c, BoneType::Chest).Rigid()->IsKinematic());
    // The root has to be kinematic while the limbs are simulated, or physics would move it by
    // itself instead of leaving it to follow them.
    EXPECT_TRUE(c.Rigid->IsKinematic());
    int changes = 0;
    // Subscribed after the drop, so the change from Animated to RagDoll is not counted and the
    // expected number is 0.
    r.OnChangeStateEvent.AddCallback(c, [&](RS) { ++changes; });
    r.SetCanGetUp(false);
    r.SetState(RS::RagDoll);  // a lying ragdoll without a get-up hears nothing
    EXPECT_EQ(changes, 0);
}

// IsGettingUp and CurrentState are separate: the routine runs and looks for a place to stand,
// while the state remains RagDoll and the get-up animation has not begun. With no mesh there is no
// such place, so after 4 s all three still say the same.
TEST_F(CharacterTest, WithoutANavigationMeshAFallenBodyKeepsLyingAndTrying) {
    LevelItemCharacter& c = Spawn();
    c.Aimed(true);
    c.RagDoll()->ForceDrop();
    Frames(4 * 60);
    EXPECT_EQ(c.RagDoll()->CurrentState(), RS::RagDoll);
    EXPECT_TRUE(c.RagDoll()->IsGettingUp());
    EXPECT_FALSE(c.RagDoll()->IsAnimationGettingUp);
}

TEST_F(CharacterTest, ABodyDeactivatedWhileGettingUpStartsAgainWhenActive) {
    LevelItemCharacter& c = Spawn();
    c.Aimed(true);
    c.RagDoll()->ForceDrop();
    // Two frames are enough for the get-up routine to have started, which the ASSERT confirms;
    // without that there would be nothing for the deactivation to interrupt.
    Frames(2);
    ASSERT_TRUE(c.RagDoll()->IsGettingUp());
    // Deactivation ends the running routine without letting it finish. If its mark were kept, the
    // body would believe it was still getting up and would never start again.
    c.GetObject().SetActive(false);
    Frames(2);
    c.GetObject().SetActive(true);
    Frames(1);
    // The lost routine is forgotten and the per-frame check has started a new one.
    EXPECT_TRUE(c.RagDoll()->IsGettingUp());
    EXPECT_EQ(c.RagDoll()->CurrentState(), RS::RagDoll);
}

TEST_F(CharacterTest, TheModeSwitchTurnsTheAiOfActiveCharactersOnlyAndOnlyWhenItChanges) {
    // The AI sits on a child object and points back to the character through its parent, while the
    // character finds it by the name Ai.
    WriteCharacter("Thinker", "CharacterHealthSystem", "", R"("PartsCanBeCute": true, "CanDrop": true)",
                   "LevelCharacterPart", R"(, "_characterAi": "@Ai")",
                   R"({"name": "Ai", "components": {"CharacterAi": {"_character": "@.."}}})");
    LevelItemCharacter& awake = Spawn("Thinker");
    LevelItemCharacter& asleep = Spawn("Thinker", {5, 0, 0});
    // Set before the mode changes, because the switch looks at whether a character is active at
    // that moment.
    awake.Activate(true);
    asleep.Activate(false);
    auto& ai = *awake.GetObject().Find("Ai")->GetComponent<CharacterAi>();
    auto& idle = *asleep.GetObject().Find("Ai")->GetComponent<CharacterAi>();
    // Edit comes first so that the later Play is a real change; starting the same mode again would
    // not turn the AI on.
    Master().StartMode(GameModeE::Edit);
    EXPECT_FALSE(ai.IsEnabled());
    Master().StartMode(GameModeE::Play);
    EXPECT_TRUE(ai.IsEnabled());
    EXPECT_TRUE(ai.IsActivate());
    EXPECT_FALSE(idle.IsActivate()) << "an inactive character is skipped";
    Master().EnableAi(false);
    EXPECT_FALSE(ai.IsActivate());
}

TEST_F(CharacterTest, TheZoneSwitchesACharacterAndLeavesADeadOneWhereItLies) {
    LevelItemCharacter& c = Spawn();
    // Held by a Ref because the companion is destroyed after the death, and the test has to ask
    // whether it still exists. A plain pointer would dangle there.
    engine::Ref<LevelPlayerInterestItem> companion(c.Interest());
    ASSERT_NE(companion.Get(), nullptr);
    companion->Activate(true);
    EXPECT_TRUE(c.IsActivate);
    companion->Activate(false);
    EXPECT_FALSE(c.IsActivate);
    EXPECT_FALSE(c.GetObject().ActiveSelf());
    companion->Activate(true);
    c.Death();
    companion->Activate(false);
    // The companion is gone only after the frame has run, so the check for null has to wait for
    // it.
    Frames(1);
    EXPECT_EQ(companion.Get(), nullptr);
    EXPECT_TRUE(c.GetObject().ActiveSelf()) << "the body is not switched off";
}

TEST_F(CharacterTest, ABarrelBlastHurtsEveryBodyPartInReachAndAMineOnlyThoseWithTheirOwnHealth) {
    world->AddSystem<engine::PhysicsSystem>();
    limbLayer = 9;  // the ragdoll layer, which blasts reach
    WriteCharacter("Target", "CharacterHealthSystem", "");
    const char* body = R"("layer": 11, "components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}, )";
    Write("Game/Prefabs/Level/Items/Explosive/Barrel.json", std::string("{") + body + R"("LevelBarrel": {}}})");
    Write("Game/Prefabs/Level/Items/Explosive/Mine.json", std::string("{") + body + R"("LevelMine": {}}})");
    // The mine goes first at x = 50 and the barrel second at x = 0. The 50 units between them keep
    // one blast from touching the other's target.
    for (bool barrel : {false, true}) {
        const float x = barrel ? 0.0f : 50.0f;
        LevelItemCharacter& c = Spawn("Target", {x, 0, 0});
        int before = c.GetComponent<CharacterHealthSystem>()->Health;
        // The explosive stands one unit beside its target at height 1, so both kinds are tried at
        // the same distance and only the kind of blast differs.
        engine::Object* blast = world->Instantiate(
            barrel ? "Game/Prefabs/Level/Items/Explosive/Barrel" : "Game/Prefabs/Level/Items/Explosive/Mine",
            {x + 1, 1, 0}, engine::Quat(1, 0, 0, 0), Master().Field());
        blast->GetComponent<LevelItem>()->SetSpawnedFromUi();
        Frames(2);
        if (barrel)
            blast->GetComponent<LevelBarrel>()->Detonate();
        else
            blast->GetComponent<LevelMine>()->Detonate(true);
        // Read from the shared pool, because these limbs are plain parts and keep no health of
        // their own: what reaches them is taken from the character.
        int after = c.GetComponent<CharacterHealthSystem>()->Health;
        if (barrel)
            EXPECT_LT(after, before);
        else
            EXPECT_EQ(after, before) << "plain body parts take nothing from a mine";
    }
}

TEST_F(CharacterTest, ABoxStruckByALimbWithItsOwnHealthKnocksItsCharacterOver) {
    WriteCharacter("Bottle", "CharacterPartsHealthSystem", "", R"("PartsCanBeCute": true, "CanDrop": true)",
                   "LevelCharacterPartSelfHealth");
    Write("Game/Prefabs/Level/Items/Probs/Box.json",
          R"({"components": {"Rigidbody": {"useGravity": false}, "BoxCollider": {}, "LevelItemBox": {}}})");
    LevelItemCharacter& c = Spawn("Bottle");
    ASSERT_FALSE(c.IsRagDoll());
    c.Aimed(true);  // only a detailed body can fall
    engine::Object* box =
        world->Instantiate("Game/Prefabs/Level/Items/Probs/Box", {3, 1, 0}, engine::Quat(1, 0, 0, 0), Master().Field());
    box->GetComponent<LevelItem>()->SetSpawnedFromUi();
    Frames(1);
    // No collision is simulated; the head's rigidbody is handed to Crack as the thing that struck
    // the box. The box has to find its way from that body to the limb and on to the character.
    box->GetComponent<LevelItemBox>()->Crack(Part(c, BoneType::Head).GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(c.IsRagDoll());
}

TEST_F(CharacterTest, LossesWithinOneSecondAddUpToACriticalHit) {
    LevelItemCharacter& c = Spawn();
    auto* death = c.GetObject().GetComponent<CharacterDeath>();
    ASSERT_NE(death, nullptr);
    std::vector<bool> critical;
    // The running sums are 5, 9 and 11, so 9 is not yet critical and 11 is. No single hit here
    // would be enough, which shows that the losses are added up.
    for (int damage : {5, 4, 2}) {
        HitInformation h = Hit(damage, HT::Explosion, {});
        c.HealthSystem()->TakeDamage(h);
        critical.push_back(death->IsCritical());
    }
    EXPECT_EQ(critical, (std::vector<bool>{false, false, true}));
    // 70 frames are about 1.17 s, so the earlier 11 points have left the window. If they still
    // counted, the next hit of 9 would make 20 and be critical.
    Frames(70);
    HitInformation h = Hit(9, HT::Explosion, {});
    c.HealthSystem()->TakeDamage(h);
    EXPECT_FALSE(death->IsCritical());
}

TEST_F(CharacterTest, ACharacterWithoutADefaultLayerSkipsItsPlaysAndTellsTheCaller) {
    LevelItemCharacter& c = Spawn();
    std::vector<bool> ends;
    // The callback hears false during the call itself, with no frame run. A caller waiting for the
    // end of an animation would otherwise wait for ever.
    c.PlayAnimation("GetUp", true, [&](bool finished) { ends.push_back(finished); });
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    c.ForceAnimation("Idle");  // no callback, nothing to tell
}

TEST_F(CharacterTest, PlaceSearchesFindTheWalkingMeshAndTheGroundAndSayWhenThereIsNone) {
    WriteCharacter("Walker", "CharacterHealthSystem", R"("CharacterMovement": {"_character": "@."},)");
    LevelItemCharacter& c = Spawn("Walker");
    CharacterMovement& m = *c.GetObject().GetComponent<CharacterMovement>();
    world->AddSystem<engine::NavigationSystem>().SetNavMesh(enginetest::WallCourtMesh());
    engine::Object& ground = world->CreateObject("Ground");
    ground.SetLayer(15);
    ground.SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, and it covers x and z
    // from -5 to 5. The cast checks below rest on these numbers.
    ground.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
    Frames(1);

    engine::Vec3 place{1};
    ASSERT_TRUE(m.GetRandomPlaceAround({-5, 0, -5}, 3, place));
    // The limit of 4 is one more than the search radius of 3, leaving room for the point to be
    // moved onto the mesh.
    EXPECT_LT(glm::distance(place, engine::Vec3(-5, 0, -5)), 4.0f);
    EXPECT_FALSE(m.GetRandomPlaceAround({0, 0, 100}, 2, place));  // off the mesh
    // A failed search writes zero to the result and does not leave the last good place there, so
    // callers must look at the returned bool.
    EXPECT_EQ(place, engine::Vec3(0));
    EXPECT_TRUE(m.CanReachArea({-5, 0.5f, 5}));
    EXPECT_FALSE(m.CanReachArea({0, 3, 100}));
    EXPECT_TRUE(m.CanReachAreaWithCast({-3, 4, 3}));  // too high above the mesh, dropped onto the ground first
    EXPECT_FALSE(m.CanReachArea({-3, 4, 3}));
    EXPECT_NEAR(m.GetPlaceWithCast({2, 0.5f, 2}).y, 0, 1e-3f);
    // At x = 50 there is no ground under the point, so the input comes back unchanged. The caller
    // cannot tell this from a hit at the same place.
    EXPECT_EQ(m.GetPlaceWithCast({50, 3, 50}), engine::Vec3(50, 3, 50));
    // Round the wall's end: more corners than the straight line has.
    engine::NavPath path = m.GetPath({-5, 0, -5}, {-5, 0, 5});
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
    // A straight path has two corners, its start and its end; a third one means that it really
    // bends round the wall.
    EXPECT_GT(path.corners.size(), 2u);
}

namespace {
// Makes a container with a single clip, so playing a key leaves no choice of clip and the timing
// depends on the given seconds alone.
AnimationLayer::AnimationContainer Container(const std::string& key, float seconds) {
    AnimationLayer::AnimationContainer c;
    c.Key = key;
    c.Clips.push_back({key, 1, seconds});
    return c;
}
}  // namespace

class AnimationLayerTest : public CharacterTest {
protected:
    // The map has to be open before the layer is created. The frame run at the end lets the new
    // component start before a test plays anything on it. GetUp and Rage last half a second, or 30
    // frames, and the tests' waits are built on that.
    AnimationLayer& Layer() {
        OpenMapOnce();
        auto& layer = world->CreateObject("Layer").AddComponent<AnimationLayer>();
        AnimationLayer::AnimationState group;
        group.Id = "Normal";
        group.Animations = {Container("Idle", 1), Container("GetUp", 0.5f), Container("Rage", 0.5f)};
        layer.SetAnimations({group});
        Frames(1);
        return layer;
    }
};

TEST_F(AnimationLayerTest, APlayStartedFromItsEndCallbackKeepsItsOwnCallback) {
    AnimationLayer& layer = Layer();
    std::vector<std::string> calls;
    layer.Play("GetUp", [&](bool finished) {
        calls.push_back(std::string("getup ") + (finished ? "done" : "cut"));
        // Called while the layer is still ending GetUp. The layer must let go of the old callback
        // before it calls it; clearing it afterwards would wipe out the one that Rage has just
        // set. Both clips together take 1 s, well within the 90 frames.
        layer.Play("Rage", [&](bool f) { calls.push_back(std::string("rage ") + (f ? "done" : "cut")); });
    });
    Frames(90);
    EXPECT_EQ(calls, (std::vector<std::string>{"getup done", "rage done"}));
}

TEST_F(AnimationLayerTest, TheSecondPlayOfAFrameWinsAndTheFirstHearsItWasCut) {
    AnimationLayer& layer = Layer();
    std::vector<std::string> calls;
    layer.Play("GetUp", [&](bool f) { calls.push_back(f ? "first done" : "first cut"); });
    // No frame runs between the two calls, so GetUp is replaced before it has played at all. Its
    // callback must still be called, once and with false, or its caller would never learn that it
    // lost.
    layer.Play("Rage", [&](bool f) { calls.push_back(f ? "second done" : "second cut"); });
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first cut", "second done"}));
    EXPECT_FALSE(layer.IsPlaying());
}

TEST_F(AnimationLayerTest, AClipWithoutLengthLearnsHalfASecondAndUnknownKeysAreErrors) {
    AnimationLayer& layer = Layer();
    AnimationLayer::AnimationState group;
    group.Animations = {Container("Wave", 0)};
    layer.SetAnimations({group});
    int fired = 0;
    // Adds 1 only for a finished play, so a callback that was told of a cut would leave the count
    // at 0.
    layer.Play("Wave", [&](bool f) { fired += f; });
    // 25 frames are about 0.42 s and 40 are about 0.67 s, which puts the learned half second
    // between the two checks. A length taken as zero would fire at once and fail the first.
    Frames(25);
    EXPECT_EQ(fired, 0);
    Frames(15);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(layer.GetClip("Wave")->EventTime, 0.5f);
    // The log's counter is shared, so the test compares with its value just before the call and
    // does not expect a fixed number.
    int before = engine::Log::ErrorCount();
    layer.Play("Nothing", nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), before + 1);
}
