/*
 * Keeps a surface's named properties in two lists, one of four-float values and one of shared
 * textures. Colours and floats are stored as vectors too, so every value write ends in SetVector
 * and every value read in Find. Each setter raises the version, even when the new value equals the
 * old.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {
// Works on const and non-const lists alike.
template <class List>
auto FindIn(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [name](const auto& entry) { return entry.first == name; });
}
// The name is copied when it is new, so the caller's text need not outlive the call, and each name
// stays once in its list.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    auto it = FindIn(list, name);
    if (it == list.end()) {
        list.emplace_back(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}
}  // namespace

Material::Material(Shading shading, std::string name) : _shading(shading), _name(std::move(name)) {}

void Material::SetShading(Shading shading) {
    _shading = shading;
    ++_version;
}

void Material::SetDoubleSided(bool value) {
    _doubleSided = value;
    ++_version;
}

// Liquid counts as opaque here, like Lit and Unlit.
bool Material::IsTransparent() const {
    return _shading == Shading::Glass || _shading == Shading::Additive || _shading == Shading::Decal ||
           _shading == Shading::Fade || _shading == Shading::Blended;
}

void Material::SetColor(std::string_view name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }

// The unused parts are 0: after SetFloat of 0.5, GetVector gives (0.5, 0, 0, 0) and GetColor an
// alpha of 0.
void Material::SetFloat(std::string_view name, float value) { SetVector(name, Vec4{value, 0, 0, 0}); }

void Material::SetVector(std::string_view name, Vec4 value) {
    Put(_values, name, value);
    ++_version;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    Put(_textures, name, std::move(texture));
    ++_version;
}

// The pointer leads into the list, so it holds only until a new name is added.
const Vec4* Material::Find(std::string_view name) const {
    auto it = FindIn(_values, name);
    return it == _values.end() ? nullptr : &it->second;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const Vec4* v = Find(name);
    return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const Vec4* v = Find(name);
    return v ? v->x : fallback;
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    const Vec4* v = Find(name);
    return v ? *v : fallback;
}

const Texture* Material::GetTexture(std::string_view name) const {
    auto it = FindIn(_textures, name);
    return it == _textures.end() ? nullptr : it->second.get();
}

// A texture set to null still counts as set, though GetTexture then gives null as for a missing
// name.
bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr || FindIn(_textures, name) != _textures.end();
}

}  // namespace engine
