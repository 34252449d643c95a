/*
 * Builds a tinted, tiled copy of a shared material and hands it to the mesh renderer on the same
 * object. Create makes that copy, and ApplyToSharedMaterial later changes the tiling in place.
 */
#include "framework/common/PrototypeMaterial.h"

#include <memory>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/World.h"

namespace Vexmor {

void PrototypeMaterial::Describe(engine::Fields<PrototypeMaterial>& f) {
    f.Add("_color", &PrototypeMaterial::_color);
    f.Add("_xTilling", &PrototypeMaterial::_xTilling);
    f.Add("_yTilling", &PrototypeMaterial::_yTilling);
}

// Destroys this component alone; the object and its renderer stay.
void PrototypeMaterial::Awake() { GetWorld().Destroy(*this); }

bool PrototypeMaterial::Create() {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    std::shared_ptr<engine::Material> loaded =
        render ? render->Content(GetWorld()).SharedMaterial(MaterialPath) : nullptr;
    // Both are checked before anything is changed, so a false result leaves the renderer as it
    // was.
    if (!renderer || !loaded) return false;
    // Colour and tiling go into a copy because the loaded material is shared with its other users.
    auto material = std::make_shared<engine::Material>(*loaded);
    material->SetColor(engine::Material::ColorName, _color);
    material->SetVector(engine::Material::TextureScaleName, engine::Vec4{_xTilling, _yTilling, 0, 0});
    // Setting the shared material drops the renderer's own copy.
    renderer->SetSharedMaterial(std::move(material));
    return true;
}

void PrototypeMaterial::ApplyToSharedMaterial() {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // No copy is made here, so other renderers drawing with the same material change too. The
    // colour is left alone.
    if (std::shared_ptr<engine::Material> material = renderer->SharedMaterial())
        material->SetVector(engine::Material::TextureScaleName, engine::Vec4{_xTilling, _yTilling, 0, 0});
}

}  // namespace Vexmor
