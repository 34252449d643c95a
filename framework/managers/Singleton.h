#pragma once
// One-of-a-kind components. Each concrete type has its own instance; a second copy removes its own object at
// creation. "Missing" means absent or destroyed.

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/scene/World.h"

namespace Vexmor {

namespace detail {
// The registered name of a component type: the name of its object and of its singleton template.
template <class T>
std::string SimpleName() {
    const std::string& n = engine::TypeName<T>();
    return n == "?" ? std::string("Singleton") : n;
}
}  // namespace detail

// Found in the loaded scenes, never created.
template <class T>
class SingletonMonoSimple : public engine::Component {
public:
    // The cached instance, or none.
    static T* Instance() { return _instance.Get(); }
    // The cached instance, else the first active one in the world's scenes.
    static T* Instance(engine::World& world) {
        if (!_instance) _instance = engine::Ref<T>(world.FindFirst<T>());
        return _instance.Get();
    }
    static bool IsExist() { return _instance.Get() != nullptr; }

    void Awake() final {
        if (T* existing = _instance.Get(); existing && existing != this) {
            GetWorld().DestroyImmediate(GetObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
        OnAwaken();
    }
    void Start() final { OnStart(); }

protected:
    virtual void OnAwaken() { GetObject().SetParent(nullptr); }
    virtual void OnStart() {}

private:
    static inline engine::Ref<T> _instance;
};

// Found, else built from its template under "Game/Prefabs/Singleton/", else made empty; survives scene loads.
template <class T>
class SingletonMono : public engine::Component {
public:
    static constexpr const char* Path = "Game/Prefabs/Singleton/";

    static T* Instance() { return Quitting() ? nullptr : _instance.Get(); }
    static T* Instance(engine::World& world) {
        if (Quitting()) return nullptr;
        if (_instance) return _instance.Get();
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
        if (!_instance) _instance = engine::Ref<T>(found);
        return _instance.Get();
    }
    static bool IsExist() { return _instance.Get() != nullptr; }
    // Shutdown has begun: later reads give none and create nothing.
    static bool IsApplicationQuiting() { return Quitting(); }
    // Only for tests that start a new run in the same process.
    static void ResetQuitting() { _quitRun = 0; }

    void Touch() {}

    void Awake() final {
        if (T* existing = _instance.Get(); existing && existing != this) {
            GetWorld().DestroyImmediate(GetObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
        GetObject().SetParent(nullptr);
        GetWorld().DontDestroyOnLoad(GetObject());
        OnAwaken();
    }
    void Start() final { OnStart(); }
    void OnApplicationQuit() override { _quitRun = GetWorld().RunId(); }

protected:
    virtual void OnStart() {}
    virtual void OnAwaken() {}

private:
    static inline engine::Ref<T> _instance;
    // The run that began quitting: quitting holds for that run only, not for a later one in the process.
    static inline uint64_t _quitRun = 0;
    static bool Quitting() { return _quitRun != 0 && _quitRun == engine::World::LatestRunId(); }
};

class SingletonSettings {
public:
    virtual ~SingletonSettings() = default;
    virtual bool IsAutoLoaded() const { return _autoLoaded; }
    virtual void SetAutoLoaded(bool v) { _autoLoaded = v; }
    virtual bool IsAutoCreated() const { return _autoCreated; }
    virtual void SetAutoCreated(bool v) { _autoCreated = v; }
    virtual bool IsDontDestroyOnLoad() const { return _dontDestroy; }
    virtual void SetDontDestroyOnLoad(bool v) { _dontDestroy = v; }
    // Templates of this variant live beside the other singletons.
    virtual std::string AutoLoadedPath() const { return "Game/Prefabs/Singleton/"; }

    template <class T>
    static std::unique_ptr<T> Create() {
        return std::make_unique<T>();
    }

private:
    bool _autoLoaded = false, _autoCreated = false, _dontDestroy = false;
};

class SingletonSettingsA : public SingletonSettings {};

// Loading, creation and persistence are switched by a settings object.
template <class T, class TS>
class Singleton : public engine::Component {
public:
    static T* Instance(engine::World& world) {
        if (Quitting() || (_destroyedRun != 0 && _destroyedRun == engine::World::LatestRunId())) return nullptr;
        if (_instance) return _instance.Get();
        if (T* found = world.FindFirst<T>()) return found;
        TS& settings = Settings();
        T* made = nullptr;
        if (settings.IsAutoLoaded()) {
            std::string path = settings.AutoLoadedPath() + detail::SimpleName<T>();
            if (world.Resources().Exists(path))
                if (engine::Object* o = world.Instantiate(path)) made = o->GetComponent<T>();
        }
        if (!made && settings.IsAutoCreated())
            made = &world.CreateObject(detail::SimpleName<T>()).template AddComponent<T>();
        return made ? _instance.Get() : nullptr;
    }
    static bool IsExist() { return _instance.Get() != nullptr; }
    // Made on first need, so that a read before any instance sees the defaults.
    static TS& Settings() {
        if (!_settings) _settings = std::make_unique<TS>();
        return *_settings;
    }
    template <class B>
    static void CreateInstance(engine::World& world) {
        if (!_instance) world.CreateObject(detail::SimpleName<B>()).template AddComponent<B>();
    }
    void Touch() {}

    void Awake() final {
        if (T* existing = _instance.Get(); existing && existing != this) {
            GetWorld().DestroyImmediate(GetObject());
            return;
        }
        _instance = engine::Ref<T>(static_cast<T*>(this));
        if (Settings().IsDontDestroyOnLoad()) {
            GetObject().SetParent(nullptr);
            GetWorld().DontDestroyOnLoad(GetObject());
        }
        OnAwaken();
    }
    void Start() final { OnStart(); }
    void OnDestroy() final {
        if (_instance.Get() == this || !_instance) {
            _destroyedRun = GetWorld().RunId();
            OnOnDestroyed();
        }
    }
    void OnApplicationQuit() final {
        _quitRun = GetWorld().RunId();
        OnOnApplicationQuit();
    }

protected:
    virtual void OnAwaken() { GetObject().SetParent(nullptr); }
    virtual void OnStart() {}
    virtual void OnOnApplicationQuit() {}
    virtual void OnOnDestroyed() {}

private:
    static inline engine::Ref<T> _instance;
    // The run that began quitting: quitting holds for that run only, not for a later one in the process.
    static inline uint64_t _quitRun = 0;
    static bool Quitting() { return _quitRun != 0 && _quitRun == engine::World::LatestRunId(); }
    // The run whose instance was destroyed: no new one is made in that run.
    static inline uint64_t _destroyedRun = 0;
    static inline std::unique_ptr<TS> _settings;
};

}  // namespace Vexmor
