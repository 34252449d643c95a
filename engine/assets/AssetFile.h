#pragma once
// Reading a whole asset file, shared by the loaders.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The file's bytes; on failure logs an error naming the file and returns none.
std::optional<std::vector<std::uint8_t>> ReadAssetFile(const std::filesystem::path& path);

}  // namespace engine
