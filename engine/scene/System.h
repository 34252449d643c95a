#pragma once
// A subsystem the world drives each frame (physics, animation, drawing, sound, tweens).

namespace engine {

class World;
class Scene;

class System {
public:
    virtual ~System() = default;
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
    // Once, when the world takes the system.
    virtual void Attached(World&) {}
    // Phase 1: input is read, the interface gets its pointer events.
    virtual void BeginFrame(World&) {}
    // Phase 3, each physics step, after the step hooks: simulate, then deliver contacts and triggers.
    virtual void Step(World&, float /*dt*/) {}
    // Phase 4, after frame hooks, routines and delayed calls.
    virtual void Update(World&) {}
    // Phase 5: navigation agents and animators.
    virtual void Animate(World&) {}
    // Phase 6, after the late updates, every frame whether it is drawn or not: what follows the final poses.
    virtual void EndFrame(World&) {}
    // Phase 7: drawing; alpha is how far game time is between the last two steps.
    virtual void Draw(World&, float /*alpha*/) {}
    // Around a scene change.
    virtual void SceneUnloading(World&, Scene&) {}
    virtual void SceneLoaded(World&, Scene&) {}
};

}  // namespace engine
