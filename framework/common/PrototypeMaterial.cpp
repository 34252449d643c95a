#include "framework/common/PrototypeMaterial.h"

#include <memory>

#include "engine/render/scene/MaterialRecord.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/World.h"

namespace Vexmor {

void PrototypeMaterial::Describe(engine::Fields<PrototypeMaterial>& f) {
    f.Add("_color", &PrototypeMaterial::_color);
    f.Add("_xTilling", &PrototypeMaterial::_xTilling);
    f.Add("_yTilling", &PrototypeMaterial::_yTilling);
}

void PrototypeMaterial::Awake() { GetWorld().Destroy(*this); }

bool PrototypeMaterial::Create() {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    auto record = GetWorld().Resources().LoadRecord<engine::MaterialRecord>(MaterialPath);
    if (!renderer || !record) return false;
    auto material = std::make_shared<engine::Material>(record->Make(MaterialPath));
    material->SetColor(engine::Material::ColorName, _color);
    renderer->SetSharedMaterial(std::move(material));
    return true;
}

}  // namespace Vexmor
