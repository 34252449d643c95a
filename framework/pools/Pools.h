/*
 * Declares two pools with the same life cycle: CreatePool adds the holder to a world, Initialize
 * fills it ahead of need, ToPool and FromPool move entries in and out, and Clear destroys what
 * waits. Taking from an empty pool gives null and builds nothing, so the caller must handle that.
 * After the quit notice, returns are ignored.
 */
#pragma once
// Holders that keep deactivated objects (or components) for reuse. An entry is free when its own active flag is
// off; destroyed entries are swept at the next take.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace Vexmor {

class PoolGameObject : public engine::Component {
public:
    static PoolGameObject& CreatePool(engine::World& world, const std::string& poolName,
                                      engine::Object* parent = nullptr);

    void OnApplicationQuit() override { _isApplicationQuiting = true; }

    void ToPool(engine::Object& obj);
    engine::Object* FromPool();
    void Initialize(int count, const std::string& templatePath);
    void Clear();
    // May count destroyed entries, which stay listed until a take sweeps them.
    int PoolSize() const { return static_cast<int>(_pool.size()); }

private:
    std::vector<engine::Ref<engine::Object>> _pool;
    bool _isApplicationQuiting = false;
};

class PoolMonoBehaviour : public engine::Component {
public:
    static PoolMonoBehaviour& CreatePool(engine::World& world, const std::string& poolName,
                                         engine::Object* parent = nullptr);

    void OnApplicationQuit() override { _isApplicationQuiting = true; }

    void ToPool(engine::Component& component);
    engine::Object* FromPool();
    // Null when the pool is empty or the object taken has no T.
    template <class T>
    T* FromPool() {
        engine::Object* o = FromPool();
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    void Initialize(int count, const std::string& templatePath);
    void Clear();
    int PoolSize() const { return static_cast<int>(_pool.size()); }

private:
    std::vector<engine::Ref<engine::Component>> _pool;
    bool _isApplicationQuiting = false;
};

}  // namespace Vexmor

#include "engine/scene/World.h"

namespace Vexmor {
// Defined below the include of World.h because the body calls Instantiate on the world. Only
// objects that have a T enter the pool.
template <class T>
void PoolMonoBehaviour::Initialize(int count, const std::string& templatePath) {
    for (int i = 0; i < count; ++i)
        if (engine::Object* o = GetWorld().Instantiate(templatePath))
            if (T* c = o->GetComponent<T>()) ToPool(*c);
}
}  // namespace Vexmor
