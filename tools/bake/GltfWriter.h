#pragma once
// Writes a baked model as binary glTF 2.0 (.glb): one buffer, one material, vertex colours, the node tree.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bake/BakedModel.h"

namespace bake {

std::vector<std::uint8_t> WriteGlb(const BakedModel& model);

}  // namespace bake
