#pragma once
// Making tweens from game code: moves, turns, scales, any value, paths, punches, shakes, delayed calls
// and sequences. Each tween belongs to a target (an object or a component) and ends when it is gone.
//
//     tween::MoveLocal(door, open, 2).SetEase(Ease::OutSine).SetUpdate(TweenPhase::Step);
//     _fade = &tween::NewSequence(*this).Append(tween::To<float>(*this, getAlpha, setAlpha, 1, 0.25f))
//                  .AppendInterval(1.5f).SetUpdate(true).OnComplete([this] { Close(); });

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Object;

namespace tween {

// Which local value of an object a punch or shake moves; rotations are in Euler degrees.
enum class Channel { Position, Rotation, Scale };

// The tween system of the target's world; throws std::logic_error for a target that is neither an
// object nor a component.
TweenSystem& SystemOf(const Tracked& target);

ValueTween<Vec3>& Move(Object& object, Vec3 to, float duration);
ValueTween<Vec3>& MoveLocal(Object& object, Vec3 to, float duration);
// The shortest turn to a rotation.
ValueTween<Quat>& Rotate(Object& object, Quat to, float duration);
ValueTween<Quat>& RotateLocal(Object& object, Quat to, float duration);
// Turns the local rotation by Euler angles from where it is, whole turns included (+360 spins once).
ValueTween<Vec3>& RotateLocalBy(Object& object, Vec3 degrees, float duration);
ValueTween<Vec3>& Scale(Object& object, Vec3 to, float duration);

// Any value, read and written through two functions; target owns the tween.
template <class T>
ValueTween<T>& To(const Tracked& target, std::function<T()> get, std::function<void(const T&)> set, T to,
                  float duration) {
    return SystemOf(target).Add<ValueTween<T>>(target.GetHandle(), std::move(get), std::move(set), to, duration);
}

// Through world (or, with local, local) positions, from where the object is.
PathTween& Path(Object& object, std::vector<Vec3> waypoints, float duration, PathKind kind = PathKind::Linear,
                bool local = false);
PunchTween& Punch(Object& object, Channel channel, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
ShakeTween& Shake(Object& object, Channel channel, float duration, ShakeTween::Settings settings);

// Calls call once after delay seconds; SetUpdate(true) counts real seconds.
Tween& DelayedCall(const Tracked& owner, float delay, std::function<void()> call);
Sequence& NewSequence(const Tracked& owner);

// Stops every tween on target (at its end, with callbacks, when complete is set); returns how many.
int Kill(const Tracked& target, bool complete = false);
bool IsTweening(const Tracked& target);

}  // namespace tween
}  // namespace engine
