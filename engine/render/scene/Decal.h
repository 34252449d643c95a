#pragma once
// Decals: a picture projected along the object's forward axis onto the meshes inside its box (scorch marks,
// bullet holes, blood), and blob shadows, a soft dark spot projected straight down under an object.

#include <memory>
#include <span>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/RenderComponent.h"

namespace engine {

class Texture;

// The triangles of the receivers inside the box, cut to it, in world space, with the picture's uvs.
// boxToWorld maps the unit box (-0.5 to 0.5 on each axis) into the world; the picture runs along its x and y
// and is projected along its z. Faces turned away from the projection are left out.
MeshData ProjectDecal(const Mat4& boxToWorld, std::span<const DecalReceiver> receivers);

class DecalProjector final : public RenderComponent {
public:
    static void Describe(Fields<DecalProjector>& fields);

    // Width and height of the picture, and how deep it reaches along forward, in metres.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { _size = size; }
    Color GetColor() const { return _color; }
    // The alpha fades it.
    void SetColor(Color color) { _color = color; }
    void SetTexture(std::shared_ptr<const Texture> texture);

    int GatherPhase() const override { return 2; }
    void Gather(RenderGather& gather) override;

private:
    std::string _image;
    Vec3 _size{1, 1, 1};
    Color _color{1, 1, 1, 1};
    bool _resolved = false;
    std::shared_ptr<const Texture> _texture;
    std::unique_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    std::uint64_t _built = 0;
};

class BlobShadow final : public RenderComponent {
public:
    static void Describe(Fields<BlobShadow>& fields);

    int GatherPhase() const override { return 2; }
    void Gather(RenderGather& gather) override;

private:
    float _radius = 0.5f;
    // How far below the object the ground may be.
    float _height = 2;
    // 0 invisible to 1 black.
    float _strength = 0.5f;
    std::unique_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    std::uint64_t _built = 0;
};

}  // namespace engine
