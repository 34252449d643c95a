// The touch buttons: a disabled button raises nothing, the aim button toggles on each tap, and the fire wrapper
// fires with the finger that pressed it, lends it to the look, and stops when its latest finger lifts.

#include "engine/input/InputEvent.h"
#include "engine/ui/UiSystem.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

class TouchButtonsTest : public fptest::FirstPersonTest {
protected:
    void Open() {
        world->Input().SetScreenSize({1280, 720});
        world->AddSystem<engine::UiSystem>(&world->Input());
        OpenPlay(R"({"name": "Hud", "components": {"RectTransform": {}, "Canvas": {}}, "children": [
            {"name": "Touch", "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
                                             "FirstPersonInputsUi": {}},
             "children": [
                {"name": "Look", "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [1, 1],
                    "_sizeDelta": [0, 0]}, "Image": {}, "ClickHandlerExtended": {}}},
                {"name": "Fire", "components": {"RectTransform": {"_anchorMin": [1, 0], "_anchorMax": [1, 0],
                    "_anchoredPosition": [-100, 100], "_sizeDelta": [120, 120]}, "Image": {}, "ClickHandlerExtended": {},
                    "FireButtonWrapper": {"_clickHandlerMine": "@", "_clickHandlerGlobal": "@../Look"}}},
                {"name": "Aim", "components": {"RectTransform": {"_anchorMin": [0, 0], "_anchorMax": [0, 0],
                    "_anchoredPosition": [100, 100], "_sizeDelta": [120, 120]}, "Image": {}, "UIButton": {},
                    "ADSButton": {}}},
                {"name": "Jump", "components": {"RectTransform": {"_anchorMin": [0, 1], "_anchorMax": [0, 1],
                    "_anchoredPosition": [100, -100], "_sizeDelta": [120, 120]}, "Image": {}, "UIButton": {},
                    "JumpButton": {}}}]}]},)",
                 true);
        // The hub lives in another top-level object, out of the scene file's reach.
        Named<FPC::FirstPersonInputsUi>("Touch")->_inputManager = engine::Ref<FPC::InputManager>(&Hub());
        Named<FPC::ADSButton>("Aim")->_inputManager = engine::Ref<FPC::InputManager>(&Hub());
    }
    // Screen places: Y up, from the bottom left.
    void Finger(engine::InputEvent::Type type, int id, engine::Vec2 at) {
        world->Input().Push(engine::InputEvent::Finger(type, id, at));
        Step(1);
    }
    engine::Vec2 FireAt() { return {world->Input().ScreenSize().x - 100.0f, 100}; }
};

TEST_F(TouchButtonsTest, ADisabledButtonRaisesNothingAndTheAimButtonTogglesOnEachTap) {
    Open();
    const engine::Vec2 jumpAt{100, world->Input().ScreenSize().y - 100.0f};
    auto* jump = Named<FPC::UIButton>("Jump");
    jump->SetEnable(false);
    Finger(engine::InputEvent::Type::FingerDown, 0, jumpAt);
    EXPECT_FALSE(Hub().jump);
    EXPECT_FALSE(jump->PointerDown);
    Finger(engine::InputEvent::Type::FingerUp, 0, jumpAt);
    jump->SetEnable(true);
    Finger(engine::InputEvent::Type::FingerDown, 0, jumpAt);
    EXPECT_TRUE(Hub().jump);
    Finger(engine::InputEvent::Type::FingerUp, 0, jumpAt);
    EXPECT_FALSE(Hub().jump);
    auto* aim = Named<FPC::ADSButton>("Aim");
    for (bool expected : {true, false, true}) {
        Finger(engine::InputEvent::Type::FingerDown, 0, {100, 100});
        Finger(engine::InputEvent::Type::FingerUp, 0, {100, 100});
        EXPECT_EQ(aim->Pressed(), expected);
        EXPECT_EQ(Hub().aim, expected);
    }
}

TEST_F(TouchButtonsTest, TheFireFingerFiresSteersAndTheLatestFingerEndsTheFire) {
    Open();
    auto* look = Named<Vexmor::ClickHandlerExtended>("Look");
    Finger(engine::InputEvent::Type::FingerDown, 0, FireAt());
    EXPECT_TRUE(Hub().fire);
    // The same finger is lent to the look area, where it may steer.
    ASSERT_EQ(look->Touches().size(), 1u);
    EXPECT_EQ(look->Touches()[0]->TouchSource.fingerId, 0);
    // A second finger on the button takes over: lifting the first does nothing, lifting the second stops the fire.
    Finger(engine::InputEvent::Type::FingerDown, 1, FireAt() + engine::Vec2{10, 0});
    EXPECT_EQ(Named<FPC::FireButtonWrapper>("Fire")->FireTouch(), 1);
    Finger(engine::InputEvent::Type::FingerUp, 0, FireAt());
    EXPECT_TRUE(Hub().fire);
    Finger(engine::InputEvent::Type::FingerUp, 1, FireAt() + engine::Vec2{10, 0});
    EXPECT_FALSE(Hub().fire);
}

}  // namespace
