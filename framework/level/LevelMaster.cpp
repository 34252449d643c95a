/*
 * Runs a level from Awake to IsEnd and keeps its behaviours and controllers in step. Start enters
 * Awake, whose routine walks through the set-up states with a frame between them; an accepted
 * change goes to the registered behaviours, then over the level's event bus, then to the master's
 * own hook. Behaviours find the master on their root object and register in their Awake, while
 * controllers join a second list from OnSetup. The pause flag is pushed to both lists and handed
 * to newcomers.
 */
#include "framework/level/LevelMaster.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"

namespace Vexmor {

void LevelMaster::Describe(engine::Fields<LevelMaster>& f) {
    f.Add("_levelField", &LevelMaster::_levelField);
    f.Add("_controllers", &LevelMaster::_controllers);
}

// Subscriber handles take weak_from_this, so the bus has to be owned by a shared_ptr.
LevelMaster::LevelMaster() : _eventManager(std::make_shared<EventManagerLocal<LevelEvent>>()) {}
LevelMaster::~LevelMaster() = default;

void LevelMaster::Awake() {
    _subscriber = std::make_unique<EventSubscriberMonoLocal<LevelEvent>>(*this, *_eventManager);
    CreateResult();
    Register();
    OnAwake();
}

void LevelMaster::Register() {
    if (!GameManager::Of(GetWorld()))
        if (auto* starter = GetWorld().FindFirst<ManagerStarter>()) starter->StartManager();
    if (GameManager* manager = GameManager::Of(GetWorld())) {
        manager->AddLevelMaster(*this);
        _registered = true;
    }
}

void LevelMaster::Start() {
    // A manager made while the scene was being built finishes its start-up after the scene's creation hooks.
    if (!_registered) Register();
    if (!_registered) engine::Log::Error("level master '{}' found no game manager", GetObject().Path());
    ChangeState(LevelState::Awake);
    OnStart();
}

void LevelMaster::OnDestroy() {
    if (_subscriber) _subscriber->Destroy();
    if (GameManager* manager = GameManager::Of(GetWorld())) manager->RemoveLevelMaster(*this);
    OnOnDestroy();
}

void LevelMaster::ChangeState(LevelState state) {
    // IsEnd is final: a start-up routine still running cannot move an ended level on.
    if (_currentState == LevelState::IsEnd || !IsCanChangeState(state)) return;
    _currentState = state;
    if (state == LevelState::Awake) StartRoutine(StartUp());
    if (state == LevelState::IsEnd) StartRoutine(EndCoroutine());
    // By index, re-reading the length: behaviours registered during the walk hear the change too.
    for (size_t i = 0; i < _behaviours.size(); ++i)
        if (LevelBehaviour* b = _behaviours[i].Get()) b->ChangeState(_currentState);
    if (_subscriber) _subscriber->Publish(LevelChangeStateEvent(this, state));
    OnChangeState(state);
}

engine::Routine LevelMaster::StartUp() {
    // This first wait lets the Awake change reach the behaviours before Setup follows. With Awake
    // entered in frame n, Setup comes at n + 1 and Started at n + 5.
    co_await engine::WaitFrame();
    ChangeState(LevelState::Setup);
    AddCustomControllers();
    CheckControllers();
    co_await engine::WaitFrame();
    ChangeState(LevelState::Initialize);
    co_await engine::WaitFrame();
    ChangeState(LevelState::LateInitialize);
    co_await engine::WaitFrame();
    ChangeState(LevelState::PreStart);
    co_await engine::WaitFrame();
    ChangeState(LevelState::Started);
    co_await engine::WaitFrame();
}

engine::Routine LevelMaster::EndCoroutine() { co_await engine::WaitRealSeconds(0); }

void LevelMaster::CheckControllers() {
    std::erase_if(_controllers, [](const engine::Ref<LevelController>& c) { return !c; });
}

void LevelMaster::CompleteLevel(std::shared_ptr<LevelResult> result) {
    if (_currentState == LevelState::IsEnd) return;
    // Stored before the state change, so those who hear IsEnd can read it; a null result becomes a
    // default one.
    _result = result ? std::move(result) : std::make_shared<LevelResult>();
    ChangeState(LevelState::IsEnd);
}

void LevelMaster::SetPause(bool pause) {
    _isPause = pause;
    for (size_t i = 0; i < _controllers.size(); ++i) {
        LevelController* c = _controllers[i].Get();
        if (!c) {
            // Erases entry i, then steps back so the one that slides into its place is visited:
            // removing 2 leaves i at 1, and ++i returns to 2. At 0 the unsigned index wraps round
            // and comes back to 0.
            _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        static_cast<LevelBehaviour*>(c)->SetPause(_isPause);
    }
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        LevelBehaviour* b = _behaviours[i].Get();
        if (!b) {
            _behaviours.erase(_behaviours.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        // A controller that is in both lists is told twice, so its pause handling must accept a
        // repeat.
        b->SetPause(_isPause);
    }
    OnSetPause();
}

void LevelMaster::AddLevelBehaviour(LevelBehaviour& behaviour) {
    // Compared by reference, so that a new behaviour in the memory of a destroyed one is still added.
    if (std::find(_behaviours.begin(), _behaviours.end(), &behaviour) != _behaviours.end()) return;
    _behaviours.emplace_back(behaviour);
    behaviour.Setup(*this);
    behaviour.SetPause(_isPause);
}

void LevelMaster::RemoveLevelBehaviour(LevelBehaviour& behaviour) {
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        if (_behaviours[i] == &behaviour) {
            _behaviours.erase(_behaviours.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool LevelMaster::AddController(LevelController& controller) {
    // Ahead of the duplicate check, so a controller already listed gets the current pause state as
    // well.
    static_cast<LevelBehaviour&>(controller).SetPause(_isPause);
    for (const auto& c : _controllers)
        if (c.Get() == &controller) return false;
    _controllers.emplace_back(controller);
    return true;
}

void LevelMaster::RemoveController(LevelController& controller) {
    std::erase_if(_controllers, [&](const engine::Ref<LevelController>& c) { return c.Get() == &controller; });
}

void LevelBehaviour::Awake() {
    LevelMaster* master = GetObject().Root().GetComponent<LevelMaster>();
    if (!master) {
        engine::Log::Error("master is not a root item!");
        return;
    }
    // Set before AddLevelBehaviour runs Setup on this behaviour, so the master can be reached from
    // there.
    _master = engine::Ref<LevelMaster>(master);
    master->AddLevelBehaviour(*this);
    OnAwake();
}

void LevelBehaviour::OnDestroy() {
    if (LevelMaster* m = _master.Get()) m->RemoveLevelBehaviour(*this);
    OnOnDestroy();
}

void LevelController::OnOnDestroy() {
    if (_subscriber) _subscriber->Destroy();
}

void LevelController::OnSetup() {
    if (LevelMaster* m = Master()) m->AddController(*this);
}

void LevelController::OnStart() {
    // Until this runs the controller has no handle to subscribe with. A repeat replaces the old
    // handle, whose destructor takes its handlers off the bus.
    if (LevelMaster* m = Master())
        _subscriber = std::make_unique<EventSubscriberMonoLocal<LevelEvent>>(*this, m->EventManager());
}

}  // namespace Vexmor
