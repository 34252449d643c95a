// The input hub and its sources: keys and mouse on a desktop, the look finger on a phone, and the play switch.

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/input/ClickHandler.h"
#include "game/firstperson/input/DesktopInput.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "game/tools/LevelToolsController.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

using engine::InputEvent;
using fptest::FirstPersonTest;

// Input events are pushed into the world's input, the world is stepped, and the results are read
// from the hub's fields and callbacks. Play is opened first, because the hub and the player belong
// to the opened level. The touch tests share a fixture that lays one image over the screen and
// gives its click handler to the look component, so a finger's move travels from the screen
// through the handler and the look to the hub. A step has to follow the pushed events before the
// hub shows them.
TEST_F(FirstPersonTest, KeysAndMouseFillTheHubAndTheCursorFollowsTheInventory) {
    OpenPlay();
    std::vector<std::string> log;
    // The callback notes whether the flag was already set when it ran. The expected "down"
    // therefore fixes an order: the hub tells its listeners first and raises jump afterwards.
    Hub().onJumpInputDown.emplace_back([&] { log.push_back(Hub().jump ? "down-late" : "down"); });
    Hub().onJumpInputUp.emplace_back([&] { log.push_back("up"); });
    EXPECT_TRUE(world->Input().CursorLocked());
    EXPECT_FALSE(world->Input().CursorVisible());
    Key("D", true);
    Key("W", true);
    Key("Space", true);
    Step();
    // D gives x = 1 and W gives y = 1. The diagonal is not shortened to length 1 in the hub.
    EXPECT_EQ(Hub().moveInput, (engine::Vec2{1, 1}));
    EXPECT_TRUE(Hub().jump);
    Step();
    // The first move of the profile is reported with the level's play time.
    EXPECT_TRUE(Ftue("FirstPlayerMovement")["Playtime"].is_number_unsigned());
    Key("Space", false);
    // Button 0 is read as fire and button 1 as aim.
    world->Input().Push(InputEvent::MouseButton(0, true, engine::Vec2{10, 10}));
    world->Input().Push(InputEvent::MouseButton(1, true, engine::Vec2{10, 10}));
    Step();
    EXPECT_FALSE(Hub().jump);
    EXPECT_TRUE(Hub().fire);
    EXPECT_TRUE(Hub().aim);
    // Space was held over two steps, yet "down" stands in the log once: the callback marks the
    // press, not the holding.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    Key("I", true);
    Step();
    EXPECT_FALSE(world->Input().CursorLocked());
    EXPECT_TRUE(world->Input().CursorVisible());
}

TEST_F(FirstPersonTest, WalkingCountsTowardsThePlayerActivityReport) {
    OpenPlay();
    auto* activity = Manager().GetController<AnalyticsCollector>()->PlayerActivity();
    ASSERT_NE(activity, nullptr);
    activity->Collect(0);
    Key("W", true);
    // At 1/60 s a step, 70 steps are about 1.17 s of walking, which the report counts as 1.
    Step(70);
    Key("W", false);
    Step();
    EXPECT_EQ(activity->Collect(1).WalkingTime, 1u);
}

TEST_F(FirstPersonTest, SwitchingTheHubOffReleasesWhatIsHeld) {
    OpenPlay();
    int fireUps = 0;
    Hub().onFireInputUp.emplace_back([&] { ++fireUps; });
    world->Input().Push(InputEvent::MouseButton(0, true, engine::Vec2{10, 10}));
    Key("C", true);
    Step();
    ASSERT_TRUE(Hub().fire);
    // No step follows before the checks, so switching the object off must itself clear the held
    // flags and call the release listeners. A hub that waited for the next frame would fail here.
    Hub().GetObject().SetActive(false);
    EXPECT_FALSE(Hub().fire);
    EXPECT_FALSE(Hub().crouch);
    EXPECT_EQ(fireUps, 1);
    Hub().GetObject().SetActive(true);
    // The mouse button was never released, but being switched on again does not turn a button that
    // is still down into a new shot.
    Step();
    EXPECT_FALSE(Hub().fire);
}

TEST_F(FirstPersonTest, PlayStartsAboveTheFigureAndEditLeavesTheFigureWherePlayEnded) {
    OpenPlay();
    engine::Object& figureObject = world->CreateObject("Figure", &Master().GetObject());
    LevelPlayerModel::SetCurrent(*world, &figureObject.AddComponent<LevelPlayerModel>());
    // Leaving play hides the player's object, so the figure can be moved and turned while the
    // player is away.
    Play().Activate(false);
    EXPECT_FALSE(Player().GetObject().ActiveSelf());
    figureObject.SetPosition(engine::Vec3{4, 0, 6});
    figureObject.SetEulerAngles(engine::Vec3{0, 90, 0});
    Play().Activate(true);
    EXPECT_TRUE(Play().IsActivate());
    // The player starts 0.75 above the figure's position and takes over its yaw of 90 degrees.
    EXPECT_NEAR(glm::distance(Pos(), engine::Vec3{4, 0.75f, 6}), 0.0f, 1e-4f);
    EXPECT_NEAR(Player().GetObject().EulerAngles().y, 90.0f, 0.01f);
    Player().Teleport(engine::Vec3{-3, 0.95f, 2}, Player().GetObject().Rotation());
    Play().Activate(false);
    // On the way back the height is copied as it is: 0.95 stays 0.95, and the 0.75 added at the
    // start of play is not taken off.
    EXPECT_NEAR(glm::distance(Named<LevelPlayerModel>("Figure")->GetObject().Position(), engine::Vec3{-3, 0.95f, 2}),
                0.0f, 1e-4f);
}

// Gives the look a touch screen of known size, so that the expected look can be worked out from
// pixels.
class TouchLookTest : public FirstPersonTest {
protected:
    void Open() {
        OpenPlay("", true);
        // The width of 1000 puts the border between the halves at x = 500 and is the divisor that
        // Pixels counts with.
        world->Input().SetScreenSize(engine::IVec2{1000, 500});
        // The whole screen is the look area.
        world->AddSystem<engine::UiSystem>(&world->Input());
        engine::Object& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().SetScaling(engine::CanvasScaling::Constant);
        engine::Object& area = world->CreateObject("LookArea", &canvas);
        auto& rt = area.AddComponent<engine::RectTransform>();
        rt.SetAnchors(engine::Vec2{0});
        rt.SetAnchoredPosition({500, 250});
        rt.SetSizeDelta({1000, 500});
        area.AddComponent<engine::Image>();
        look = Named<FPC::TouchSwipeInput>("Touch");
        look->_clickHandler =
            engine::Ref<Vexmor::ClickHandlerExtended>(area.AddComponent<Vexmor::ClickHandlerExtended>());
        // Start is called by hand once the click handler has been set.
        look->Start();
        Step();
    }
    // The source numbers the finger in the pushed event. The tests read the look's own id from
    // cameraControlAreaTouchId and do not assume that the two are equal.
    void Finger(InputEvent::Type type, int source, float x, float y = 200) {
        world->Input().Push(InputEvent::Finger(type, source, engine::Vec2{x, y}));
    }
    // The look a finger's move gives: its pixels as a share of the 1000-pixel screen width, 18 units a width.
    static engine::Vec2 Pixels(engine::Vec2 moved) { return moved * (18.0f / 1000); }
    FPC::TouchSwipeInput* look = nullptr;
};

TEST_F(TouchLookTest, OnlyTheRightHalfStartsTheLookAndALiftedFingerLetsItGo) {
    Open();
    Finger(InputEvent::Type::FingerDown, 1, 100);
    Step();
    // This finger went down at x = 100, left of the middle, so its 40 pixels of movement turn
    // nothing.
    Finger(InputEvent::Type::FingerMove, 1, 140);
    Step();
    EXPECT_EQ(look->cameraControlAreaTouchId, -1);
    EXPECT_EQ(Hub().cameraInput, engine::Vec2{0});

    Finger(InputEvent::Type::FingerDown, 2, 700);
    Step();
    const int lookFinger = look->cameraControlAreaTouchId;
    ASSERT_NE(lookFinger, -1);
    Finger(InputEvent::Type::FingerMove, 2, 400, 230);
    Step();
    // The finger went from (700, 200) to (400, 230). The vertical 30 comes first and the
    // horizontal -300 second, which gives {0.54, -5.4}. It ended on the left half and still
    // steers, since the half matters where a touch starts.
    EXPECT_EQ(Hub().cameraInput, Pixels({30, -300}));
    // The look finger lifts on the left half while the other finger rests and none waits: the look lets go.
    Finger(InputEvent::Type::FingerUp, 2, 400, 230);
    Step();
    EXPECT_EQ(look->cameraControlAreaTouchId, -1);
    Finger(InputEvent::Type::FingerDown, 3, 800);
    Step();
    Finger(InputEvent::Type::FingerMove, 3, 850);
    Step();
    EXPECT_NE(look->cameraControlAreaTouchId, -1);
    // The move is counted from where the new finger went down, 800 to 850, and takes nothing over
    // from the lifted one.
    EXPECT_EQ(Hub().cameraInput, Pixels({0, 50}));
}

TEST_F(TouchLookTest, AFingerThatADragHoldsNeverSteers) {
    Open();
    Finger(InputEvent::Type::FingerDown, 1, 700);
    Step();
    const int busy = look->cameraControlAreaTouchId;
    // Marks the finger that is steering at this moment, so the mark has to work in the middle of a
    // touch too.
    look->OccupiedFinger(busy);
    Finger(InputEvent::Type::FingerMove, 1, 760);
    Step();
    EXPECT_EQ(Hub().cameraInput, engine::Vec2{0});
    // With a finger held by a drag, a new touch on either half may look.
    Finger(InputEvent::Type::FingerDown, 2, 100);
    Step();
    Finger(InputEvent::Type::FingerMove, 2, 120);
    Step();
    // The finger started at x = 100, where the look is otherwise refused. Its 20 pixels give 0.36.
    EXPECT_EQ(Hub().cameraInput, Pixels({0, 20}));
}

// The camera look holds a finger that drags an item with the tools away from the look, and frees it when the
// drag ends; a drag by the mouse has no finger and changes nothing.
TEST_F(TouchLookTest, AToolDragTakesItsFingerFromTheLookUntilItEnds) {
    Open();
    engine::Object& toolsObject = world->CreateObject("Tools", &Master().GetObject());
    auto& tools = toolsObject.AddComponent<LevelToolsController>();
    FPC::CameraLook& camera = Look();
    camera._swipeInput = engine::Ref<FPC::TouchSwipeInput>(look);
    camera._levelToolsController = engine::Ref<LevelToolsController>(tools);
    // Switching the camera off and on runs its enabling again, now with both references set.
    camera.SetEnabled(false);
    camera.SetEnabled(true);
    Finger(InputEvent::Type::FingerDown, 1, 700);
    Step();
    const int finger = look->cameraControlAreaTouchId;
    ASSERT_NE(finger, -1);
    // Without a Touch the item counts as dragged by the mouse, so the finger goes on steering: 40
    // pixels give 0.72.
    DraggedItem byMouse;
    tools.OnStartDrag.Invoke(byMouse);
    Finger(InputEvent::Type::FingerMove, 1, 740);
    Step();
    EXPECT_EQ(Hub().cameraInput, Pixels({0, 40}));
    DraggedItem byFinger;
    byFinger.Touch = std::make_shared<Vexmor::ClickHandlerExtended::Touch>();
    // The drag carries the look's own touch id, which is how the finger that is steering gets
    // recognised.
    byFinger.Touch->TouchSource.fingerId = finger;
    tools.OnStartDrag.Invoke(byFinger);
    Finger(InputEvent::Type::FingerMove, 1, 800);
    Step();
    EXPECT_EQ(Hub().cameraInput, engine::Vec2{0}) << "the dragging finger steered";
    tools.OnEndDrag.Invoke(byFinger);
    Finger(InputEvent::Type::FingerUp, 1, 800);
    Step();
    // The finger is lifted and put down again after the drag, and its 30 pixels must steer as
    // usual.
    Finger(InputEvent::Type::FingerDown, 1, 700);
    Step();
    Finger(InputEvent::Type::FingerMove, 1, 730);
    Step();
    EXPECT_EQ(Hub().cameraInput, Pixels({0, 30})) << "the finger stayed held after its drag";
}

}  // namespace
