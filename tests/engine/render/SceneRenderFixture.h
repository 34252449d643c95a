#pragma once
// A world with a temporary content folder and a render system, for tests that build pictures from scene data.

#include <filesystem>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "engine/render/MeshData.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/World.h"

namespace rendertest {

class RenderSceneTest : public RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& path, const std::string& text);
    // A glTF file with the mesh (given in engine space) in its one node.
    void WriteModel(const std::string& path, const engine::MeshData& mesh);
    // Runs a frame, which draws, and reads the screen back.
    engine::ImageData Frame(float dt = 1.0f / 60);
    // Builds the scene "Scenes/<name>.json" from its text.
    void LoadScene(const std::string& json);

    static constexpr engine::IVec2 Size{128, 96};
    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* system = nullptr;
};

}  // namespace rendertest
