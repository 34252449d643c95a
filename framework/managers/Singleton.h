#pragma once
// One-of-a-kind components, one of each concrete type in each world; a second copy in the same world removes its
// own object at creation. "Missing" means absent or destroyed. The instances live in the world, so two worlds in
// one process never see each other's.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace Vexmor {

namespace detail {
// The registered name of a component type: the name of its object and of its singleton template.
template <class T>
std::string SimpleName() {
    const std::string& n = engine::TypeName<T>();
    return n == "?" ? std::string("Singleton") : n;
}

// One address per type, for keys that compare without touching the type's name.
template <class T>
struct TypeKey {
    static constexpr char id = 0;
};
}  // namespace detail

// The world's one-of-a-kind components, by type.
class Singletons final : public engine::System {
public:
    // The world's store, made on first need.
    static Singletons& Of(engine::World& world) { return world.GetOrAddSystem<Singletons>(); }

    template <class T>
    T* Get() const {
        const void* key = &detail::TypeKey<T>::id;
        for (const auto& [k, ref] : _instances)
            if (k == key) return static_cast<T*>(ref.Get());
        return nullptr;
    }
    template <class T>
    void Set(T& instance) {
        const void* key = &detail::TypeKey<T>::id;
        for (auto& [k, ref] : _instances)
            if (k == key) {
                ref = engine::Ref<engine::Component>(&instance);
                return;
            }
        _instances.emplace_back(key, engine::Ref<engine::Component>(&instance));
    }

private:
    std::vector<std::pair<const void*, engine::Ref<engine::Component>>> _instances;
};

// Found in the loaded scenes, never created.
template <class T>
class SingletonMonoSimple : public engine::Component {
public:
    // The world's instance, or none.
    static T* Of(engine::World& world) { return Singletons::Of(world).Get<T>(); }

    void Awake() final {
        Singletons& store = Singletons::Of(GetWorld());
        if (T* existing = store.Get<T>(); existing && existing != this) {
            GetWorld().DestroyImmediate(GetObject());
            return;
        }
        store.Set<T>(static_cast<T&>(*this));
        OnAwaken();
    }
    void Start() final { OnStart(); }

protected:
    virtual void OnAwaken() { GetObject().SetParent(nullptr); }
    virtual void OnStart() {}
};

// Found, else built from its template under "Game/Prefabs/Singleton/", else made empty; survives scene loads.
// Once the world has begun quitting, it gives none and creates nothing.
template <class T>
class SingletonMono : public engine::Component {
public:
    static constexpr const char* Path = "Game/Prefabs/Singleton/";

    static T* Of(engine::World& world) {
        if (world.Quitting()) return nullptr;
        Singletons& store = Singletons::Of(world);
        if (T* existing = store.Get<T>()) return existing;
        T* found = world.FindFirst<T>();
        if (!found) {
            std::string path = std::string(Path) + detail::SimpleName<T>();
            if (world.Resources().Exists(path))
                if (engine::Object* o = world.Instantiate(path)) found = o->GetComponent<T>();
        }
        if (!found) {
            engine::Object& o = world.CreateObject(detail::SimpleName<T>());
            found = &o.template AddComponent<T>();
        }
        if (!store.Get<T>()) store.Set<T>(*found);
        return store.Get<T>();
    }

    void Awake() final {
        Singletons& store = Singletons::Of(GetWorld());
        if (T* existing = store.Get<T>(); existing && existing != this) {
            GetWorld().DestroyImmediate(GetObject());
            return;
        }
        store.Set<T>(static_cast<T&>(*this));
        GetObject().SetParent(nullptr);
        GetWorld().DontDestroyOnLoad(GetObject());
        OnAwaken();
    }
    void Start() final { OnStart(); }

protected:
    virtual void OnStart() {}
    virtual void OnAwaken() {}
};

}  // namespace Vexmor
