#pragma once
// Which layers the collision matrix cuts off from the default one.

#include <cstdint>
#include <span>

#include "engine/physics/PhysicsTypes.h"

namespace engine::detail {

// The layers that no chain of meeting layers links to layer 0: nothing on them can ever meet a body on the rest.
uint32_t LayersApart(std::span<const uint32_t, LayerCount> masks);

}  // namespace engine::detail
