#pragma once
// GLSL ES 3.00 sources. Variants come from #define lines put before the body.

#include <string>

namespace engine::detail {

// Meshes: lit, unlit, glass, additive, liquid, decal and the shadow depth pass, chosen by defines.
std::string SurfaceVertexSource(const std::string& defines);
std::string SurfaceFragmentSource(const std::string& defines);
// A triangle over the whole viewport, for the sky and screen passes.
std::string FullscreenVertexSource();
std::string SkyFragmentSource();
// Copies the linear 3D picture to the screen, encoding it as sRGB.
std::string PresentFragmentSource();

}  // namespace engine::detail
