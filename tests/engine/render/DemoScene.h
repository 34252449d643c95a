#pragma once
// A small town corner that shows what the renderer does, for the screenshots a person looks at.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace rendertest {

class DemoScene {
public:
    DemoScene();
    // The items and lights at that time, seen by the camera.
    engine::RenderFrame Frame(const engine::CameraView& camera, float time) const;

private:
    struct Placed {
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<engine::Material> material;
        engine::Mat4 world;
    };
    void Place(const std::shared_ptr<engine::Mesh>& mesh, const std::shared_ptr<engine::Material>& material,
               engine::Vec3 position, float yaw = 0, float scale = 1);

    std::vector<Placed> _placed;
    std::shared_ptr<engine::Material> _lit;
};

}  // namespace rendertest
