#pragma once
// Templates: object descriptions in data that inherit ("base") and nest other templates.
//
//   { "base": "Game/Prefabs/Level/Items/Crate",
//     "components": { "Fuse": { "_seconds": 5, "_spark": "@Spark" } },
//     "children": [ { "name": "Spark", "base": "Effects/Spark", "position": [0, 0.6, 0] } ] }
//
// What a derived template writes merges into its base: a component's fields and the objects nested in them key by
// key, a child with the name of a base's child into that child; a component set to null goes. Any other value,
// lists included, replaces the base's whole; a child without a match is added after the base's.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class World;
class Scene;
class Object;

class TemplateLibrary {
public:
    explicit TemplateLibrary(World& world) : _world(world) {}
    ~TemplateLibrary();

    // A template with its bases and nested templates merged in, cached. Throws ContentError.
    const Json& Resolve(std::string_view path);
    // Merges the bases and nested templates of one description read from file.
    Json ResolveDescription(const Json& description, const std::string& file);
    // Builds the tree of a resolved description without running hooks. Throws ContentError and leaves nothing.
    Object& Build(const Json& resolved, const std::string& file, Scene& scene, Object* parent);

private:
    Json Merge(const Json& base, const Json& over, const std::string& file, const std::string& place);
    Json ResolveAt(const Json& description, const std::string& file, const std::string& place);
    Object& BuildObject(const Json& d, const std::string& file, const std::string& place, Scene& scene, Object* parent,
                        class LoadContext& context);

    World& _world;
    std::vector<std::string> _stack;  // templates being resolved, to catch a template that contains itself
    std::map<std::string, std::unique_ptr<Json>, std::less<>> _cache;
};

}  // namespace engine
