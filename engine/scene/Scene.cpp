/*
 * Looks up a scene's root objects by index or by name path, leaving deeper levels to Object::Find.
 */
#include "engine/scene/Scene.h"

#include <stdexcept>

#include "engine/scene/Object.h"

namespace engine {

Scene::Scene(World& world, std::string name, bool persistent)
    : _world(world), _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() = default;

Object& Scene::Root(int index) const {
    if (index < 0 || index >= RootCount()) throw std::out_of_range("no such root object");
    return *_roots[static_cast<size_t>(index)];
}

Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : _roots) {
        if (r->Name() != first || r->IsDestroying()) continue;
        // For "Level/Field/Items" the root "Level" is asked for "Field/Items"; if it has none,
        // later roots of the same name are tried.
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace engine
