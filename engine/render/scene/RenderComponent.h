#pragma once
// The base of the components the render system collects each frame: cameras, lights, the environment
// and everything drawn. Only enabled components on active objects are collected.

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;
class RenderContent;
class Mesh;

// Something drawn that a decal may lie on.
struct DecalReceiver {
    const Mesh* mesh = nullptr;
    // Valid for the frame's collection only.
    const Object* object = nullptr;
    Mat4 world{1};
    Bounds worldBounds;
};

// What one frame's collection builds up.
struct RenderGather {
    RenderFrame& frame;
    RenderSystem& system;
    RenderContent& content;
    // The main camera's view: sprites, particles and lines turn to face it.
    CameraView eye;
    // Rigid opaque meshes, for decals to be projected onto.
    std::vector<DecalReceiver> receivers;
    // Counts the frames the system drew.
    std::uint64_t frameNumber = 0;
};

class RenderComponent : public Component {
public:
    // Cameras and lights (0), then what is drawn (1), then decals, which lie on what was drawn (2);
    // each phase in scene order.
    virtual int GatherPhase() const { return 1; }
    virtual void Gather(RenderGather& gather) = 0;
};

}  // namespace engine
