#pragma once
// Shakes the cameras near an explosion, in their rig's local frame, on real time.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Vexmor {

struct ExplosionShakeCameras {
    // Cameras named in these are never shaken: they draw views that must hold still.
    static constexpr const char* SecondaryCamera = "Secondary Camera";
    static constexpr const char* LensCamera = "LensCamera";

    static void Shake(engine::World& world, engine::Vec3 explosionPos, float maxDistance);
};

}  // namespace Vexmor
