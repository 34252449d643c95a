/*
 * Runs small effect components that work on their own and do not call each other. Those with an
 * Update read the frame's state, then set a material value, set playback speeds or destroy their
 * object through the world. Start has to come first where it exists, because it records the
 * starting pose or gathers the particle systems that Update relies on. The remaining components
 * register their data fields, and one also collects a list of objects.
 */
#include "game/characters/effects/ParticleComponents.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"

namespace {
// The delay handed to Destroy when the flight time is over; the spray stays in the scene until
// then.
constexpr float RemoveAfterFlight = 10;
}

void MotionDetect::Describe(engine::Fields<MotionDetect>& f) {
    f.Add("targetMat", &MotionDetect::targetMat)
        .Add("sensitivity", &MotionDetect::sensitivity)
        .Add("decayRate", &MotionDetect::decayRate)
        .Add("maxAmplitude", &MotionDetect::maxAmplitude)
        .Add("amp", &MotionDetect::amp);
}

// Records the pose first, so the first Update does not count the way from the origin to the
// object's place as movement.
void MotionDetect::Start() {
    lastPos = GetObject().Position();
    lastRot = GetObject().Rotation();
    amp = 0;
}

void MotionDetect::Update() {
    engine::Quat rot = GetObject().Rotation();
    engine::Vec3 pos = GetObject().Position();
    // Not a rotation but the plain difference of the components. Only x, y and z are used below,
    // at a quarter of the weight of the distance moved.
    engine::Quat rotVec(lastRot.w - rot.w, lastRot.x - rot.x, lastRot.y - rot.y, lastRot.z - rot.z);
    float movementDelta =
        glm::length(lastPos - pos) + (std::abs(rotVec.x) + std::abs(rotVec.y) + std::abs(rotVec.z)) * 0.25f;
    float dt = GetWorld().Time().DeltaTime();
    amp += sensitivity * dt * movementDelta;
    // The rate is squared: 0.2 takes off 0.04 a second. With sensitivity 1, a frame of 0.02 s and
    // a movement of 0.5, amp gains 0.01 and loses 0.0008. The clamp below keeps an object at rest
    // from going under zero.
    amp -= decayRate * decayRate * dt;
    amp = std::clamp(amp, 0.0f, maxAmplitude);
    if (engine::MeshRenderer* m = targetMat.Get()) m->GetMaterial().SetFloat("_Amp", amp);
    lastPos = pos;
    lastRot = rot;
}

void ParticlesAutoClean::Describe(engine::Fields<ParticlesAutoClean>& f) {
    f.Add("SelfParticle", &ParticlesAutoClean::SelfParticle).Add("isPlayNow", &ParticlesAutoClean::isPlayNow);
}

void ParticlesAutoClean::Update() {
    engine::ParticleSystem* p = SelfParticle.Get();
    // An unset or vanished system counts as finished, so the object is then destroyed on this
    // Update.
    isPlayNow = p && p->IsAlive(true);
    if (!isPlayNow) GetWorld().Destroy(GetObject());
}

void ParticleRecolor::ParticleColorItem::Describe(engine::Fields<ParticleColorItem>& f) {
    f.Add("Particles", &ParticleColorItem::Particles).Add("Color", &ParticleColorItem::Color);
}

void ParticleRecolor::Describe(engine::Fields<ParticleRecolor>& f) {
    f.Add("_particles", &ParticleRecolor::_particles);
}

// Colours are applied once. A system listed under two items ends with the colour of the later one.
void ParticleRecolor::Start() {
    for (const ParticleColorItem& item : _particles)
        for (const auto& p : item.Particles)
            if (engine::ParticleSystem* system = p.Get()) system->SetStartColor(item.Color);
}

void ReactiveParticleSystem::Describe(engine::Fields<ReactiveParticleSystem>& f) {
    using R = ReactiveParticleSystem;
    f.Add("_curve", &R::_curve)
        .Add("_ignoreParticles", &R::_ignoreParticles)
        .Add("_power", &R::_power)
        .Add("_noPhysTime", &R::_noPhysTime)
        .Add("_flyTime", &R::_flyTime)
        .Add("_curveMaxParticles", &R::_curveMaxParticles)
        .Add("_inactive", &R::_inactive);
}

bool ReactiveParticleSystem::Ignored(const engine::ParticleSystem* p) const {
    return std::any_of(_ignoreParticles.begin(), _ignoreParticles.end(), [&](const auto& i) { return i.Get() == p; });
}

void ReactiveParticleSystem::Start() {
    std::vector<engine::ParticleSystem*> all;
    GetObject().GetComponentsInChildren(all, true);
    _particles.clear();
    for (engine::ParticleSystem* p : all) {
        // Ignored systems are listed too: they keep their own duration, looping and speed, but
        // losing one still ends the whole effect in Update.
        _particles.emplace_back(*p);
        if (Ignored(p)) continue;
        p->SetDuration(_flyTime);
        p->SetLooping(false);
        p->Play(false);
    }
}

void ReactiveParticleSystem::Update() {
    _flyTimer = std::clamp(_flyTimer + GetWorld().Time().DeltaTime(), 0.0f, _flyTime);
    // The timer stays at its end value, so without _removing the delayed destroy would be ordered
    // again on each later frame.
    if (_flyTimer >= _flyTime && !_removing) {
        _removing = true;
        GetWorld().Destroy(GetObject(), RemoveAfterFlight);
    }
    // Halfway, at 1.5 of 3 seconds, t is 0.5 and the speed is the curve's value there times
    // _power. A flight time of zero goes straight to the curve's end instead of dividing by zero.
    float t = _flyTime > 0 ? _flyTimer / _flyTime : 1.0f;
    for (const auto& ref : _particles) {
        engine::ParticleSystem* p = ref.Get();
        // A system that has vanished ends the effect at once, without the delay. Clearing the list
        // invalidates the loop, so the return must follow; a further Update then finds nothing to
        // visit.
        if (!p) {
            engine::Log::Error("wrong!");
            GetWorld().Destroy(GetObject());
            _particles.clear();
            return;
        }
        if (!Ignored(p)) p->SetSimulationSpeed(_curve.Evaluate(t) * _power);
    }
}

void ParticleRecolorSystem::ParticleColor::Describe(engine::Fields<ParticleColor>& f) {
    f.Add("Index", &ParticleColor::Index).Add("Color", &ParticleColor::Color);
}

void ParticleRecolorSystem::Describe(engine::Fields<ParticleRecolorSystem>& f) {
    f.Add("_colors", &ParticleRecolorSystem::_colors);
}

void IncreaseParticleCountByTime::Describe(engine::Fields<IncreaseParticleCountByTime>& f) {
    f.Add("_maxtime", &IncreaseParticleCountByTime::_maxtime).Add("_counter", &IncreaseParticleCountByTime::_counter);
}

void DamageTextureAmplifier::Describe(engine::Fields<DamageTextureAmplifier>& f) {
    using D = DamageTextureAmplifier;
    f.Add("_minimumDamageVelocity", &D::_minimumDamageVelocity)
        .Add("_target", &D::_target)
        .Add("_size", &D::_size)
        .Add("_character", &D::_character)
        .Add("_characterPart", &D::_characterPart)
        .Add("force", &D::force);
}

// Takes the children the character has at this moment; those added later are not in the list.
// Without a character the list stays empty.
void DamageTextureAmplifier::Start() {
    _ignoreTransforms.clear();
    if (LevelItemCharacter* c = _character.Get())
        for (int i = 0; i < c->GetObject().ChildCount(); ++i) _ignoreTransforms.emplace_back(c->GetObject().Child(i));
}
