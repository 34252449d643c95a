/*
 * Builds a Material from a data record: the Describe functions bind the record's names to its
 * members, and Make sets the material's values from them, leaving some optional ones unset while
 * they hold their defaults.
 */
#include "engine/render/scene/MaterialRecord.h"

namespace engine {

void MaterialProperty::Describe(Fields<MaterialProperty>& fields) {
    fields.Add("name", &MaterialProperty::name);
    fields.Add("value", &MaterialProperty::value);
}

void MaterialRecord::Describe(Fields<MaterialRecord>& fields) {
    fields.Add("shading", &MaterialRecord::shading);
    fields.Add("color", &MaterialRecord::color);
    fields.Add("emission", &MaterialRecord::emission);
    fields.Add("texture", &MaterialRecord::texture);
    fields.Add("textureScale", &MaterialRecord::textureScale);
    fields.Add("doubleSided", &MaterialRecord::doubleSided);
    fields.Add("fillLevel", &MaterialRecord::fillLevel);
    fields.Add("wobble", &MaterialRecord::wobble);
    fields.Add("surfaceColor", &MaterialRecord::surfaceColor);
    fields.Add("properties", &MaterialRecord::properties);
}

Material MaterialRecord::Make(std::string name) const {
    Material m(shading, std::move(name));
    m.SetDoubleSided(doubleSided);
    m.SetColor(Material::ColorName, color);
    if (textureScale != Vec2{1}) m.SetVector(Material::TextureScaleName, Vec4{textureScale, 0, 0});
    // One positive component is enough; the default of four zeros sets no emission.
    if (emission.a > 0 || emission.r > 0 || emission.g > 0 || emission.b > 0)
        m.SetColor(Material::EmissionName, emission);
    if (shading == Shading::Liquid) {
        m.SetFloat(Material::FillLevelName, fillLevel);
        m.SetVector(Material::WobbleName, Vec4{wobble, 0, 0});
        // Alpha 0, the default, means no surface colour is passed on, whatever its red, green and
        // blue.
        if (surfaceColor.a > 0) m.SetColor(Material::SurfaceColorName, surfaceColor);
    }
    // Set last and always as four numbers, even when a property uses only x.
    for (const MaterialProperty& p : properties) m.SetVector(p.name, p.value);
    return m;
}

}  // namespace engine
