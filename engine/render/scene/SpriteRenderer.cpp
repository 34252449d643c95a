/*
 * Turns a picture, a tint and a size into a draw item with one quad. Gather loads the picture and
 * builds the material and mesh on first use, keeps them between frames, and refills the quad only
 * when Size() changes.
 */
#include "engine/render/scene/SpriteRenderer.h"

#include "engine/render/Texture.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"

namespace engine {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& fields) {
    fields.Add("image", &SpriteRenderer::_image);
    fields.Add("color", &SpriteRenderer::_color);
    fields.Add("size", &SpriteRenderer::_size);
    fields.Add("billboard", &SpriteRenderer::_billboard);
}

Vec2 SpriteRenderer::Size() const {
    if (_size.x > 0 && _size.y > 0) return _size;
    if (_texture && _texture->Height() > 0)
        return {static_cast<float>(_texture->Width()) / static_cast<float>(_texture->Height()), 1.0f};
    return {1, 1};
}

void SpriteRenderer::SetTexture(std::shared_ptr<const Texture> texture) {
    _texture = std::move(texture);
    // Keeps Gather from loading _image over this texture.
    _resolved = true;
    if (_material) _material->SetTexture(Material::TextureName, _texture);
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec2 half = Size() * 0.5f;
    return Bounds{{-half.x, -half.y, 0}, {half.x, half.y, 0}}.Transformed(GetObject().LocalToWorld());
}

void SpriteRenderer::Gather(RenderGather& gather) {
    if (!_resolved) {
        // Set before loading, so a picture that yields no texture is not asked for again every
        // frame.
        _resolved = true;
        if (!_image.empty()) _texture = gather.content.Image(_image);
    }
    if (!_material) {
        _material = std::make_shared<Material>(Shading::Fade, GetObject().Name());
        _material->SetDoubleSided(true);
        if (_texture) _material->SetTexture(Material::TextureName, _texture);
    }
    _material->SetColor(Material::ColorName, _color);
    Vec2 size = Size();
    if (!_mesh || size != _meshSize) {
        _meshSize = size;
        Vec2 h = size * 0.5f;
        MeshData data;
        // Corners run bottom left, top left, top right, bottom right; the triangles share the
        // diagonal from 0 to 2.
        data.positions = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
        data.normals.assign(4, -math::Forward);
        data.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        data.indices = {0, 1, 2, 0, 2, 3};
        if (!_mesh) _mesh = std::make_unique<Mesh>(GetObject().Name());
        _mesh->SetData(std::move(data));
    }
    const Object& o = GetObject();
    DrawItem item;
    // The item borrows raw pointers, so this component must outlive the frame's use of them.
    item.mesh = _mesh.get();
    item.material = _material.get();
    item.world = _billboard ? math::TRS(o.Position(), gather.eye.rotation, o.LossyScale()) : o.LocalToWorld();
    item.layer = o.Layer();
    item.castShadows = false;
    gather.frame.items.push_back(item);
}

}  // namespace engine
