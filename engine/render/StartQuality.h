#pragma once
// The quality level rendering starts at, chosen by the kind of GL driver the game runs on.

#include <string_view>

#include "engine/render/Renderer.h"

namespace engine {

// Whether a GL driver, named by its GL_RENDERER string, rasterises on the processor rather than a graphics card.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The level for the GL context current now: Low on a software rasteriser, where shadows and multisampling each
// cost about as much as the rest of the frame; High elsewhere.
Quality StartQuality();

}  // namespace engine
