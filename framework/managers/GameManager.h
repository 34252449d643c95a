#pragma once
// The one persistent application root: the ordered controllers, the level masters of the loaded scenes, the game
// bus and the resource root.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "framework/events/EventManagerLocal.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

class LevelMaster;
class GameManager;
namespace Examples {
class GameManagerWrapper;
}
class GameServiceBase;

class IController {
public:
    virtual ~IController() = default;
    virtual void Install() = 0;
    virtual void SetManager(GameManager* manager) = 0;
    virtual void Initialize() = 0;
    virtual void LateInitialize() = 0;
    virtual void Destroy() = 0;
};

// A controller that is a plain object, owned by the manager.
class GameController : public IController, public engine::Tracked {
public:
    class GameControllerSettings {
    public:
        virtual ~GameControllerSettings() = default;
    };

    void Install() final {
        _installed = true;
        OnInstall();
    }
    void SetManager(GameManager* manager) final { _manager = manager; }
    void Initialize() final { OnInitialize(); }
    void LateInitialize() final { OnLateInitialize(); }
    void Destroy() final {}
    GameManager* Manager() const { return _manager; }

    GameController& SetSettings(const GameControllerSettings&) { return *this; }
    GameController& SetSettings() { return *this; }

protected:
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}
    virtual void OnOnDestroy() {}
    virtual void OnInstall() {}

private:
    // The example manager runs the install hook itself and marks the controller by hand.
    friend class Examples::GameManagerWrapper;
    GameManager* _manager = nullptr;
    bool _installed = false;
};

// A controller that is a component: on the manager's template, or on a child object made for it.
class GameControllerMono : public engine::Component, public IController {
public:
    class GameControllerSettings {
    public:
        virtual ~GameControllerSettings() = default;
    };

    void Install() final { OnInstall(); }
    void SetManager(GameManager* manager) final { _manager = manager; }
    void Initialize() final { OnInitialize(); }
    void LateInitialize() final { OnLateInitialize(); }
    void Destroy() final;
    GameManager* Manager() const { return _manager; }

    GameControllerMono& SetSettings() { return *this; }

    void Awake() final { OnAwake(); }
    void OnDestroy() final { OnOnDestroy(); }

protected:
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}
    virtual void OnOnDestroy() {}
    virtual void OnAwake() {}
    virtual void OnInstall() {}

    friend class GameManager;
    friend class Examples::GameManagerWrapper;

private:
    GameManager* _manager = nullptr;
};

class GameManager : public SingletonMonoSimple<GameManager> {
public:
    static constexpr const char* ResourceRoot = "Game/";
    static void Describe(engine::Fields<GameManager>& f) {
        f.Add("_controllersToInstall", &GameManager::_controllersToInstall);
    }

    GameManager();
    ~GameManager() override;

    const std::string& ResourcesPath() const { return _resourcesPath; }
    EventManagerLocal<GameEvent>& GameEvents() { return *_gameEvents; }
    const std::vector<IController*>& GameControllers() const { return _gameControllers; }
    // Level masters gone since they registered read as none.
    const std::vector<engine::Ref<LevelMaster>>& LevelMasters() const { return _levelMasters; }
    std::vector<GameServiceBase*>& GameServices() { return _gameServices; }

    // Component controllers get an object of their own under the manager; plain ones are owned by the manager.
    template <class T>
    T& AddController() {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            engine::Object& o = GetWorld().CreateObject(detail::SimpleName<T>(), &GetObject());
            T& c = o.AddComponent<T>();
            return AddController(c);
        } else {
            auto owned = std::make_unique<T>();
            T& c = *owned;
            _owned.push_back(std::move(owned));
            c.SetManager(this);
            Append(&c, nullptr);
            return c;
        }
    }
    template <class T>
    requires std::is_base_of_v<GameControllerMono, T> T& AddController(T& c) {
        c.SetManager(this);
        Append(&c, &c);
        return c;
    }

    // The controller of the world's manager, or none without a manager: the one way to reach a controller
    // from outside the manager.
    template <class T>
    static T* FindController(engine::World& world) {
        GameManager* m = Of(world);
        return m ? m->GetController<T>() : nullptr;
    }

    // The first installed controller that is a T: a derived controller answers for its base.
    template <class T>
    T* GetController() const {
        for (size_t i = 0; i < _gameControllers.size(); ++i)
            if (Live(i))
                if (auto* t = dynamic_cast<T*>(_gameControllers[i])) return t;
        return nullptr;
    }

    // The first level master of the world's manager that is a T, or none.
    template <class T>
    static T* FindLevelMaster(engine::World& world) {
        GameManager* m = Of(world);
        return m ? m->GetFirstLevelMasterAs<T>() : nullptr;
    }

    void AddLevelMaster(LevelMaster& master);
    void RemoveLevelMaster(LevelMaster& master);
    template <class T>
    T* GetFirstLevelMasterAs() const {
        for (const engine::Ref<LevelMaster>& m : _levelMasters)
            if (auto* t = dynamic_cast<T*>(m.Get())) return t;
        return nullptr;
    }

protected:
    void OnAwaken() final;
    virtual void InstallControllers() {}
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}
    virtual void OnInitializeFinish() {}

private:
    void Append(IController* c, engine::Component* component);
    // A component controller whose object was destroyed is skipped.
    bool Live(size_t i) const { return !_components[i] || engine::Tracked::Resolve(_components[i]); }
    template <class F>
    void Pass(const char* what, F&& step);

    std::string _resourcesPath = ResourceRoot;
    std::vector<engine::Ref<GameControllerMono>> _controllersToInstall;
    std::vector<engine::Ref<LevelMaster>> _levelMasters;
    std::vector<IController*> _gameControllers;
    std::vector<engine::Handle> _components;  // per controller: its component's handle, or none for a plain one
    std::vector<std::unique_ptr<GameController>> _owned;
    std::vector<GameServiceBase*> _gameServices;
    std::shared_ptr<EventManagerLocal<GameEvent>> _gameEvents;
};

// A scene component that makes the manager when a scene starts without one. A level master that finds no manager
// at its creation runs the scene's starter first.
class ManagerStarter : public engine::Component {
public:
    virtual void StartManager() = 0;
};

// A component that names the manager; nothing sets it.
class GameObjectMono : public engine::Component {
public:
    GameManager* GameManage() const { return _gameManage; }

private:
    GameManager* _gameManage = nullptr;
};

}  // namespace Vexmor
