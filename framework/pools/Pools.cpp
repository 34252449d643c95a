/*
 * Moves objects between the scene and a pool: ToPool parents them under the holder, lists them
 * once and switches them off, and FromPool hands one back switched on. Both pool classes share
 * Take and differ in what they list, an object or one of its components. A taken entry leaves the
 * list, so Clear destroys just what is waiting in the pool.
 */
#include "framework/pools/Pools.h"

#include <algorithm>

namespace Vexmor {

namespace {
// Sweeps destroyed entries, then hands out the first inactive one, oldest returned first.
template <class R, class ObjectOf>
engine::Object* Take(std::vector<R>& pool, ObjectOf objectOf) {
    // The empty test must come first, since objectOf needs a live target.
    std::erase_if(pool, [&](const R& r) { return !r || objectOf(*r.Get()).IsDestroying(); });
    for (size_t i = 0; i < pool.size(); ++i) {
        engine::Object& o = objectOf(*pool[i].Get());
        // Something else switched this one on while it was pooled, so it counts as in use and
        // stays listed.
        if (o.ActiveSelf()) continue;
        o.SetActive(true);
        // Erasing drops the handle, not the object, which keeps the holder as its parent.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        return &o;
    }
    return nullptr;
}
}  // namespace

PoolGameObject& PoolGameObject::CreatePool(engine::World& world, const std::string& poolName, engine::Object* parent) {
    engine::Object& holder = world.CreateObject(poolName + "_pool", parent);
    return holder.AddComponent<PoolGameObject>();
}

void PoolGameObject::ToPool(engine::Object& obj) {
    if (_isApplicationQuiting) return;
    obj.SetParent(&GetObject());
    // With two entries for one object, one would remain after a take, and the object could be
    // handed out again once its user switched it off.
    if (std::none_of(_pool.begin(), _pool.end(), [&](const auto& r) { return r.Get() == &obj; }))
        _pool.emplace_back(obj);
    obj.SetActive(false);
}

engine::Object* PoolGameObject::FromPool() {
    return Take(_pool, [](engine::Object& o) -> engine::Object& { return o; });
}

// A template that cannot be instantiated is skipped, so the pool may end up with fewer than count
// objects.
void PoolGameObject::Initialize(int count, const std::string& templatePath) {
    for (int i = 0; i < count; ++i)
        if (engine::Object* o = GetWorld().Instantiate(templatePath)) ToPool(*o);
}

void PoolGameObject::Clear() {
    for (auto& r : _pool)
        if (engine::Object* o = r.Get()) GetWorld().Destroy(*o);
    _pool.clear();
}

PoolMonoBehaviour& PoolMonoBehaviour::CreatePool(engine::World& world, const std::string& poolName,
                                                 engine::Object* parent) {
    engine::Object& holder = world.CreateObject(poolName + "_pool", parent);
    return holder.AddComponent<PoolMonoBehaviour>();
}

void PoolMonoBehaviour::ToPool(engine::Component& component) {
    if (_isApplicationQuiting) return;
    component.GetObject().SetParent(&GetObject());
    if (std::none_of(_pool.begin(), _pool.end(), [&](const auto& r) { return r.Get() == &component; }))
        _pool.emplace_back(component);
    component.GetObject().SetActive(false);
}

engine::Object* PoolMonoBehaviour::FromPool() {
    return Take(_pool, [](engine::Component& c) -> engine::Object& { return c.GetObject(); });
}

void PoolMonoBehaviour::Clear() {
    for (auto& r : _pool)
        if (engine::Component* c = r.Get()) GetWorld().Destroy(c->GetObject());
    _pool.clear();
}

}  // namespace Vexmor
