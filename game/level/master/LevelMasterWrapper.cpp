/*
 * Carries a map from start to exit and switches it between editing and playing. At start it
 * settles the map record, the player and the start time, then leaves the saved objects to a
 * routine. StartMode is the centre: it stores the mode first, then tells the characters' AI, the
 * entities and finally the event listeners. Time scale is changed in two places, slow motion and
 * pause, and both go through the TimeController when there is one. Two small components supply the
 * root for spawned objects and the marker that follows the active camera.
 */
#include "game/level/master/LevelMasterWrapper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"
#include "framework/time/TimeController.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/data/GameData.h"
#include "game/level/entities/LevelEntity.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ads/InterstitialTimer.h"

namespace {
constexpr float SlowMotionScale = 0.1f;
constexpr const char* MapRecords = "Game/Data/Maps/Sandbox/";
constexpr const char* LobbyScene = "Lobby";
}  // namespace

void LevelField::Describe(engine::Fields<LevelField>& f) {
    f.Add("_master", &LevelField::_master).Add("_items", &LevelField::_items);
}

void LevelField::Awake() {
    if (Vexmor::LevelMaster* m = _master.Get())
        if (engine::Object* root = m->LevelField()) GetObject().SetParent(root, true);
}

// Falls back to the component's own object, so callers can take a reference without a null test.
engine::Object& LevelField::Items() const { return _items ? *_items : GetObject(); }

void Player::Describe(engine::Fields<Player>& f) {
    f.Add("_playerPosition", &Player::_playerPosition)
        .Add("_carCamera", &Player::_carCamera)
        .Add("_unitCamera", &Player::_unitCamera);
}

// The car camera counts while its own object is switched on; otherwise the unit camera is used.
// With neither camera the marker stays where it was.
void Player::Update() {
    engine::Object* marker = _playerPosition.Get();
    engine::Object* car = _carCamera.Get();
    engine::Object* from = car && car->ActiveSelf() ? car : _unitCamera.Get();
    if (marker && from) marker->SetPosition(from->Position());
}

void LevelMasterWrapper::Describe(engine::Fields<LevelMasterWrapper>& f) {
    f.Action("StartPlay", &LevelMasterWrapper::StartPlay)
        .Action("StartEdit", &LevelMasterWrapper::StartEdit)
        .Action("Exit", &LevelMasterWrapper::Exit)
        .Action("Restart", &LevelMasterWrapper::Restart)
        .Action("SetTimeSlow", &LevelMasterWrapper::SetTimeSlow);
}

engine::Object* LevelMasterWrapper::Field() const {
    // The leading :: names the component type; inside this class the plain name finds the base's
    // method LevelField() instead.
    if (::LevelField* f = _field.Get()) return &f->Items();
    // Without a field, spawned objects still belong to the level.
    if (engine::Object* field = LevelMaster::LevelField()) return field;
    return &GetObject();
}

uint64_t LevelMasterWrapper::LevelPlayTime() const {
    auto now = static_cast<uint64_t>(std::floor(GetWorld().Time().Time()));
    // The values are unsigned, so the test keeps a start later than now from wrapping to a huge
    // number. Both ends are floored: a start at 10.9 and a call at 12.1 give 12 - 10 = 2 seconds.
    return now > _levelStartTime ? now - _levelStartTime : 0;
}

void LevelMasterWrapper::OnAwake() {
    LevelMaster::OnAwake();
    // Finds just a field that already sits under the master's root at this moment. Otherwise
    // _field stays empty and Field() falls through to the next root.
    if (engine::Object* root = LevelMaster::LevelField())
        _field = engine::Ref<::LevelField>(root->GetComponentInChildren<::LevelField>());
}

void LevelMasterWrapper::OnStart() {
    LevelMaster::OnStart();
    // A record given through SetMapData before start wins. Otherwise one is looked up under the
    // scene's name, and a scene without a record simply leaves the map empty.
    if (!_currentMap) {
        std::string path = MapRecords + GetWorld().ActiveScene().Name();
        if (GetWorld().Resources().Exists(path)) {
            if (auto map = GetWorld().Resources().LoadRecord<Map>(path)) {
                // The id is written to a copy, so the record that the resources handed out stays
                // unchanged.
                auto named = std::make_shared<Map>(*map);
                named->_id = GetWorld().ActiveScene().Name();
                SetMapData(named);
            }
        }
    }
    // The first behaviour on the player's object; the player also names itself at its own start.
    for (const engine::Ref<Vexmor::LevelBehaviour>& b : LevelBehaviourList())
        if (b && b->GetComponent<LevelItemPlayer>()) {
            _player = engine::RefCast<LevelItemPlayer>(b);
            break;
        }
    StartRoutine(InterstitialTimer::Run(*this, InterstitialTimer::Place::Map));
    // Whole seconds, floored in the same way as in LevelPlayTime, which subtracts this value.
    _levelStartTime = static_cast<uint64_t>(std::floor(GetWorld().Time().Time()));
    AnalyticsFtueFirstMapLoadedEventSent(GetWorld().ActiveScene().Name());
    StartRoutine(RestoreRoutine());
}

void LevelMasterWrapper::AnalyticsFtueFirstMapLoadedEventSent(const std::string& scene) {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->ReportFtue("AnalyticsFtueFirstMapLoadedEventSent", "FirstMapLoaded", "AdditionalInfo", scene);
}

std::vector<int> LevelMasterWrapper::DebugDrops(engine::Random& random) {
    const std::vector<Vexmor::MathHelper::PercentDrop<int>> drops{{0.85f, 0}, {0.85f, 1}, {0.05f, 2}};
    std::vector<int> draws;
    draws.reserve(100);
    for (int i = 0; i < 100; ++i) draws.push_back(Vexmor::MathHelper::GetDrop(drops, random));
    return draws;
}

void LevelMasterWrapper::Update() {
    if (!GetWorld().Input().GetKeyUp("U")) return;
    for (int draw : DebugDrops(GetWorld().Random())) engine::Log::Info("drop {}", draw);
}

engine::Routine LevelMasterWrapper::RestoreRoutine() {
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    // Looked up after the waits, so no pointer to the manager or the saver is held while the
    // routine is suspended.
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(GetWorld());
    if (auto* saver = manager ? manager->GetController<MapObjectsSaver>() : nullptr) saver->Restore();
}

void LevelMasterWrapper::SetMapData(std::shared_ptr<const Map> map) {
    // Null is accepted and clears the current map; the log line is then skipped.
    _currentMap = std::move(map);
    if (_currentMap) engine::Log::Info("map {}: {}", _currentMap->Id(), _currentMap->Name());
}

void LevelMasterWrapper::StartMode(GameModeE mode) {
    // Stored before anyone is told: listeners such as LevelPerformanceController::SetSettings read
    // GameMode from the master and must find the new mode there.
    GameMode = mode;
    bool play = mode == GameModeE::Play;
    // The characters are walked only when the switch really changes. IsAiEnable starts false, so a
    // first StartMode(Edit) leaves them alone, while a first StartMode(Play) turns their AI on.
    if (play != IsAiEnable) {
        IsAiEnable = play;
        ActivateAllCharacters(play);
    }
    if (play) {
        ViewType = 1;
        // Play lifts a pause; entering Edit leaves the pause state as it is.
        SetPause(false);
    } else {
        ViewType = 0;
    }
    for (const engine::Ref<Vexmor::LevelBehaviour>& b : LevelBehaviourList()) {
        auto* entity = dynamic_cast<LevelEntity*>(b.Get());
        // Entities on their way out are passed over; the behaviour list can still contain them.
        if (entity && !entity->GetObject().IsDestroying()) entity->SetGameMode(mode);
    }
    engine::Log::Debug("{} mode", play ? "Play" : "Edit");
    // The late event is raised after the first has returned, for listeners that depend on what the
    // first one's listeners did.
    OnChangeModeEvent(mode);
    OnLateChangeModeEvent(mode);
}

void LevelMasterWrapper::EnableAi(bool aiEnable) {
    if (aiEnable == IsAiEnable) return;
    IsAiEnable = aiEnable;
    ActivateAllCharacters(aiEnable);
}

// Reaches just the characters whose IsActivate is set and leaves the IsAiEnable flag to its
// callers. Calling it directly would therefore let the flag and the characters drift apart.
void LevelMasterWrapper::ActivateAllCharacters(bool a) {
    for (const engine::Ref<Vexmor::LevelBehaviour>& b : LevelBehaviourList()) {
        auto* character = dynamic_cast<LevelItemCharacter*>(b.Get());
        if (!character || !character->IsActivate) continue;
        if (auto* ai = dynamic_cast<CharacterAi*>(character->AiHost())) ai->SetEnable(a);
    }
}

// The argument is the reverse of the name: true means normal speed. SetTimeSlow(false) sets both
// flags and scales time to 0.1, so ten real seconds advance the game by one.
void LevelMasterWrapper::SetTimeSlow(bool off) {
    IsSlowMo = !off;
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(GetWorld());
    if (auto* time = manager ? manager->GetController<Vexmor::TimeController>() : nullptr)
        time->SetTimeScale(off ? 1.0f : SlowMotionScale);
    IsTimeSlow = !off;
}

void LevelMasterWrapper::OnSetPause() {
    // The world's clock is set directly, so pausing works without a TimeController. Where there is
    // one, it is told afterwards and has the last word on the scale.
    GetWorld().Time().SetTimeScale(IsPause() ? 0.0f : 1.0f);
    Vexmor::GameManager* manager = Vexmor::GameManager::Of(GetWorld());
    if (auto* time = manager ? manager->GetController<Vexmor::TimeController>() : nullptr) time->SetPause(IsPause());
}

void LevelMasterWrapper::Exit() {
    // The pause comes off before anything else. The result and the analytics follow while the map
    // is still the active scene, because its name is read for the report; the lobby load has to
    // stay last.
    SetPause(false);
    auto result = std::make_shared<LevelResult>();
    result->Type = LevelResult::ResultType::Leave;
    CompleteLevel(result);
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->StopGameOnMap(GetWorld().ActiveScene().Name());
    GetWorld().LoadScene(LobbyScene);
}

// Reloads the active scene by name without completing the level, so no result is produced.
void LevelMasterWrapper::Restart() { GetWorld().LoadScene(GetWorld().ActiveScene().Name()); }
