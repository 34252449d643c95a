#pragma once
// Recycles the map's short-lived objects by key, normally the name of their template: a pooled one or a fresh
// instance on request, given back at once or after a delay. Everything lives under the level's field.

#include <map>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "framework/pools/Pools.h"

class LevelPoolController : public Vexmor::LevelController {
public:
    // The name a template's instances are pooled under: the last part of its path.
    static std::string TemplateName(const std::string& templatePath);

    void ToPool(engine::Object& object, float timer = 0, const std::string* customName = nullptr);
    engine::Object* FromPoolPrefab(const std::string& templatePath, float time = 0);
    engine::Object* FromPoolPrefab(const std::string& templatePath, const std::string& customName, float time);
    template <class T>
    T* FromPoolPrefab(const std::string& templatePath) {
        engine::Object* o = FromPoolPrefab(templatePath, 0);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* FromPoolPrefab(const std::string& templatePath, engine::Vec3 position, engine::Quat rotation,
                      engine::Vec3 localScale) {
        engine::Object* o = FromPlaced(templatePath, position, rotation, localScale);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool HasPool(const std::string& key) const { return _pools.count(key) != 0; }

private:
    engine::Object* FromPlaced(const std::string& templatePath, engine::Vec3 position, engine::Quat rotation,
                               engine::Vec3 localScale);
    engine::Object* Container();
    engine::Routine ReturnLater(engine::Ref<engine::Object> object, float timer);
    std::map<std::string, engine::Ref<Vexmor::PoolGameObject>> _pools;
};
