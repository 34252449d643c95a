#pragma once
// The map's level root: its catalogue record, the spawned-object root, Edit and Play with the AI switch, slow
// motion, pause, leaving and restarting, and the restore of the map's saved objects two frames after start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"

class Map;
#include "game/firstperson/LevelItemPlayer.h"

// The root under which objects made at run time live.
class LevelField : public engine::Component {
public:
    static void Describe(engine::Fields<LevelField>& f);
    void Awake() override;
    engine::Object& Items() const;

private:
    engine::Ref<Vexmor::LevelMaster> _master;
    engine::Ref<engine::Object> _items;
};

// A marker that follows whichever camera is active: the car camera while its object is on, else the walker's.
class Player : public engine::Component {
public:
    static void Describe(engine::Fields<Player>& f);
    void Update() override;

private:
    engine::Ref<engine::Object> _playerPosition;
    engine::Ref<engine::Object> _carCamera;
    engine::Ref<engine::Object> _unitCamera;
};

class LevelMasterWrapper : public Vexmor::LevelMaster {
public:
    using GameModeE = ::GameModeE;
    static void Describe(engine::Fields<LevelMasterWrapper>& f);

    engine::Event<GameModeE> OnChangeModeEvent;
    engine::Event<GameModeE> OnLateChangeModeEvent;
    bool IsAiEnable = false;
    bool IsTimeSlow = false;
    GameModeE GameMode = GameModeE::Edit;
    int ViewType = 0;
    bool IsSlowMo = false;

    // The spawned-object root: the field's items, else the master's own field, else the level root.
    engine::Object* Field() const;
    const Map* CurrentMap() const { return _currentMap.get(); }
    LevelItemPlayer* PlayerController() const { return _player.Get(); }
    uint64_t LevelPlayTime() const;

    void StartMode(GameModeE mode);
    void EnableAi(bool aiEnable);
    void ActivateAllCharacters(bool a);
    void SetTimeSlow(bool off);
    void SetFirstPersonView() { ViewType = 1; }
    void SetPlayer(LevelItemPlayer* p) { _player = engine::Ref<LevelItemPlayer>(p); }
    void SetMapData(std::shared_ptr<const Map> map);
    void Exit();
    void Restart();
    void StartPlay() { StartMode(GameModeE::Play); }
    void AnalyticsFtueFirstMapLoadedEventSent(const std::string& scene);
    // A developer's check of the weighted drop: 100 draws of three weights into the log.
    static std::vector<int> DebugDrops(engine::Random& random);
    void Update() override;
    void StartEdit() { StartMode(GameModeE::Edit); }

protected:
    void OnSetPause() override;
    void OnAwake() override;
    void OnStart() override;

private:
    engine::Routine RestoreRoutine();
    engine::Ref<::LevelField> _field;
    std::shared_ptr<const Map> _currentMap;
    engine::Ref<LevelItemPlayer> _player;
    uint64_t _levelStartTime = 0;
};
