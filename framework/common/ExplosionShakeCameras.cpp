#include "framework/common/ExplosionShakeCameras.h"

#include <vector>

#include "engine/render/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace Vexmor {

void ExplosionShakeCameras::Shake(engine::World& world, engine::Vec3 explosionPos, float maxDistance) {
    std::vector<engine::Camera*> cameras;
    world.FindAll(cameras, true);
    for (engine::Camera* camera : cameras) {
        engine::Object& o = camera->GetObject();
        if (!o.ActiveSelf() || o.Name() == SecondaryCamera || o.Name() == LensCamera) continue;
        const engine::Vec3 c = o.Position();
        const float k = 1 - engine::math::Clamp01(glm::length(explosionPos - c) / maxDistance);
        // A blast too far to shake this camera leaves a nearer one's shake running.
        if (!(k > 0)) continue;
        // An earlier shake ends at once, so that shakes never add up.
        engine::tween::Kill(o);
        o.SetLocalPosition(engine::Vec3(0));
        engine::ShakeTween::Settings settings;
        settings.strength = {k, k, 0};
        settings.vibrato = 10;
        settings.randomness = 90;
        settings.snapping = false;
        settings.fadeOut = true;
        engine::Ref<engine::Object> handle(o);
        engine::tween::Shake(o, engine::tween::Channel::Position, 1, settings).SetUpdate(true).OnComplete([handle] {
            if (engine::Object* p = handle.Get()) p->SetLocalPosition(engine::Vec3(0));
        });
    }
}

}  // namespace Vexmor
