/*
 * Produces the traces of a detonation in three independent calls, each doing nothing when the
 * controller, template or ground it needs is absent. The scorch is borrowed from the level's pool,
 * and a routine run by that pool fades it and hands it back, so it can outlast the item that
 * exploded. The effect is a fresh object instead, which the world destroys after a fixed time.
 */
#include "game/level/props/ExplosionEffects.h"

#include <cmath>
#include <optional>

#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Layers.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pools/LevelPoolController.h"

namespace {
using Layer = Vexmor::Layers::LayersEnum;
constexpr const char* ExplosionSound = "SND_explosion";
constexpr float EffectSeconds = 2;
constexpr float DecalFadeSeconds = 1;
// A plain projector has no soft scorch picture: a half-strength tint reads as soot rather than a hole.
constexpr float ScorchAlpha = 0.5f;

// Unit direction between two points. Points that all but coincide give a zero vector, because
// dividing by a length near zero would yield infinite or NaN coordinates.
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

// Holds Refs rather than pointers because the decal and the pool may both be gone by the time a
// wait ends; each is looked up again after every wait.
engine::Routine FadeDecal(engine::Ref<engine::Object> decal, float delay, engine::Ref<LevelPoolController> pool) {
    co_await engine::WaitSeconds(delay);
    // A lost decal has no world to read the time from, so the step becomes the whole fade time and
    // the loop ends. Otherwise alpha falls evenly from 0.5: at t = 0.25 it is 0.375.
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

}  // namespace

void PlayExplosionSound(engine::World& world, engine::Vec3 at, float farthest) {
    engine::Vec3 place = at;
    if (auto q = ListenerPosition(world); q && glm::distance(*q, at) >= farthest) place = *q + Away(at, *q) * farthest;
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(world))
        audio->PlayOneShotInPlace3D(ExplosionSound, place, 1);
}

// Call this while the item still exists, since the world and the pool are both reached through it.
void LayScorch(LevelItem& item, engine::Vec3 at, engine::Vec3 size, float fadeDelay) {
    engine::World& world = item.GetWorld();
    auto* physics = world.GetSystem<engine::PhysicsSystem>();
    auto* master = item.GetMaster<LevelMasterWrapper>();
    auto* pool = master ? master->GetController<LevelPoolController>() : nullptr;
    if (!physics || !pool || !world.Resources().Exists(ScorchTemplate)) return;
    // The ray starts one unit above the point, so a blast centre lying on the ground or slightly
    // under it still finds the surface.
    auto hit = physics->Raycast(at + engine::Vec3(0, 1, 0), engine::Vec3(0, -1, 0), INFINITY,
                                Vexmor::Layers::Bit(Layer::Ground));
    if (!hit) return;
    engine::Object* decal = pool->FromPoolPrefab(ScorchTemplate, 0);
    if (!decal) return;
    decal->SetPosition(hit->point);
    if (auto* p = decal->GetComponentInChildren<engine::DecalProjector>()) {
        p->SetSize(size);
        // Full strength again for a pooled decal; its tint is the template's, as a scorch texture would be.
        engine::Color c = p->GetColor();
        c.a = ScorchAlpha;
        p->SetColor(c);
    }
    // The routine belongs to the pool because callers destroy the item straight afterwards, long
    // before the fade is over.
    pool->StartRoutine(
        FadeDecal(engine::Ref<engine::Object>(*decal), fadeDelay, engine::Ref<LevelPoolController>(*pool)));
}

void ShowExplosionEffect(engine::World& world, const std::string& effect, engine::Vec3 at, float scale) {
    if (effect.empty() || !world.Resources().Exists(effect)) return;
    if (engine::Object* o = world.Instantiate(effect, at, engine::Quat(1, 0, 0, 0))) {
        o->SetLocalScale(engine::Vec3(scale));
        world.Destroy(*o, EffectSeconds);
    }
}
