#pragma once
// Reads glTF 2.0 models (.gltf with its buffers, or .glb) into ModelData.

#include <filesystem>
#include <optional>

#include "engine/assets/ModelData.h"

namespace engine {

// Any ordinary glTF 2.0 file: triangles (lists, strips, fans) with any of the standard attribute encodings, sparse
// accessors, node matrices or TRS, skins, animations, and materials' base colours, emission, sides and alpha with
// their images and samplers. A fault in the file, such as an index out of range, data cut short, a required
// extension or running out of memory, logs one error naming the file (and the place), and returns none.
std::optional<ModelData> LoadModel(const std::filesystem::path& path);

}  // namespace engine
