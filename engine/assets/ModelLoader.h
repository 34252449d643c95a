#pragma once
// Reads glTF 2.0 models (.gltf with its buffers, or .glb) into ModelData.

#include <filesystem>
#include <optional>

#include "engine/assets/ModelData.h"

namespace engine {

// Any ordinary glTF 2.0 file: triangles (lists, strips, fans) with any of the standard attribute encodings, sparse
// accessors, node matrices or TRS, skins, materials' base colours and their images. A fault in the file, such as an
// index out of range or data cut short, logs an error naming the file and the place, and returns none.
std::optional<ModelData> LoadModel(const std::filesystem::path& path);

}  // namespace engine
