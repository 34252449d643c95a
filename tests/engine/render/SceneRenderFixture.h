#pragma once
// A world with a temporary content folder and a render system, for tests that build pictures from scene data.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/MeshData.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/World.h"

namespace rendertest {

// A bone of a test model: its name, its parent's index (or -1) and its place relative to the parent.
struct TestBone {
    std::string name;
    int parent = -1;
    engine::Vec3 position{0};
};

class RenderSceneTest : public RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& path, const std::string& text);
    // A glTF file with the mesh (given in engine space) in its one node; with bones, the mesh's joints index them.
    void WriteModel(const std::string& path, const engine::MeshData& mesh, const std::vector<TestBone>& bones = {});
    // Runs a frame, which draws, and reads the screen back.
    engine::ImageData Frame(float dt = 1.0f / 60);
    // Builds the scene "Scenes/<name>.json" from its text.
    void LoadScene(const std::string& json);

    // An object with the box model and one of the plain unlit materials: red, green or blue.
    static std::string Box(const std::string& name, engine::Vec3 at, const std::string& material,
                           const std::string& extra = "");
    // The pixel where the main camera sees the point.
    glm::u8vec4 At(const engine::ImageData& image, engine::Vec3 point) const;

    static constexpr engine::IVec2 Size{128, 96};
    static constexpr glm::u8vec4 Black{0, 0, 0, 255}, RedPixel{255, 0, 0, 255}, GreenPixel{0, 255, 0, 255},
        BluePixel{0, 0, 255, 255};
    // A camera at z = -5 looking along +z over black, its far plane at 50 m.
    static constexpr const char* CameraObject = R"({"name": "Eye", "tag": "MainCamera", "position": [0, 0, -5],
        "components": {"Camera": {"clear": "Color", "clearColor": [0, 0, 0, 1], "farClip": 50}}})";
    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* system = nullptr;
};

}  // namespace rendertest
