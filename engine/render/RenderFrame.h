#pragma once
// Everything one frame draws, gathered by the scene (or a test) and handed to Renderer::Render.

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Lighting.h"

namespace engine {

struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    Environment environment;
    // The nearest few to each camera light it.
    std::vector<PointLight> pointLights;
    // Seconds of game time, for things that drift: clouds, liquid ripples.
    float time = 0;
};

}  // namespace engine
