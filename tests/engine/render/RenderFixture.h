#pragma once
// A hidden window with an OpenGL ES 3.0 context, made once for all render tests, and helpers to read pictures.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"

namespace rendertest {

// The largest picture a test may draw; tests draw smaller ones into its corner.
inline constexpr engine::IVec2 WindowSize{1280, 720};

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Renders the frame at that size and reads the screen back.
    engine::ImageData Draw(const engine::RenderFrame& frame, engine::IVec2 size);

    std::unique_ptr<engine::Renderer> renderer;
};

// A camera at the point, looking at the target.
engine::CameraView LookAt(engine::Vec3 from, engine::Vec3 to, float fov = 60);
// A frame with no fog, no clouds and shadows off, so that tests see plain colours unless they ask for more.
engine::RenderFrame PlainFrame();
// The encoded channels 0 to 255 at the pixel; fails the test outside the image.
glm::u8vec4 PixelAt(const engine::ImageData& image, int x, int y);
// The pixel decoded to linear light.
engine::Color LinearAt(const engine::ImageData& image, int x, int y);
// Brightness of a pixel, 0 to 255.
float Luma(const engine::ImageData& image, int x, int y);
// Where pictures that tests write go: TERVANSK_SHOTS, or the test's temporary folder.
std::string ShotPath(const std::string& name);

}  // namespace rendertest
