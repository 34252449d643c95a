/*
 * Reads a whole file into memory in binary mode, reporting failure through the log and an empty
 * optional.
 */
#include "engine/assets/AssetFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::vector<std::uint8_t>> ReadAssetFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot open: {}", path.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading stops on an error just as at the end, so this check tells a cut-off read from a
    // complete one.
    if (in.bad()) {
        Log::Error("{}: cannot read", path.string());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
