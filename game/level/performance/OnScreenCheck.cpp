/*
 * Combines distance, mode and viewport position of an entity into one of three verdicts. The show
 * test comes first, so the hide distance matters just for entities that failed it.
 */
#include "game/level/performance/OnScreenCheck.h"

#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/entities/LevelEntity.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/performance/LevelPerformanceController.h"

namespace {
// Viewport coordinates beyond the screen that still count as on it, so that a turn does not pop things in.
constexpr float ViewportMargin = 1.5f;
constexpr float BehindPlayDistance = 20;
constexpr float BehindEditDistance = 300;
}  // namespace

ScreenVerdict JudgeOnScreen(const LevelEntity& entity) {
    engine::Camera* camera = engine::Camera::Main(entity.GetWorld());
    if (!camera) return ScreenVerdict::Keep;
    const float d = glm::distance(camera->GetObject().Position(), entity.Position());
    const engine::Vec3 v = camera->WorldToViewportPoint(entity.CenterPosition());
    auto* master = entity.GetMaster<LevelMasterWrapper>();
    const bool play = master && master->GameMode == GameModeE::Play;
    auto* perf = master ? master->GetController<LevelPerformanceController>() : nullptr;
    // Without a controller the range is 0, which fails both tests below, so Show cannot be
    // returned.
    const float range = perf ? perf->ShowItemRange : 0;
    // In Edit the distance is ignored; a positive range is enough.
    const bool inRange = play ? range > d : range > 0;
    const bool onScreen = inRange && v.z >= -0.5f && v.x >= -ViewportMargin && v.x <= ViewportMargin &&
                          v.y >= -ViewportMargin && v.y <= ViewportMargin;
    if (onScreen) return ScreenVerdict::Show;
    // Out of view at distance 25, an entity is hidden in Play but kept in Edit; at 15 it is kept
    // in both.
    return d > (play ? BehindPlayDistance : BehindEditDistance) ? ScreenVerdict::Hide : ScreenVerdict::Keep;
}
