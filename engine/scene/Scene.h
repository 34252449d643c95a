#pragma once
// Scene: the root objects of one loaded scene. The world also keeps one scene for objects that
// survive scene changes.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class World;

class Scene {
public:
    Scene(World& world, std::string name, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool Persistent() const { return _persistent; }
    World& GetWorld() const { return _world; }

    int RootCount() const { return static_cast<int>(_roots.size()); }
    Object& Root(int index) const;
    // A root by name, or a path from a root ("Level/Field/Items"); null when none.
    Object* Find(std::string_view path) const;

private:
    friend class Object;
    friend class World;
    friend class Lifecycle;
    World& _world;
    std::string _name;
    bool _persistent;
    std::vector<std::unique_ptr<Object>> _roots;
};

}  // namespace engine
