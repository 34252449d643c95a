/*
 * Carries out the explosions of the barrel and the mine and the timed shots of the cannon. Both
 * explosives copy their position, apply a Blast, then play the sound, lay the scorch, remove
 * themselves and show the effect at the copied position. A Detonated flag, set before the blast
 * reaches others, lets each go off once even when a chain of explosions leads back to it. The mine
 * first checks what is in reach and may decline to explode, while the barrel goes off
 * unconditionally.
 */
#include "game/level/props/Explosives.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/ExplosionShakeCameras.h"
#include "framework/common/Layers.h"
#include "game/characters/damage/Blast.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/props/ExplosionEffects.h"

namespace {
constexpr float MineSoundDistance = 20;
constexpr float MineTriggerSpeed = 0.1f;
constexpr float BallLife = 5;
}  // namespace

void LevelBarrel::Describe(engine::Fields<LevelBarrel>& f) {
    f.Add("_breakForce", &LevelBarrel::_breakForce)
        .Add("_damage", &LevelBarrel::_damage)
        .Add("_force", &LevelBarrel::_force)
        .Add("_radius", &LevelBarrel::_radius)
        .Add("_visualMultiplerRadius", &LevelBarrel::_visualMultiplerRadius)
        .Add("_maxSoundDistance", &LevelBarrel::_maxSoundDistance)
        .Add("_mineExplosion", &LevelBarrel::_mineExplosion)
        .Add("Detonated", &LevelBarrel::Detonated)
        .Action("Detonate", &LevelBarrel::Detonate);
}

// The base class start has to run as well, since this override replaces it.
void LevelBarrel::OnStart() {
    LevelItem::OnStart();
    _destroyDecalPrefab = ScorchTemplate;
}

// Keeps the latest velocity for OnCollisionEnter, because by the time a contact is reported the
// body may already have been slowed or turned by it.
void LevelBarrel::Update() {
    if (Rigid) _oldVelocity = Rigid->Velocity();
}

void LevelBarrel::OnCollisionEnter(const engine::Collision& collision) {
    LevelItem::OnCollisionEnter(collision);
    engine::Rigidbody* other =
        collision.gameObject ? collision.gameObject->GetComponentInParent<engine::Rigidbody>() : nullptr;
    // Scenery without a rigidbody has no mass to count, so the barrel's own mass and its last
    // noted velocity measure the impact instead.
    if (!other) {
        if (Rigid) Pressure(Rigid->Mass(), engine::Vec2(_oldVelocity.x, _oldVelocity.y));
        return;
    }
    Pressure(other->Mass(), engine::Vec2(collision.relativeVelocity.x, collision.relativeVelocity.y));
}

void LevelBarrel::Pressure(float mass, engine::Vec2 velocity) {
    // Motion along z adds nothing. With the default break force of 4, a mass of 2 at speed 2 gives
    // exactly 4 and detonates; at speed 1.9 it gives 3.8 and does not.
    if (glm::length(velocity) * mass >= _breakForce) Detonate();
}

void LevelBarrel::Detonate() {
    if (Detonated) return;
    // Must precede Explode: the blast can reach another barrel whose own blast calls back here,
    // and without the flag the two would set each other off endlessly.
    Detonated = true;
    engine::Vec3 p = GetObject().Position();
    Blast(GetObject(), 2 * _radius, _damage, _force, this).Explode(GetWorld());
    PlayExplosionSound(GetWorld(), p, _maxSoundDistance);
    // With the defaults g is 4 * 1 = 4, so the scorch measures 20 by 20 by 2. The blast above is
    // not scaled by the visual multiplier; it gets twice the radius, here 8.
    float g = _radius * _visualMultiplerRadius;
    LayScorch(*this, p, engine::Vec3(5 * g, 5 * g, 0.5f * g),
              _visualMultiplerRadius * static_cast<float>(GetWorld().Random().Range(3, 6)));
    GetWorld().Destroy(GetObject());
    ShowExplosionEffect(GetWorld(), _mineExplosion, p, _radius * _visualMultiplerRadius);
    Vexmor::ExplosionShakeCameras::Shake(GetWorld(), p, _radius * 20);
}

void LevelMine::Describe(engine::Fields<LevelMine>& f) {
    f.Add("_damage", &LevelMine::_damage)
        .Add("_force", &LevelMine::_force)
        .Add("_radius", &LevelMine::_radius)
        .Add("_mineExplosion", &LevelMine::_mineExplosion)
        .Add("Detonated", &LevelMine::Detonated)
        .Add("_active", &LevelMine::_active);
}

void LevelMine::OnStart() {
    LevelItem::OnStart();
    _destroyDecalPrefab = ScorchTemplate;
}

void LevelMine::OnSpawned() {
    _active = true;
    engine::Log::Debug("Sp");
}

// Only an active mine in play mode reacts. Anything belonging to a level item counts even at rest;
// other colliders need a rigidbody moving faster than the trigger speed, so a resting body does
// not set it off.
void LevelMine::OnTrigger(engine::Collider& other) {
    auto* master = GetMaster<LevelMasterWrapper>();
    if (!_active || !master || master->GameMode != GameModeE::Play) return;
    engine::Rigidbody* body = other.AttachedRigidbody();
    bool counts = other.GetObject().GetComponentInParent<LevelItem>() ||
                  (body && glm::length(body->Velocity()) > MineTriggerSpeed);
    if (counts) Detonate(false);
}

// With false the mine goes off only if the blast would reach something; otherwise Detonated stays
// false and a later trigger can try again. With true it goes off regardless, even when it is not
// active.
void LevelMine::Detonate(bool detonateAnyway) {
    if (Detonated) return;
    engine::Vec3 p = GetObject().Position();
    Blast blast(GetObject(), _radius, _damage, _force, this);
    blast.HurtsSharedHealth = false;
    const auto reached = blast.Reach(GetWorld());
    // Set before the blast is handed out, so that a chain leading back here finds this mine gone off.
    Detonated = detonateAnyway || !reached.empty();
    if (!Detonated) return;
    // Strikes the same targets that were found above, so the decision to explode and the harm done
    // rest on one search.
    blast.Strike(reached);
    PlayExplosionSound(GetWorld(), p, MineSoundDistance);
    LayScorch(*this, p, engine::Vec3(3, 3, 0.5f), static_cast<float>(GetWorld().Random().Range(2, 4)));
    DestroyItem();
    ShowExplosionEffect(GetWorld(), _mineExplosion, p, _radius);
    Vexmor::ExplosionShakeCameras::Shake(GetWorld(), p, 10);
}

void LevelCannon::Describe(engine::Fields<LevelCannon>& f) {
    f.Add("_pivot", &LevelCannon::_pivot)
        .Add("_projectile", &LevelCannon::_projectile)
        .Add("_projectileSpeed", &LevelCannon::_projectileSpeed)
        .Add("_shootCooldown", &LevelCannon::_shootCooldown);
}

void LevelCannon::OnStart() {
    LevelItem::OnStart();
    // The first shot waits a full cooldown instead of firing as the level starts.
    _timer = GetWorld().Time().Time() + _shootCooldown;
}

void LevelCannon::Update() {
    double now = GetWorld().Time().Time();
    if (now <= _timer) return;
    // Counted from now rather than from the missed moment, so a long frame brings one shot and not
    // a burst. With a cooldown of 2, a shot at 7.5 puts the next one after 9.5. The timer advances
    // even if no ball can be made.
    _timer = now + _shootCooldown;
    engine::Object& pivot = _pivot ? *_pivot : GetObject();
    engine::Object* ball =
        _projectile.empty() ? nullptr
                            : GetWorld().Instantiate(_projectile, pivot.Position() + pivot.Forward(), pivot.Rotation());
    if (!ball) return;
    ball->SetActive(true);
    if (auto* body = ball->GetComponent<engine::Rigidbody>())
        body->AddForce(pivot.Forward() * _projectileSpeed, engine::ForceMode::Impulse);
    GetWorld().Destroy(*ball, BallLife);
}
