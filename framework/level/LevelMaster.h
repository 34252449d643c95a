#pragma once
// The level root: steps its scene through a fixed sequence of states one per frame, tells every registered level
// behaviour of each change, distributes pause, keeps the level's result and owns the level bus.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

class LevelBehaviour;
class LevelController;

class LevelMaster : public engine::Component {
public:
    enum class LevelState { UnStarted = 0, Awake, Setup, Initialize, LateInitialize, PreStart, Started, IsEnd };

    class LevelResult {
    public:
        enum class ResultType { UnStarted = 0, Leave, Loose, Win, Draw };
        virtual ~LevelResult() = default;
        ResultType Type = ResultType::UnStarted;
    };

    static void Describe(engine::Fields<LevelMaster>& f);

    LevelMaster();
    ~LevelMaster() override;

    void Awake() final;
    void Start() final;
    void OnDestroy() final;

    LevelState CurrentState() const { return _currentState; }
    EventManagerLocal<LevelEvent>& EventManager() { return *_eventManager; }
    // A copy, so that a walk over it may add and destroy behaviours; one destroyed meanwhile reads as none.
    std::vector<engine::Ref<LevelBehaviour>> LevelBehaviourList() const { return _behaviours; }
    bool IsPause() const { return _isPause; }
    const LevelResult& Result() const { return *_result; }
    engine::Object* LevelField() const { return _levelField.Get(); }

    void CompleteLevel(std::shared_ptr<LevelResult> result);
    void SetPause(bool pause);
    void AddLevelBehaviour(LevelBehaviour& behaviour);
    void RemoveLevelBehaviour(LevelBehaviour& behaviour);
    bool AddController(LevelController& controller);
    void RemoveController(LevelController& controller);

    template <class T>
    T* GetController() const {
        for (const auto& c : _controllers)
            if (auto* t = dynamic_cast<T*>(c.Get())) return t;
        return nullptr;
    }
    // A new root object with a T; not under the level's root, so its own registration reports an error.
    template <class T>
    T& CreateController();

protected:
    void ChangeState(LevelState state);
    virtual engine::Routine EndCoroutine();
    virtual void AddCustomControllers() {}
    virtual void OnSetPause() {}
    virtual bool IsCanChangeState(LevelState /*state*/) { return true; }
    virtual void CreateResult() { _result = std::make_shared<LevelResult>(); }
    virtual void OnOnDestroy() {}
    virtual void OnAwake() {}
    virtual void OnChangeState(LevelState /*state*/) {}
    virtual void OnStart() {}

private:
    engine::Routine StartUp();
    void CheckControllers();
    void Register();
    bool _registered = false;

    engine::Ref<engine::Object> _levelField;
    std::vector<engine::Ref<LevelController>> _controllers;
    LevelState _currentState = LevelState::UnStarted;
    std::shared_ptr<EventManagerLocal<LevelEvent>> _eventManager;
    std::vector<engine::Ref<LevelBehaviour>> _behaviours;
    bool _isPause = false;
    std::shared_ptr<LevelResult> _result;
    std::unique_ptr<EventSubscriberMonoLocal<LevelEvent>> _subscriber;
};

// Published on the level bus at every accepted state change.
class LevelChangeStateEvent : public LevelEvent {
public:
    LevelChangeStateEvent(LevelMaster* master, LevelMaster::LevelState state) : LevelEvent(master), State(state) {}
    LevelMaster::LevelState State;
};

// Any level component: registers with the master on the root of its own hierarchy.
class LevelBehaviour : public engine::Component {
public:
    LevelMaster* Master() const { return _master.Get(); }
    template <class T>
    T* GetMaster() const {
        return dynamic_cast<T*>(_master.Get());
    }
    void Setup(LevelMaster& master) {
        _master = engine::Ref<LevelMaster>(master);
        OnSetup();
    }

    virtual void ChangeState(LevelMaster::LevelState state) { OnChangeState(state); }
    virtual void SetPause(bool /*isPause*/) {}

    void Awake() final;
    void Start() final { OnStart(); }
    void OnDestroy() final;

protected:
    virtual void OnChangeState(LevelMaster::LevelState /*state*/) {}
    virtual void OnOnDestroy() {}
    virtual void OnSetup() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}

private:
    engine::Ref<LevelMaster> _master;
};

// A behaviour that the master also lists as a controller.
class LevelController : public LevelBehaviour {
protected:
    void OnOnDestroy() override;
    void OnSetup() override;
    void OnStart() override;

    std::unique_ptr<EventSubscriberMonoLocal<LevelEvent>> _subscriber;
};

template <class T>
T& LevelMaster::CreateController() {
    engine::Object& o = GetWorld().CreateObject(detail::SimpleName<T>());
    T& c = o.AddComponent<T>();
    c.Setup(*this);
    return c;
}

}  // namespace Vexmor
