/*
 * Wraps one particle system so that callers can start, stop and tune it without checking that it
 * exists. The public setters run Init first, so they work even before Awake, and do nothing if the
 * object has no particle system.
 */
#include "game/vehicles/effects/TireSmoke.h"

#include "engine/math/Math.h"
#include "engine/render/scene/ParticleSystem.h"

namespace Dravik {

namespace {
constexpr float SmallestSize = 2;
constexpr float SizeGrowth = 2;
}  // namespace

void TireSmoke::Describe(engine::Fields<TireSmoke>& /*f*/) {}

engine::ParticleSystem* TireSmoke::Smoke() const { return _smoke.Get(); }

void TireSmoke::Init() {
    if (_init) return;
    // Set before the lookup, so a missing particle system is not searched for again.
    _init = true;
    _smoke = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* ps = _smoke.Get()) ps->Stop(false);
}

void TireSmoke::OnEnable() {
    if (engine::ParticleSystem* ps = _smoke.Get()) ps->Stop(false);
}

void TireSmoke::SetPrewarm(bool prewarm) {
    Init();
    if (engine::ParticleSystem* ps = _smoke.Get()) ps->SetPrewarm(prewarm);
}

void TireSmoke::PlaySmoke() {
    Init();
    if (engine::ParticleSystem* ps = _smoke.Get()) ps->Play(false);
}

void TireSmoke::StopSmoke() {
    Init();
    if (engine::ParticleSystem* ps = _smoke.Get()) ps->Stop(false);
}

void TireSmoke::AdaptForValue01(float v) {
    Init();
    engine::ParticleSystem* ps = _smoke.Get();
    if (!ps) return;
    ps->SetStartColor({1, 1, 1, v});
    // Only the size is clamped: 0.5 gives size 3, while 1.5 stays at 4.
    ps->SetStartSize(SmallestSize + engine::math::Clamp01(v) * SizeGrowth);
}

}  // namespace Dravik
