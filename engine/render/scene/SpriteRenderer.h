#pragma once
// A picture on a flat quad in the object's XY plane, facing back along its forward axis; or turned to face the
// main camera.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/RenderComponent.h"

namespace engine {

class Texture;

class SpriteRenderer final : public RenderComponent {
public:
    static void Describe(Fields<SpriteRenderer>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Metres; a zero height follows the picture's shape at a height of 1.
    Vec2 Size() const;
    void SetSize(Vec2 size) { _size = size; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    // The world box of the quad.
    Bounds WorldBounds() const;

    void Gather(RenderGather& gather) override;

private:
    std::string _image;
    Color _color{1, 1, 1, 1};
    Vec2 _size{0};
    bool _billboard = false;
    bool _resolved = false;
    std::shared_ptr<const Texture> _texture;
    std::unique_ptr<Mesh> _mesh;
    Vec2 _meshSize{-1};
    std::shared_ptr<Material> _material;
};

}  // namespace engine
