#pragma once
// One tyre smoke, a particle system whose start colour's alpha and start size follow a value: the car's speed
// past 100 km/h for the fast smoke, 1 for brake smoke.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace Dravik {

class TireSmoke : public engine::Component {
public:
    static void Describe(engine::Fields<TireSmoke>& f);

    void Awake() override { Init(); }
    // Smoke never starts by being switched on.
    void OnEnable() override;

    // Once: takes the particle system and stops it.
    void Init();
    void SetPrewarm(bool prewarm);
    void PlaySmoke();
    void StopSmoke();
    // Alpha v (not clamped), size 2 to 4 over v from 0 to 1.
    void AdaptForValue01(float v);

    engine::ParticleSystem* Smoke() const;

private:
    engine::Ref<engine::ParticleSystem> _smoke;
    bool _init = false;
};

}  // namespace Dravik
