// The combat read-outs: markers only for the player's hits and never more than six at once, damage arrows that
// point toward the source, and an ammunition panel that turns a dry gun's fire button into a throw button.

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Loads small HUD layouts next to the play scene, feeds them damage events, ammunition numbers or
// a time scale, and checks what the widgets then show. Open builds the crosshair and ammunition
// panel and caches the crosshair, so it must run before Publish results are read. The slow-motion
// test loads a screen of its own instead, and the arrow test calls a plain function without a
// scene. Panel refreshes act at once, while markers, layout and the slow-motion sign need frames
// to move on.
class CombatHudTest : public fptest::FirstPersonTest {
protected:
    void Open() {
        OpenPlay(R"({"name": "Hud", "components": {"RectTransform": {}, "Canvas": {}}, "children": [
            {"name": "Crosshair", "components": {"RectTransform": {},
                "PlayerCrosshair": {"_crosshairEffect": "@../Marker", "_point": "@../Point"}}},
            {"name": "Point", "components": {"RectTransform": {}, "Image": {}}},
            {"name": "Marker", "components": {"RectTransform": {},
                "CrosshairEffect": {"_crosshairs": ["@Shadow", "@Mark"], "_sizeDelta": 4, "_gapDelta": 3,
                                    "_hitEffectDuration": 0.3, "_killEffectDuration": 0.6}},
             "children": [
                {"name": "Shadow", "components": {"RectTransform": {}, "CrosshairDrawing": {"_gap": 10, "_size": 12}}},
                {"name": "Mark", "components": {"RectTransform": {}, "CrosshairDrawing": {"_gap": 10, "_size": 12}}}]},
            {"name": "Ammo", "components": {"RectTransform": {}, "FPItemInfoUI": {
                "_ammunitionCount": "@Count", "_totalAmmunition": "@Total", "_infinityIcon": "@Infinity",
                "_reloadButton": "@Reload", "_restoreRentButton": "@Refill", "_mainFireButton": "@Fire",
                "_throwButton": "@Throw", "_rentView": "@Rent", "_rentTime": "@Rent/Time"}},
             "children": [
                {"name": "Rent", "active": false, "components": {"RectTransform": {}},
                 "children": [{"name": "Time", "components": {"RectTransform": {}, "Text": {}}}]},
                {"name": "Count", "components": {"RectTransform": {}, "Text": {}}},
                {"name": "Total", "components": {"RectTransform": {}, "Text": {}}},
                {"name": "Infinity", "components": {"RectTransform": {}, "Image": {}}},
                {"name": "Reload", "components": {"RectTransform": {}}},
                {"name": "Refill", "components": {"RectTransform": {}, "RestoreRentButton": {}}},
                {"name": "Fire", "components": {"RectTransform": {}, "FireButtonWrapper": {}},
                 "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {}}}]},
                {"name": "Throw", "active": false,
                 "components": {"RectTransform": {}, "FireButtonWrapper": {}}}]}]},)");
        // Looked up only once the scene is loaded. In a test that does not call Open it stays
        // null.
        crosshair = Named<FPC::PlayerCrosshair>("Crosshair");
    }
    // Sends the hit through the level master's event manager, the way the crosshair listens for
    // it. from is the one who dealt the damage, and null means a hit that is not the player's.
    void Publish(LevelEntity* from, bool killing) {
        auto* master = Vexmor::GameManager::Of(*world)->GetFirstLevelMasterAs<LevelMasterWrapper>();
        master->EventManager().Publish(LevelCharacterTakeDamageEvent(master, nullptr, from, killing));
    }
    FPC::PlayerCrosshair* crosshair = nullptr;
};

// Effects holds the idle markers, not the running ones: it starts at 6, stays there for a hit by
// nobody, and shrinks as markers are put to use.
TEST_F(CombatHudTest, OnlyThePlayersHitsShowMarkersAndSixAtMostShowAtOnce) {
    Open();
    ASSERT_EQ(crosshair->Effects.size(), 6u);
    Publish(nullptr, false);
    EXPECT_EQ(crosshair->Effects.size(), 6u);
    // No frame runs between the hits, so no marker can return to the pool before the seventh one
    // asks.
    for (int i = 0; i < 7; ++i) Publish(&Player(), false);
    // Six markers run; the seventh hit found none idle.
    EXPECT_EQ(crosshair->Effects.size(), 0u);
    // The hit markers fade out on game time and go back idle.
    Step(30);
    // 30 frames are 0.5 s, longer than the 0.3 s of a hit marker but shorter than the 0.6 s of a
    // kill marker, so the check also shows that plain hits use the short duration.
    EXPECT_EQ(crosshair->Effects.size(), 6u);
}

TEST_F(CombatHudTest, ADamageArrowPointsTowardItsSourceAtThePlayersHeight) {
    struct Case {
        engine::Vec3 source;
        float angle;
    };
    // The player stands at the origin facing +z. Right is positive and left negative, straight
    // behind is 180, and the heights 5 and -3 must not change the angle. A source exactly at the
    // player has no direction and gives 0.
    const Case cases[] = {{{0, 5, 10}, 0}, {{0, 0, -10}, 180}, {{10, 0, 0}, 90}, {{-10, -3, 0}, -90}, {{0, 0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(FPC::LevelPlayerUiDamageWarnings::SourceAngle({0, 0, 1}, {0, 0, 0}, c.source), c.angle, 1e-3f)
            << c.source.x << " " << c.source.z;
}

TEST_F(CombatHudTest, ADryGunShowsRedNumbersAndTheThrowButtonAndAnEndlessReserveNeverCountsAsDry) {
    Open();
    auto* panel = Named<FPC::FPItemInfoUI>("Ammo");
    auto* count = Named<engine::Text>("Count");
    auto* total = Named<engine::Text>("Total");
    // A reserve of -1 means endless: the total keeps only its slash, the infinity icon shows, and
    // even an empty magazine brings no throw button.
    panel->RefreshView(nullptr, 0, -1);
    EXPECT_EQ(total->GetText(), "/");
    EXPECT_TRUE(Named<engine::Image>("Infinity")->Enabled());
    EXPECT_FALSE(Named<engine::RectTransform>("Throw")->GetObject().ActiveSelf());
    // Magazine and reserve are both at 0, which is what makes the gun dry. Reload disappears
    // because nothing is left to load, and refill and throw take over.
    panel->RefreshView(nullptr, 0, 0);
    EXPECT_EQ(count->GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(Named<engine::RectTransform>("Reload")->GetObject().ActiveSelf());
    EXPECT_TRUE(Named<engine::RectTransform>("Refill")->GetObject().ActiveSelf());
    EXPECT_TRUE(Named<engine::RectTransform>("Throw")->GetObject().ActiveSelf());
    // The fire button's component is switched off here, so the check asks for Enabled and not for
    // an inactive object.
    EXPECT_FALSE(Named<FPC::FireButtonWrapper>("Fire")->Enabled());
    // The same panel gets rounds again, which shows that the red colour and the disabled fire
    // button are undone and not only set.
    panel->RefreshView(nullptr, 12, 60, 75);
    EXPECT_EQ(count->GetText(), "12");
    EXPECT_EQ(total->GetText(), "/60");
    EXPECT_EQ(count->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(Named<FPC::FireButtonWrapper>("Fire")->Enabled());
}

TEST_F(CombatHudTest, ARentedGunShowsItsTimeAndItsUnchangedReadOutLeavesTheScreenAsLaidOut) {
    // This test counts layouts, so it adds the UI system, and does so before the scene loads. The
    // other tests here read component state directly.
    world->AddSystem<engine::UiSystem>(&world->Input());
    Open();
    auto* panel = Named<FPC::FPItemInfoUI>("Ammo");
    engine::Object& rent = Named<engine::RectTransform>("Rent")->GetObject();
    panel->RefreshView(nullptr, 12, 60, 75);
    EXPECT_TRUE(rent.ActiveSelf());
    // 75 seconds are one minute and 15 seconds, padded to two digits each.
    EXPECT_EQ(Named<engine::Text>("Time")->GetText(), "01:15");
    // Lets the first read-out be laid out, so that the count taken next is a settled baseline.
    Step(2);
    // The gun refreshes its read-out every frame: the same numbers change nothing on the screen.
    const auto* canvas = Named<engine::Canvas>("Hud");
    const auto laidOut = canvas->LayoutCount();
    // Each refresh gets a frame of its own, because a needless layout would show up in the count
    // only after the frame has run.
    for (int i = 0; i < 3; ++i) {
        panel->RefreshView(nullptr, 12, 60, 75);
        Step(1);
    }
    EXPECT_EQ(canvas->LayoutCount(), laidOut);
    EXPECT_TRUE(rent.ActiveSelf());
    // A round fired is laid out.
    panel->RefreshView(nullptr, 11, 60, 75);
    Step(1);
    EXPECT_GT(canvas->LayoutCount(), laidOut);
    // Left without a rent time, the panel takes the gun as not rented and hides the clock.
    panel->RefreshView(nullptr, 12, 60);
    EXPECT_FALSE(rent.ActiveSelf());
}

TEST_F(CombatHudTest, TheSlowMotionSignPulsesOnRealTimeWhileTimeRunsSlowAndFadesOutAfter) {
    // The image is red in the scene, so the white at 0.4 alpha expected later can come only from
    // the code that shows the sign.
    OpenPlay(R"({"name": "Screen", "tag": "UIManager", "components": {"RectTransform": {}, "Canvas": {},
        "UIManager": {"slowMo": "@SlowMo"}},
     "children": [{"name": "SlowMo", "components": {"RectTransform": {}, "Image": {"_color": [1, 0, 0, 1]}}}]},)");
    auto* sign = Named<engine::Image>("SlowMo");
    engine::Object& o = sign->GetObject();
    EXPECT_FALSE(o.ActiveSelf());
    world->Time().SetTimeScale(0.1f);
    Step(1);
    ASSERT_TRUE(o.ActiveSelf());
    EXPECT_EQ(sign->GetColor(), (engine::Color{1, 1, 1, 0.4f}));
    // A second of real time up to 1.2 and a second back, though the game runs at a tenth.
    Step(60);
    // The pulse moves 0.2 in 60 frames, about 0.003 a frame, so the tolerance absorbs the frame
    // already spent on showing the sign.
    EXPECT_NEAR(o.LocalScale().x, 1.2f, 0.02f);
    Step(60);
    EXPECT_NEAR(o.LocalScale().x, 1.0f, 0.02f);
    // A pause changes nothing.
    world->Time().SetTimeScale(0);
    // A scale of 0 is neither slow motion nor normal time, so the sign must neither start to fade
    // nor disappear.
    Step(10);
    EXPECT_TRUE(o.ActiveSelf());
    world->Time().SetTimeScale(1);
    Step(6);
    EXPECT_TRUE(o.ActiveSelf());
    // Six frames, 0.1 s, catch the fade halfway: weaker than 0.4 but not gone. After 20 more the
    // object is inactive.
    EXPECT_LT(sign->GetColor().a, 0.4f);
    EXPECT_GT(sign->GetColor().a, 0.0f);
    Step(20);
    EXPECT_FALSE(o.ActiveSelf());
    // Slow again: on at full strength at once.
    world->Time().SetTimeScale(0.1f);
    // One frame has to restore the full 0.4, with nothing left over from the earlier fade.
    Step(1);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FLOAT_EQ(sign->GetColor().a, 0.4f);
}

}  // namespace
