#pragma once
// Runs the world's animators in the Animate phase, then the look-at constraints over their poses.
// Loads each controller once and shares it between the animators that use it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/System.h"

namespace engine {

class Animator;
class LookAtConstraint;
class World;
namespace detail {
struct CompiledController;
}

class AnimationSystem final : public System {
public:
    explicit AnimationSystem(World& world) : _world(world) {}
    ~AnimationSystem() override;

    // The world's animation system, added on first use.
    static AnimationSystem& Of(World& world);

    void Animate(World& world) override;

    // Null, with one logged error naming the file and place, when the controller or a clip is faulty.
    std::shared_ptr<const detail::CompiledController> LoadController(const std::string& path);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(LookAtConstraint& constraint);
    void Remove(LookAtConstraint& constraint);
    int AnimatorCount() const;

private:
    World& _world;
    std::map<std::string, std::shared_ptr<const detail::CompiledController>, std::less<>> _controllers;
    // In the order they were enabled, so that runs repeat; holes are closed after each pass.
    std::vector<Handle> _animators, _constraints;
};

}  // namespace engine
