/*
 * Advances each live tween in one of three phases (physics step, frame, late), with Step, Update
 * and Animate all funnelling into Run. Adding a tween appends to a shared list. Ending or killing
 * one sets a flag, and the entry itself is erased in Sweep, once no Run is on the stack. That
 * delay lets callbacks add, kill or even run tweens in the middle of a pass without freeing one
 * that is still executing.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

TweenSystem::~TweenSystem() {
    // Tweens die with the world: no callbacks.
    for (auto& t : _tweens) t->_killed = true;
}

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.GetSystem<TweenSystem>()) return *s;
    return world.AddSystem<TweenSystem>(world);
}

// Step tweens run on the step's game time whatever their clock: the step is their clock.
void TweenSystem::Step(World&, float dt) { Run(TweenPhase::Step, dt, dt); }

void TweenSystem::Update(World& world) {
    Run(TweenPhase::Frame, world.Time().DeltaTime(), world.Time().UnscaledDeltaTime());
}

void TweenSystem::Animate(World& world) {
    Run(TweenPhase::Late, world.Time().DeltaTime(), world.Time().UnscaledDeltaTime());
}

void TweenSystem::Run(TweenPhase phase, double gameDelta, double realDelta) {
    ++_running;
    int64_t frame = FrameCount();
    // Tweens made while this runs start in the next one.
    size_t count = _tweens.size();
    // Walked by index because a callback may add tweens and reallocate the vector; the tweens
    // themselves sit behind unique_ptr, so t stays valid.
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *_tweens[i];
        if (t._killed || t._inSequence || t._phase != phase) continue;
        if (TargetGone(t)) {
            t.End();
            continue;
        }
        // A tween made during this frame shows its start now and moves from the next frame on.
        double dt = t._createdFrame == frame ? 0.0 : (t._realTime && phase != TweenPhase::Step ? realDelta : gameDelta);
        try {
            t.Advance(dt);
        } catch (const std::exception& e) {
            // One throwing tween is ended here and the rest of the pass goes on.
            Log::Error("Tween on '{}' failed and was stopped: {}", Describe(t._target), e.what());
            t.End();
        }
    }
    --_running;
    Sweep();
}

void TweenSystem::Sweep() {
    if (_running > 0) return;
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->_killed; });
}

// Only flags the matches; the next Run's Sweep frees them. The size is read anew on each turn, so
// a matching tween added by a completion callback is killed and counted too.
int TweenSystem::Kill(Handle target, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween& t = *_tweens[i];
        if (t._killed || t._target != target) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(Handle target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const std::unique_ptr<Tween>& t) { return !t->_killed && t->_target == target; });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const std::unique_ptr<Tween>& t) { return !t->_killed; }));
}

engine::Random& TweenSystem::Random() { return _world.Random(); }

int64_t TweenSystem::FrameCount() const { return _world.Time().FrameCount(); }

bool TweenSystem::TargetGone(const Tween& tween) const { return !Tracked::Resolve(tween._target); }

std::string TweenSystem::Describe(Handle target) {
    // A null result fails both casts below and reaches the fallback text.
    Tracked* t = Tracked::Resolve(target);
    if (auto* o = dynamic_cast<Object*>(t)) return o->Path();
    if (auto* c = dynamic_cast<Component*>(t)) return c->GetObject().Path() + " (" + c->TypeName() + ")";
    return "a target that is gone";
}

}  // namespace engine
