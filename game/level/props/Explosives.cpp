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
#include "game/level/pools/LevelPoolController.h"

namespace {
using Layer = Vexmor::Layers::LayersEnum;
constexpr const char* DecalTemplate = "Explosions/ExplosionDecal";
constexpr const char* ExplosionSound = "SND_explosion";
constexpr float EffectSeconds = 2;
constexpr float MineSoundDistance = 20;
constexpr float DecalFadeSeconds = 1;
// A plain projector has no soft scorch picture: a half-strength tint reads as soot rather than a hole.
constexpr float ScorchAlpha = 0.5f;
constexpr float BallLife = 5;
constexpr float MineTriggerSpeed = 0.1f;

engine::Vec3 Away(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float l = glm::length(d);
    return l < 0.00001f ? engine::Vec3(0) : d / l;
}

// Where the listener is: the first-person player once it exists, else the camera that draws the scene.
std::optional<engine::Vec3> ListenerPosition(engine::World& world) {
    if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(world))
        if (auto* player = master->PlayerController()) return player->Position();
    if (engine::Camera* camera = engine::Camera::Main(world)) return camera->GetObject().Position();
    return std::nullopt;
}

void PlaySound(engine::World& world, engine::Vec3 at, float farthest) {
    engine::Vec3 place = at;
    if (auto q = ListenerPosition(world); q && glm::distance(*q, at) >= farthest) place = *q + Away(at, *q) * farthest;
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world))
        audio->PlayOneShotInPlace3D(ExplosionSound, place, 1);
}

engine::Routine FadeDecal(engine::Ref<engine::Object> decal, float delay, engine::Ref<LevelPoolController> pool) {
    co_await engine::WaitSeconds(delay);
    for (float t = 0; t < DecalFadeSeconds; t += decal ? decal->GetWorld().Time().DeltaTime() : DecalFadeSeconds) {
        if (engine::Object* d = decal.Get())
            if (auto* p = d->GetComponentInChildren<engine::DecalProjector>()) {
                engine::Color c = p->GetColor();
                c.a = ScorchAlpha * (1 - t / DecalFadeSeconds);
                p->SetColor(c);
            }
        co_await engine::WaitFrame();
    }
    if (engine::Object* d = decal.Get())
        if (LevelPoolController* pc = pool.Get()) pc->ToPool(*d);
}

void LayDecal(LevelItem& item, engine::Vec3 at, engine::Vec3 size, float fadeDelay) {
    engine::World& world = item.GetWorld();
    auto* physics = world.GetSystem<engine::PhysicsSystem>();
    auto* master = item.GetMaster<LevelMasterWrapper>();
    auto* pool = master ? master->GetController<LevelPoolController>() : nullptr;
    if (!physics || !pool || !world.Resources().Exists(DecalTemplate)) return;
    auto hit = physics->Raycast(at + engine::Vec3(0, 1, 0), engine::Vec3(0, -1, 0), INFINITY,
                                Vexmor::Layers::Bit(Layer::Ground));
    if (!hit) return;
    engine::Object* decal = pool->FromPoolPrefab(DecalTemplate, 0);
    if (!decal) return;
    decal->SetPosition(hit->point);
    if (auto* p = decal->GetComponentInChildren<engine::DecalProjector>()) {
        p->SetSize(size);
        // Full strength again for a pooled decal; its tint is the template's, as a scorch texture would be.
        engine::Color c = p->GetColor();
        c.a = ScorchAlpha;
        p->SetColor(c);
    }
    pool->StartRoutine(
        FadeDecal(engine::Ref<engine::Object>(*decal), fadeDelay, engine::Ref<LevelPoolController>(*pool)));
}

void ShowEffect(engine::World& world, const std::string& effect, engine::Vec3 at, float scale) {
    if (effect.empty() || !world.Resources().Exists(effect)) return;
    if (engine::Object* o = world.Instantiate(effect, at, engine::Quat(1, 0, 0, 0))) {
        o->SetLocalScale(engine::Vec3(scale));
        world.Destroy(*o, EffectSeconds);
    }
}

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

void LevelBarrel::OnStart() {
    LevelItem::OnStart();
    _destroyDecalPrefab = DecalTemplate;
}

void LevelBarrel::Update() {
    if (Rigid) _oldVelocity = Rigid->Velocity();
}

void LevelBarrel::OnCollisionEnter(const engine::Collision& collision) {
    LevelItem::OnCollisionEnter(collision);
    engine::Rigidbody* other =
        collision.gameObject ? collision.gameObject->GetComponentInParent<engine::Rigidbody>() : nullptr;
    if (!other) {
        if (Rigid) Pressure(Rigid->Mass(), engine::Vec2(_oldVelocity.x, _oldVelocity.y));
        return;
    }
    Pressure(other->Mass(), engine::Vec2(collision.relativeVelocity.x, collision.relativeVelocity.y));
}

void LevelBarrel::Pressure(float mass, engine::Vec2 velocity) {
    if (glm::length(velocity) * mass >= _breakForce) Detonate();
}

void LevelBarrel::Detonate() {
    if (Detonated) return;
    Detonated = true;
    engine::Vec3 p = GetObject().Position();
    Blast(GetObject(), 2 * _radius, _damage, _force, this).Explode(GetWorld());
    PlaySound(GetWorld(), p, _maxSoundDistance);
    float g = _radius * _visualMultiplerRadius;
    LayDecal(*this, p, engine::Vec3(5 * g, 5 * g, 0.5f * g),
             _visualMultiplerRadius * static_cast<float>(GetWorld().Random().Range(3, 6)));
    GetWorld().Destroy(GetObject());
    ShowEffect(GetWorld(), _mineExplosion, p, _radius * _visualMultiplerRadius);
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
    _destroyDecalPrefab = DecalTemplate;
}

void LevelMine::OnSpawned() {
    _active = true;
    engine::Log::Debug("Sp");
}

void LevelMine::OnTrigger(engine::Collider& other) {
    auto* master = GetMaster<LevelMasterWrapper>();
    if (!_active || !master || master->GameMode != GameModeE::Play) return;
    engine::Rigidbody* body = other.AttachedRigidbody();
    bool counts = other.GetObject().GetComponentInParent<LevelItem>() ||
                  (body && glm::length(body->Velocity()) > MineTriggerSpeed);
    if (counts) Detonate(false);
}

void LevelMine::Detonate(bool detonateAnyway) {
    if (Detonated) return;
    engine::Vec3 p = GetObject().Position();
    Blast blast(GetObject(), _radius, _damage, _force, this);
    blast.HurtsSharedHealth = false;
    const auto reached = blast.Reach(GetWorld());
    // Set before the blast is handed out, so that a chain leading back here finds this mine gone off.
    Detonated = detonateAnyway || !reached.empty();
    if (!Detonated) return;
    blast.Strike(reached);
    PlaySound(GetWorld(), p, MineSoundDistance);
    LayDecal(*this, p, engine::Vec3(3, 3, 0.5f), static_cast<float>(GetWorld().Random().Range(2, 4)));
    DestroyItem();
    ShowEffect(GetWorld(), _mineExplosion, p, _radius);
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
    _timer = GetWorld().Time().Time() + _shootCooldown;
}

void LevelCannon::Update() {
    double now = GetWorld().Time().Time();
    if (now <= _timer) return;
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
