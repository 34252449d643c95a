#pragma once
// The game's own manager, its profile and settings controllers, the data controller and the play-time counter.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/managers/DataBaseController.h"
#include "framework/managers/DeveloperManager.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/ProfileController.h"
#include "game/level/data/GameData.h"
#include "game/level/profile/ProfileControllerWrapper.h"

class DataBaseControllerWrapper : public Vexmor::DataBaseController {
public:
    ::GameData* GetGameData() const { return _gameData.get(); }

protected:
    void OnInstall() override;

private:
    std::shared_ptr<::GameData> _gameData;
};

class GameSettingsControllerWrapper : public Vexmor::GameController {
public:
    // Each stores the flag at once and applies it.
    void SetAudioVolume(bool on);
    void SetMusicVolume(bool on);
    void ShowFps(bool on);

protected:
    void OnLateInitialize() override;

private:
    ProfileControllerWrapper* _profile = nullptr;
};

// Play time in whole seconds across launches, on real time.
class GameTimeCounter : public engine::Component {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override {
        if (paused) SaveTime();
    }
    void OnApplicationQuit() override { SaveTime(); }
    uint64_t Playtime() const;

private:
    void SaveTime();
    double _sessionStartTime = 0;
    uint64_t _totalGameTime = 0;
    ProfileControllerWrapper* _profile = nullptr;
};

class GameManagerWrapper : public Vexmor::GameManager {
public:
    static void Describe(engine::Fields<GameManagerWrapper>& f) { f.Add("Dev", &GameManagerWrapper::Dev); }

    // The developer overlay that the manager's template carries, switched off unless the editor runs the game.
    engine::Ref<Vexmor::DeveloperManager> Dev;

    uint64_t Playtime();
    // Switches the overlay's object on or off; it starts hidden either way.
    void EnableDeveloperMode(bool a);

protected:
    void InstallControllers() override;
    void OnInitializeFinish() override;

private:
    GameTimeCounter& MakeCounter();
    engine::Ref<GameTimeCounter> _gameTimeCounter;
};

// Makes the manager from its template when the scene starts without one, then removes itself.
class CheckGameManager : public Vexmor::ManagerStarter {
public:
    static void Describe(engine::Fields<CheckGameManager>& f) {
        f.Add("_gameManager", &CheckGameManager::_gameManager);
    }
    void Awake() override { StartManager(); }
    void StartManager() override;

    std::string _gameManager = "Game/Prefabs/GameManager";

private:
    bool _done = false;
};
