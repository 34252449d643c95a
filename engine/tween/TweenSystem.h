#pragma once
// Runs every tween of the world: frame tweens after the frame hooks, late tweens after the animators,
// step tweens with each physics step. A tween ends when its target (owner) is gone.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/System.h"
#include "engine/tween/Tween.h"

namespace engine {

class Random;
class World;

class TweenSystem final : public System {
public:
    explicit TweenSystem(World& world) : _world(world) {}
    ~TweenSystem() override;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    // After the other systems of a phase: late tweens run after the animators.
    int Order() const override { return 1000; }
    void Step(World& world, float dt) override;
    void Update(World& world) override;
    void Animate(World& world) override;

    // Makes a tween of type T on target; it starts playing in the next update.
    template <class T, class... A>
    T& Add(Handle target, A&&... args) {
        auto tween = std::make_unique<T>(*this, target, std::forward<A>(args)...);
        T& ref = *tween;
        _tweens.push_back(std::move(tween));
        return ref;
    }

    // Kills every tween on target; returns how many.
    int Kill(Handle target, bool complete = false);
    bool IsTweening(Handle target) const;
    // Tweens that have not ended, those inside sequences included.
    int ActiveCount() const;

    engine::Random& Random();
    int64_t FrameCount() const;
    bool TargetGone(const Tween& tween) const;
    // The target's object path (and type, for a component), for messages.
    static std::string Describe(Handle target);

private:
    void Run(TweenPhase phase, double gameDelta, double realDelta);
    void Sweep();

    World& _world;
    std::vector<std::unique_ptr<Tween>> _tweens;
    int _running = 0;  // nested runs: tweens are freed only when none is running
};

}  // namespace engine
