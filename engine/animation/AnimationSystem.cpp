/*
 * Steps a world's animators and look-at constraints on each call of Animate, and keeps compiled
 * controllers by path. Components are held as handles in two lists, which they join and leave
 * through Add and Remove. Leaving only blanks a slot, so indices stay valid while a pass runs, and
 * Compact closes the holes at its end.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/animation/detail/CompiledController.h"
#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine {

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return world.AddSystem<AnimationSystem>(world);
}

std::shared_ptr<const detail::CompiledController> AnimationSystem::LoadController(const std::string& path) {
    // A remembered null counts as found, so a path that failed once gives null for the life of
    // this system without being compiled again.
    if (auto it = _controllers.find(path); it != _controllers.end()) return it->second;
    std::shared_ptr<const detail::CompiledController> compiled;
    try {
        compiled = detail::CompileController(_world.Resources(), path);
    } catch (const ContentError& e) {
        Log::Error("{}", e.what());
    } catch (const detail::ReportedFault&) {
    }
    // A faulty controller is remembered too, so that it is reported once.
    _controllers[path] = compiled;
    return compiled;
}

namespace {
void AddTo(std::vector<Handle>& list, Handle h) {
    // Adding a listed component again changes nothing, so it is not stepped twice in a pass.
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}
void RemoveFrom(std::vector<Handle>& list, Handle h) {
    auto it = std::find(list.begin(), list.end(), h);
    // Erasing here would shift later entries under a running loop and skip one. A component
    // removed and added again goes to the end of the list.
    if (it != list.end()) *it = Handle{};
}
void Compact(std::vector<Handle>& list) {
    std::erase_if(list, [](Handle h) { return !Tracked::Resolve(h); });
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { AddTo(_animators, animator.GetHandle()); }
void AnimationSystem::Remove(Animator& animator) { RemoveFrom(_animators, animator.GetHandle()); }
void AnimationSystem::Add(LookAtConstraint& constraint) { AddTo(_constraints, constraint.GetHandle()); }
void AnimationSystem::Remove(LookAtConstraint& constraint) { RemoveFrom(_constraints, constraint.GetHandle()); }

int AnimationSystem::AnimatorCount() const {
    // The size of the list would be too high: blanked and destroyed entries stay in it until the
    // next Compact.
    return static_cast<int>(
        std::count_if(_animators.begin(), _animators.end(), [](Handle h) { return Tracked::Resolve(h); }));
}

void AnimationSystem::Animate(World& world) {
    float game = world.Time().DeltaTime(), real = world.Time().UnscaledDeltaTime();
    // Animators enabled during the pass start in the next one.
    size_t count = _animators.size();
    // Goes by index because a handler may enable an animator, and the push_back can move the
    // vector's storage.
    for (size_t i = 0; i < count; ++i) {
        auto* a = static_cast<Animator*>(Tracked::Resolve(_animators[i]));
        if (!a || !a->IsActiveAndEnabled()) continue;
        Lifecycle::Guard(*a, "Animate", [&] { a->Tick(a->RealTime() ? real : game); });
    }
    // Counted only now, so a constraint enabled by an animation event in the loop above still runs
    // in this pass.
    count = _constraints.size();
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<LookAtConstraint*>(Tracked::Resolve(_constraints[i]));
        if (!c || !c->IsActiveAndEnabled()) continue;
        Lifecycle::Guard(*c, "Animate", [&] { c->Apply(); });
    }
    Compact(_animators);
    Compact(_constraints);
}

}  // namespace engine
