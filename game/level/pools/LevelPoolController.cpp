/*
 * Keeps one pool per key and serves objects from it. A request first tries the pool and
 * instantiates the template only when the pool yields nothing; a fresh object is then named after
 * the key. That name closes the loop, because ToPool without a custom name files an object under
 * its own name. Timed returns wait in a routine and then go through ToPool again with no delay.
 */
#include "game/level/pools/LevelPoolController.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

// "props/boxes/Crate" gives "Crate", and a path without a slash is returned whole. Templates in
// different folders that share a last part therefore share a pool.
std::string LevelPoolController::TemplateName(const std::string& templatePath) {
    size_t slash = templatePath.find_last_of('/');
    return slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
}

engine::Object* LevelPoolController::Container() { return Master() ? Master()->LevelField() : nullptr; }

void LevelPoolController::ToPool(engine::Object& object, float timer, const std::string* customName) {
    std::string key = customName ? *customName : object.Name();
    auto it = _pools.find(key);
    // The second test catches an entry whose pool object is gone; insert_or_assign then replaces
    // the dead reference under the same key.
    if (it == _pools.end() || !it->second)
        it = _pools
                 .insert_or_assign(key, engine::Ref<Vexmor::PoolGameObject>(
                                            Vexmor::PoolGameObject::CreatePool(GetWorld(), key, Container())))
                 .first;
    if (timer != 0) {
        StartRoutine(ReturnLater(engine::Ref<engine::Object>(object), timer));
        return;
    }
    it->second->ToPool(object);
}

engine::Routine LevelPoolController::ReturnLater(engine::Ref<engine::Object> object, float timer) {
    co_await engine::WaitSeconds(timer);
    // An object its user destroyed in the meantime is simply gone.
    if (engine::Object* o = object.Get(); o && !o->IsDestroying()) ToPool(*o, 0, nullptr);
}

engine::Object* LevelPoolController::FromPoolPrefab(const std::string& templatePath, float time) {
    return FromPoolPrefab(templatePath, TemplateName(templatePath), time);
}

engine::Object* LevelPoolController::FromPoolPrefab(const std::string& templatePath, const std::string& customName,
                                                    float time) {
    engine::Object* o = nullptr;
    if (auto it = _pools.find(customName); it != _pools.end() && it->second) o = it->second->FromPool();
    if (!o) {
        o = GetWorld().Instantiate(templatePath, Container());
        if (!o) return nullptr;
        // Renaming is what lets a later ToPool find this key again.
        o->SetName(customName);
    }
    if (time != 0) StartRoutine(ReturnLater(engine::Ref<engine::Object>(*o), time));
    return o;
}

engine::Object* LevelPoolController::FromPlaced(const std::string& templatePath, engine::Vec3 position,
                                                engine::Quat rotation, engine::Vec3 localScale) {
    std::string key = TemplateName(templatePath);
    if (auto it = _pools.find(key); it != _pools.end() && it->second)
        if (engine::Object* o = it->second->FromPool()) {
            o->SetPositionAndRotation(position, rotation);
            return o;
        }
    engine::Object* o = GetWorld().Instantiate(templatePath, position, rotation, Container());
    if (!o) return nullptr;
    o->SetName(key);
    o->SetLocalScale(localScale);
    return o;
}
