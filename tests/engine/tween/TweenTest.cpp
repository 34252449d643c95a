/*
 * Runs tweens and sequences on a live world and checks the values they have set at chosen moments.
 * A test makes objects, starts tweens on them with chained settings, advances by a counted number
 * of frames and compares position, scale or angle with a value worked out by hand. Linear ease
 * keeps that sum simple, and counters raised in callbacks show what completed and how often.
 * Because the frame times add up without rounding, a check can fall exactly on the end of a delay,
 * a move or a loop.
 */
#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

// Frames of 1/16 s: exact in binary, and below the longest frame the clock counts.
constexpr float Frame = 1.0f / 16;

class TweenTest : public enginetest::SceneTest {
protected:
    Object& Make(const char* name = "Box") { return world->CreateObject(name); }
    float X(const Object& o) const { return o.LocalPosition().x; }
};

TEST_F(TweenTest, GameClockFollowsTimeScaleAndRealClockIgnoresIt) {
    Object& game = Make("Game");
    Object& real = Make("Real");
    tween::MoveLocal(game, {4, 0, 0}, 2).SetEase(Ease::Linear);
    tween::MoveLocal(real, {4, 0, 0}, 2).SetEase(Ease::Linear).SetUpdate(true);
    // The moves cover 2 units a second. After 1 s both are at 2; the pause gives 0.5 s to the real
    // one alone, which reaches 3; half speed then adds 0.25 s to the game one, making 2.5, while
    // the real one arrives at 4.
    Frames(16, Frame);  // 1 s
    EXPECT_FLOAT_EQ(X(game), 2);
    EXPECT_FLOAT_EQ(X(real), 2);

    world->Time().SetTimeScale(0);  // pause
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(game), 2);
    EXPECT_FLOAT_EQ(X(real), 3);

    world->Time().SetTimeScale(0.5f);  // slow motion
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(game), 2.5f);
    EXPECT_FLOAT_EQ(X(real), 4);
    EXPECT_FALSE(tween::IsTweening(real));
    EXPECT_TRUE(tween::IsTweening(game));
}

TEST_F(TweenTest, DelayEaseAndCompletionRunOnceAndTheRefEnds) {
    Object& box = Make();
    int completed = 0, updates = 0;
    Ref<Tween> ref = &tween::MoveLocal(box, {1, 0, 0}, 1)
                          .SetEase(Ease::InQuad)
                          .SetDelay(0.5f)
                          .OnUpdate([&] { ++updates; })
                          .OnComplete([&] { ++completed; });
    // 7 frames are 0.4375 s, just short of the delay; 16 are 1 s, half way through the move; 24
    // are 1.5 s, its exact end. Four more show that completion is not repeated.
    Frames(7, Frame);  // inside the delay
    EXPECT_FLOAT_EQ(X(box), 0);
    EXPECT_EQ(updates, 0);
    Frames(9, Frame);  // half way: in-quad gives a quarter
    EXPECT_FLOAT_EQ(X(box), 0.25f);
    EXPECT_TRUE(ref);
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(box), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ref);
    Frames(4, Frame);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AFreshTweenStartsFromWhereTheValueIsWhenItBegins) {
    Object& box = Make();
    tween::MoveLocal(box, {2, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(4, Frame);
    box.SetLocalPosition({1, 0, 0});  // moved during the delay
    // The start is taken when the delay ends: from 1 to 2, half way is 1.5. Had it been taken at
    // creation, from 0 to 2, half way would be 1.
    Frames(12, Frame);                // 0.5 s into the tween
    EXPECT_FLOAT_EQ(X(box), 1.5f);
    tween::Kill(box);
    // Relative to the 1.5 where Kill left the box, so the end is 2.5.
    tween::MoveLocal(box, {1, 0, 0}, 1).SetEase(Ease::Linear).SetRelative();
    Frames(20, Frame);
    EXPECT_FLOAT_EQ(X(box), 2.5f);
    EXPECT_FALSE(tween::IsTweening(box));
}

TEST_F(TweenTest, LoopKinds) {
    struct Case {
        LoopType type;
        float at1_5, atEnd;
    };
    // One second a loop from 0 to 1, two loops, linear.
    for (Case c :
         {Case{LoopType::Restart, 0.5f, 1}, Case{LoopType::Yoyo, 0.5f, 0}, Case{LoopType::Incremental, 1.5f, 2}}) {
        Object& box = Make();
        int completed = 0;
        tween::MoveLocal(box, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completed; });
        // 1.5 s is the middle of the second loop. Restart runs it from 0 again, Yoyo runs it
        // backwards, and Incremental goes on from where the first loop ended, from 1 to 2.
        Frames(24, Frame);
        EXPECT_FLOAT_EQ(X(box), c.at1_5) << static_cast<int>(c.type);
        Frames(16, Frame);
        EXPECT_FLOAT_EQ(X(box), c.atEnd) << static_cast<int>(c.type);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheLoopEnd) {
    Object& box = Make();
    int completed = 0;
    Ref<Tween> spin = &tween::RotateLocalBy(box, {0, 360, 0}, 1)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Incremental)
                           .OnComplete([&] { ++completed; });
    Frames(16 * 3 + 4, Frame);  // three turns and a quarter
    EXPECT_NEAR(box.LocalEulerAngles().y, 90, 1e-3);
    spin->Complete();
    // An angle a hair below a full turn counts as near 0 too: 359.9995 becomes 360.9995, then
    // 0.9995, then -0.0005.
    EXPECT_NEAR(std::fmod(box.LocalEulerAngles().y + 1, 360.0f) - 1, 0, 1e-3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(spin);
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    Object& a = Make("A");
    Object& b = Make("B");
    std::vector<std::string> log;
    Sequence& s = tween::NewSequence(a);
    s.Append(tween::MoveLocal(a, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(tween::MoveLocal(b, {2, 0, 0}, 2).SetEase(Ease::Linear))  // 0 to 2
        .AppendInterval(0.5f)                                           // 2 to 2.5
        .AppendCallback([&] { log.push_back("at 2.5"); })
        .Append(tween::MoveLocal(a, {0, 0, 0}, 1).SetEase(Ease::Linear))  // 2.5 to 3.5
        .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); });
    s.OnComplete([&] { log.push_back("done"); });
    // The joined move of 2 s outlasts the appended one of 1 s, so it sets where the interval
    // begins: 2 + 0.5 + 1 = 3.5. The inserted callback has a fixed time and adds no length.
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);

    Frames(16, Frame);  // 1 s
    EXPECT_FLOAT_EQ(X(a), 1);
    EXPECT_FLOAT_EQ(X(b), 1);
    EXPECT_EQ(log, std::vector<std::string>{"at 0.25"});
    Frames(24, Frame);  // 2.5 s: the second move of a has not begun
    EXPECT_FLOAT_EQ(X(a), 1);
    EXPECT_FLOAT_EQ(X(b), 2);
    Frames(8, Frame);  // 3 s
    EXPECT_FLOAT_EQ(X(a), 0.5f);
    Frames(16, Frame);
    EXPECT_FLOAT_EQ(X(a), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "at 2.5", "done"}));
    EXPECT_EQ(TweenSystem::Of(*world).ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndJumpsOfZeroLength) {
    Object& eye = Make();
    int glances = 0;
    Sequence& s = tween::NewSequence(eye);
    // Inside a sequence the delays take up its time and make the loop 1 s long: jump to 1 at 0.5,
    // back to 0 at 1. The glances up to 2.25 s fall at 0.5 and 1.5.
    s.Append(tween::MoveLocal(eye, {1, 0, 0}, 0).SetDelay(0.5f))
        .AppendCallback([&] { ++glances; })
        .Append(tween::MoveLocal(eye, {0, 0, 0}, 0).SetDelay(0.5f));
    s.SetLoops(-1);
    Frames(12, Frame);  // 0.75 s
    EXPECT_FLOAT_EQ(X(eye), 1);
    Frames(8, Frame);  // 1.25 s: back, and the next loop waits
    EXPECT_FLOAT_EQ(X(eye), 0);
    Frames(16, Frame);  // 2.25 s
    EXPECT_FLOAT_EQ(X(eye), 0);
    EXPECT_EQ(glances, 2);
}

TEST_F(TweenTest, EmptySequenceWithDelayIsADelayedCallOnEitherClock) {
    Object& owner = Make();
    int real = 0, game = 0;
    tween::NewSequence(owner).SetDelay(1).SetUpdate(true).OnComplete([&] { ++real; });
    tween::DelayedCall(owner, 1, [&] { ++game; });
    world->Time().SetTimeScale(0);
    Frames(17, Frame);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    world->Time().SetTimeScale(1);
    Frames(17, Frame);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, KillByTargetStopsOrCompletes) {
    Object& box = Make();
    Object& other = Make("Other");
    int completed = 0;
    tween::MoveLocal(box, {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    tween::Scale(box, {2, 2, 2}, 1).SetEase(Ease::Linear);
    tween::MoveLocal(other, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(8, Frame);
    EXPECT_EQ(tween::Kill(box), 2);
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(box), 0.5f);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 1.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(X(other), 1);

    tween::MoveLocal(box, {3, 0, 0}, 1).OnComplete([&] { ++completed; });
    // With true the move is put at its end value and its completion runs inside the call, without
    // another frame.
    EXPECT_EQ(tween::Kill(box, true), 1);
    EXPECT_FLOAT_EQ(X(box), 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Object& box = Make();
    Object& survivor = Make("Survivor");
    int calls = 0;
    Ref<Tween> alone = &tween::MoveLocal(box, {1, 0, 0}, 1).OnComplete([&] { ++calls; });
    Sequence& s = tween::NewSequence(survivor);
    // The sequence belongs to survivor but holds a move of box; losing that one target must not
    // stop the rest or its completion. Adding 10 instead of 1 tells in the sum which callback ran.
    s.Append(tween::MoveLocal(box, {1, 0, 0}, 1)).Join(tween::MoveLocal(survivor, {1, 0, 0}, 1).SetEase(Ease::Linear));
    s.OnComplete([&] { calls += 10; });
    Frames(4, Frame);
    world->Destroy(box);
    Frames(16, Frame);
    EXPECT_FALSE(alone);
    EXPECT_EQ(calls, 10);  // only the sequence of the survivor completed
    EXPECT_FLOAT_EQ(X(survivor), 1);
    EXPECT_EQ(TweenSystem::Of(*world).ActiveCount(), 0);
}

TEST_F(TweenTest, ObjectDestroyedFromItsOwnCallbackAndFailingCallbacks) {
    LogCapture log;
    Object& box = Make();
    int boxCompleted = 0;
    // With no length the tween reaches its end in its first update, and the callback destroys its
    // target in the middle of that update.
    tween::MoveLocal(box, {1, 0, 0}, 0).OnUpdate([&] { world->DestroyImmediate(box); }).OnComplete([&] {
        ++boxCompleted;
    });
    Object& loud = Make("Loud");
    int completed = 0;
    // A throw in the update callback is logged with the object's name and the message, yet the
    // move goes on to its end and completes.
    tween::MoveLocal(loud, {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([] { throw std::runtime_error("boom"); })
        .OnComplete([&] { ++completed; });
    Frames(16, Frame);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Loud"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FLOAT_EQ(X(loud), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(boxCompleted, 0);  // its target went in its update: no completion
}

// Makes the world's first tween from inside a system's phase, as an animation event handler would.
class StartsATween final : public System {
public:
    explicit StartsATween(Object& box) : _box(box) {}
    void Update(World&) override {
        if (Object* box = _box.Get(); box && !_started) {
            // The flag is set first, so no member of this system is used once the tween call has
            // begun.
            _started = true;
            tween::MoveLocal(*box, {1, 0, 0}, 1).SetEase(Ease::Linear);
        }
    }

private:
    Ref<Object> _box;
    bool _started = false;
};

TEST_F(TweenTest, TheFirstTweenMayComeFromInsideAnotherSystem) {
    Object& box = Make();
    for (int i = 0; i < 4; ++i) world->AddSystem<StartsATween>(box);  // several, so that adding one moves them
    // The first frame makes the tweens, and the other eight, 0.5 s, carry them half way.
    Frames(9, Frame);
    EXPECT_FLOAT_EQ(X(box), 0.5f);
}

TEST_F(TweenTest, PhasesStepWithPhysicsAndLateAfterTheFrame) {
    Object& door = Make();
    // A step as long as a frame gives one step a frame, so 8 frames are 0.5 s of stepped time.
    world->Time().SetFixedDeltaTime(0.0625f);
    tween::MoveLocal(door, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(TweenPhase::Step);
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(door), 0.5f);
    world->Time().SetTimeScale(0);
    Frames(8, Frame);  // no steps in pause
    EXPECT_FLOAT_EQ(X(door), 0.5f);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStartWithinTheirStrength) {
    Object& cam = Make("Camera");
    cam.SetLocalPosition({1, 2, 3});
    tween::Shake(cam, tween::Channel::Position, 1, {{0.5f, 0.5f, 0}, 10, 90, false, true});
    float furthest = 0;
    // 20 frames are 1.25 s, so the shake of 1 s has ended when the loop does and the position can
    // be compared exactly.
    for (int i = 0; i < 20; ++i) {
        world->Frame(Frame);
        Vec3 d = cam.LocalPosition() - Vec3{1, 2, 3};
        EXPECT_EQ(d.z, 0);
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
        furthest = std::max(furthest, glm::length(d));
    }
    EXPECT_GT(furthest, 0.1f);
    EXPECT_EQ(cam.LocalPosition(), (Vec3{1, 2, 3}));

    tween::Punch(cam, tween::Channel::Scale, {1, 1, 1}, 0.5f, 4, 0.5f);
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        world->Frame(Frame);
        widest = std::max(widest, cam.LocalScale().x);
    }
    EXPECT_GT(widest, 1.5f);
    // Scale starts at 1 and the punch has strength 1, so 2 is the farthest it may go.
    EXPECT_LE(widest, 2);
    EXPECT_NEAR(cam.LocalScale().x, 1, 1e-5);
}

TEST_F(TweenTest, PathsPassTheirWaypointsAtAnEvenSpeed) {
    Object& box = Make();
    // Two legs, 1 m and 3 m: a quarter of the time reaches the corner.
    PathTween& path = tween::Path(box, {{1, 0, 0}, {1, 3, 0}}, 2);
    path.SetEase(Ease::Linear);
    Frames(8, Frame);
    EXPECT_NEAR(glm::length(box.Position() - Vec3{1, 0, 0}), 0, 1e-5);
    Frames(24, Frame);
    EXPECT_NEAR(glm::length(box.Position() - Vec3{1, 3, 0}), 0, 1e-5);

    Object& smooth = Make("Smooth");
    tween::Path(smooth, {{1, 1, 0}, {2, 0, 0}}, 1, PathKind::CatmullRom).SetEase(Ease::Linear);
    Frames(8, Frame);
    // The two legs of the curve mirror each other, so half the time falls at the middle waypoint.
    EXPECT_NEAR(smooth.Position().x, 1, 0.05f);
    EXPECT_NEAR(smooth.Position().y, 1, 0.05f);
}

TEST_F(TweenTest, ChangeEndValueReplaysFromTheCurrentValue) {
    Object& bone = Make();
    auto& back = tween::MoveLocal(bone, {2, 0, 0}, 1);
    back.SetEase(Ease::Linear);
    Frames(8, Frame);
    // The move stands at 1 here. It now runs from 1 to 0 in a new 1 s, so 8 frames later it is at
    // 0.5.
    back.ChangeEndValue({0, 0, 0}, 1);
    Frames(8, Frame);
    EXPECT_FLOAT_EQ(X(bone), 0.5f);
}

}  // namespace
