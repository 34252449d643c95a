/*
 * Builds tweens for game code by wrapping an object's getters and setters in closures and handing
 * them to the tween system of the target's world. The object factories capture a Ref by value, so
 * the closures do not depend on the caller's locals. The returned references point to tweens the
 * system owns and frees after they end, so a caller that keeps one must drop it by then.
 */
#include "engine/tween/Tweens.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace engine::tween {

namespace {
// Waits out its delay and completes: a delayed call.
class DelayTween final : public Tween {
public:
    // Its own duration is 0, so the whole wait comes from the delay set on it.
    DelayTween(TweenSystem& system, Handle owner) : Tween(system, owner, 0) {}

protected:
    void Apply(float, int) override {}
};

struct Accessors {
    std::function<Vec3()> get;
    std::function<void(const Vec3&)> set;
};

// Pairs the getter and setter of one local value, so that punches and shakes need not know which
// one they move.
Accessors ChannelOf(Object& object, Channel channel) {
    Ref<Object> o(object);
    switch (channel) {
        case Channel::Position:
            return {[o] { return o->LocalPosition(); }, [o](const Vec3& v) { o->SetLocalPosition(v); }};
        case Channel::Rotation:
            return {[o] { return o->LocalEulerAngles(); }, [o](const Vec3& v) { o->SetLocalEulerAngles(v); }};
        case Channel::Scale:
            return {[o] { return o->LocalScale(); }, [o](const Vec3& v) { o->SetLocalScale(v); }};
    }
    // Reached only by a value outside the enum, such as a bad cast.
    throw std::logic_error("unknown channel");
}
}  // namespace

// Finds the world through whichever of the two types the target is, adding a tween system to that
// world if it has none yet. Kill and IsTweening go through here as well, so even a query can add
// it.
TweenSystem& SystemOf(const Tracked& target) {
    if (auto* o = dynamic_cast<const Object*>(&target)) return TweenSystem::Of(o->GetWorld());
    if (auto* c = dynamic_cast<const Component*>(&target)) return TweenSystem::Of(c->GetWorld());
    throw std::logic_error("a tween's target is an object or a component");
}

ValueTween<Vec3>& Move(Object& object, Vec3 to, float duration) {
    Ref<Object> o(object);
    return To<Vec3>(
        object, [o] { return o->Position(); }, [o](const Vec3& v) { o->SetPosition(v); }, to, duration);
}

ValueTween<Vec3>& MoveLocal(Object& object, Vec3 to, float duration) {
    Ref<Object> o(object);
    return To<Vec3>(
        object, [o] { return o->LocalPosition(); }, [o](const Vec3& v) { o->SetLocalPosition(v); }, to, duration);
}

ValueTween<Quat>& Rotate(Object& object, Quat to, float duration) {
    Ref<Object> o(object);
    return To<Quat>(
        object, [o] { return o->Rotation(); }, [o](const Quat& q) { o->SetRotation(q); }, to, duration);
}

ValueTween<Quat>& RotateLocal(Object& object, Quat to, float duration) {
    Ref<Object> o(object);
    return To<Quat>(
        object, [o] { return o->LocalRotation(); }, [o](const Quat& q) { o->SetLocalRotation(q); }, to, duration);
}

ValueTween<Vec3>& RotateLocalBy(Object& object, Vec3 degrees, float duration) {
    Ref<Object> o(object);
    // Shared because the getter and setter are separate function objects: what the getter stores
    // must be what the setter reads.
    auto start = std::make_shared<Quat>(1, 0, 0, 0);
    // The turn so far is the tweened value; the rotation it starts from is read when it begins.
    return To<Vec3>(
        object,
        [o, start] {
            *start = o->LocalRotation();
            // Starting from zero makes the tween mix angles, not quaternions, so whole turns
            // survive. With 360 degrees about one axis, a progress of 0.25 applies a 90 degree
            // turn to the start. ChangeEndValue with a duration calls this getter again once the
            // tween has begun, so the turn then counts from the rotation reached.
            return Vec3{0};
        },
        [o, start](const Vec3& turned) { o->SetLocalRotation(*start * math::Euler(turned)); }, degrees, duration);
}

ValueTween<Vec3>& Scale(Object& object, Vec3 to, float duration) {
    Ref<Object> o(object);
    return To<Vec3>(
        object, [o] { return o->LocalScale(); }, [o](const Vec3& v) { o->SetLocalScale(v); }, to, duration);
}

PathTween& Path(Object& object, std::vector<Vec3> waypoints, float duration, PathKind kind, bool local) {
    Ref<Object> o(object);
    // The same flag picks the space for reading and writing; mixing them would make a parented
    // object jump.
    PathTween::Getter get = [o, local] { return local ? o->LocalPosition() : o->Position(); };
    PathTween::Setter set = [o, local](const Vec3& v) { local ? o->SetLocalPosition(v) : o->SetPosition(v); };
    return SystemOf(object).Add<PathTween>(object.GetHandle(), std::move(get), std::move(set), std::move(waypoints),
                                           duration, kind);
}

PunchTween& Punch(Object& object, Channel channel, Vec3 punch, float duration, int vibrato, float elasticity) {
    Accessors a = ChannelOf(object, channel);
    return SystemOf(object).Add<PunchTween>(object.GetHandle(), std::move(a.get), std::move(a.set), punch, duration,
                                            vibrato, elasticity);
}

ShakeTween& Shake(Object& object, Channel channel, float duration, ShakeTween::Settings settings) {
    Accessors a = ChannelOf(object, channel);
    return SystemOf(object).Add<ShakeTween>(object.GetHandle(), std::move(a.get), std::move(a.set), duration, settings);
}

Tween& DelayedCall(const Tracked& owner, float delay, std::function<void()> call) {
    return SystemOf(owner).Add<DelayTween>(owner.GetHandle()).SetDelay(delay).OnComplete(std::move(call));
}

Sequence& NewSequence(const Tracked& owner) { return SystemOf(owner).Add<Sequence>(owner.GetHandle()); }

int Kill(const Tracked& target, bool complete) { return SystemOf(target).Kill(target.GetHandle(), complete); }

bool IsTweening(const Tracked& target) { return SystemOf(target).IsTweening(target.GetHandle()); }

}  // namespace engine::tween
