#include "framework/managers/GameManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"

namespace Vexmor {

namespace {
std::string TextOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown failure";
    }
}
}  // namespace

void GameControllerMono::Destroy() { GetWorld().Destroy(GetObject()); }

GameManager::GameManager() : _gameEvents(std::make_shared<EventManagerLocal<GameEvent>>()) {}
GameManager::~GameManager() = default;

void GameManager::Append(IController* c, engine::Component* component) {
    _gameControllers.push_back(c);
    _components.push_back(component ? component->GetHandle() : engine::Handle{});
}

template <class F>
void GameManager::Pass(const char* what, F&& step) {
    // A controller added during a pass would invalidate the walk: that is a caller error, reported as such.
    const size_t count = _gameControllers.size();
    for (size_t i = 0; i < count; ++i) {
        if (_gameControllers.size() != count) throw std::logic_error(std::string("controllers changed during ") + what);
        if (!Live(i)) continue;
        try {
            step(*_gameControllers[i]);
        } catch (...) {
            engine::Log::Info("{}", TextOf(std::current_exception()));
        }
    }
}

void GameManager::OnAwaken() {
    GetObject().SetParent(nullptr);
    GetWorld().DontDestroyOnLoad(GetObject());
    _gameControllers.clear();
    _components.clear();
    _gameServices.clear();
    _gameEvents = std::make_shared<EventManagerLocal<GameEvent>>();

    for (const auto& entry : _controllersToInstall) {
        GameControllerMono* c = entry.Get();
        if (!c) continue;
        try {
            AddController(*c);
            c->OnInstall();
        } catch (...) {
            engine::Log::Info("{}", TextOf(std::current_exception()));
        }
    }
    _controllersToInstall.clear();

    InstallControllers();
    Pass("initialize", [](IController& c) { c.Initialize(); });
    OnInitialize();
    Pass("late initialize", [](IController& c) { c.LateInitialize(); });
    OnLateInitialize();
    OnInitializeFinish();
}

void GameManager::AddLevelMaster(LevelMaster& master) {
    // Masters gone without removing themselves are dropped here rather than kept as dead entries.
    std::erase_if(_levelMasters, [](const engine::Ref<LevelMaster>& m) { return !m; });
    if (std::find(_levelMasters.begin(), _levelMasters.end(), &master) == _levelMasters.end())
        _levelMasters.emplace_back(master);
}

void GameManager::RemoveLevelMaster(LevelMaster& master) {
    std::erase_if(_levelMasters, [&](const engine::Ref<LevelMaster>& m) { return !m || m.Get() == &master; });
}

}  // namespace Vexmor
