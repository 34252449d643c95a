/*
 * Picks the starting quality by searching the driver's GL_RENDERER text for the names of known
 * software rasterisers. The search is case-sensitive and matches anywhere in the text, so a name
 * followed by version details still counts.
 */
#include "engine/render/StartQuality.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/render/detail/Gl.h"

namespace engine {

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> Names{"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"};
    for (std::string_view name : Names)
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

Quality StartQuality() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // With no context current the string is null, and the answer is High.
    if (!name || !IsSoftwareRasteriser(name)) return Quality::High;
    Log::Info("{} draws on the processor: rendering starts at the low quality level", name);
    return Quality::Low;
}

}  // namespace engine
