/*
 * Installs the game's controllers in a fixed order, applies the stored sound and music flags to
 * the sound groups, and counts play time. GameManagerWrapper adds the controllers and makes the
 * GameTimeCounter when initialization finishes, or sooner if Playtime is asked for. The counter
 * adds the running session to a total kept in the profile under TotalGameTime, which it writes
 * back on pause and on quit.
 */
#include "game/managers/GameControllers.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/time/TimeController.h"
#include "game/level/saving/MapObjectsSaver.h"
#include "game/meta/AnalyticsCollector.h"
#include "game/meta/ServiceSettings.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/analytics/AnalyticsManager.h"

using Key = ProfileControllerWrapper::ProfilerControllerVariableType;

void DataBaseControllerWrapper::OnInstall() {
    DataBaseController::OnInstall();
    _gameData = Get<GameData>("GameData");
    // The catalogue's lists come from the resource folders, whether or not an asset names the catalogue.
    if (!_gameData) _gameData = std::make_shared<GameData>();
    // Initialize runs on a loaded catalogue as well as on a fresh one. Without a manager the
    // static resource root stands in for the manager's own path.
    _gameData->Initialize(GetWorld(), Manager() ? Manager()->ResourcesPath() : Vexmor::GameManager::ResourceRoot);
}

// Replays the stored flags onto the sound groups. A profile with no entry yields 1, so sound and
// music start switched on. _profile is kept even when the audio controller is missing, so the
// setters can still store.
void GameSettingsControllerWrapper::OnLateInitialize() {
    _profile = Manager()->GetController<ProfileControllerWrapper>();
    auto* audio = Manager()->GetController<Vexmor::AudioController>();
    if (!_profile || !audio) return;
    audio->SetVolumeByGroup(-1, static_cast<float>(_profile->Get(Key::AudioVolume, 1)));
    audio->SetVolumeByGroup(0, static_cast<float>(_profile->Get(Key::MusicVolume, 1)));
}

void GameSettingsControllerWrapper::SetAudioVolume(bool on) {
    try {
        if (!_profile) throw std::logic_error("the sound setting was changed before the profile was found");
        // Stored before the audio controller is looked up, so the choice is kept even when it
        // cannot be applied now. Both failures thrown here end in the log, while SetMusicVolume
        // lets its exception reach the caller.
        _profile->Set(Key::AudioVolume, on ? 1 : 0);
        auto* audio = Manager()->GetController<Vexmor::AudioController>();
        if (!audio) throw std::logic_error("the sound setting found no audio controller");
        audio->SetVolumeByGroup(-1, on ? 1.0f : 0.0f);
    } catch (const std::exception& e) {
        engine::Log::Info("{}", e.what());
    }
}

void GameSettingsControllerWrapper::SetMusicVolume(bool on) {
    if (!_profile) throw std::logic_error("the settings were changed before the profile was found");
    _profile->Set(Key::MusicVolume, on ? 1 : 0);
    if (auto* audio = Manager()->GetController<Vexmor::AudioController>()) audio->SetVolumeByGroup(0, on ? 1.0f : 0.0f);
}

void GameSettingsControllerWrapper::ShowFps(bool on) {
    if (_profile) _profile->Set(Key::ShowFps, on);
}

void GameTimeCounter::Awake() {
    GetObject().SetParent(nullptr);
    GetWorld().DontDestroyOnLoad(GetObject());
    // Loaded at creation rather than at the first frame, so that a read made before then includes the stored total.
    _profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    if (_profile) _totalGameTime = _profile->Get(Key::TotalGameTime, uint64_t{0});
    _sessionStartTime = GetWorld().Time().RealtimeSinceStartup();
}

uint64_t GameTimeCounter::Playtime() const {
    // The cast drops the fraction: 100 stored seconds and a session of 65.6 read as 165.
    return _totalGameTime + static_cast<uint64_t>(GetWorld().Time().RealtimeSinceStartup() - _sessionStartTime);
}

void GameTimeCounter::SaveTime() {
    if (!_profile) return;
    double now = GetWorld().Time().RealtimeSinceStartup();
    _totalGameTime += static_cast<uint64_t>(now - _sessionStartTime);
    // The session restarts at the moment of saving; otherwise the next pause or quit would add the
    // same seconds again. With a total of 100, a start at 10 and now at 75, the total becomes 165
    // and the start 75.
    _sessionStartTime = now;
    _profile->Set(Key::TotalGameTime, _totalGameTime);
}

void GameManagerWrapper::InstallControllers() {
    Vexmor::TimeController::TimeControllerSettings time;
    time.SendEventTick = true;
    AddController<Vexmor::TimeController>().SetSettings(time).Install();
    AddController<ProfileControllerWrapper>()
        .SetSettings(Vexmor::ProfileController::ProfileControllerSettings{})
        .Install();
    AddController<GameSettingsControllerWrapper>().SetSettings().Install();
    auto& ads = AddController<AdsControllerMediation>();
    auto& analytics = AddController<AnalyticsManager>();
    // Done between adding and installing, so that both controllers have their settings when
    // Install runs.
    ServiceSettings::Load(GetWorld()).Apply(ads, analytics);
    ads.Install();
    analytics.Install();
    AddController<AnalyticsCollector>().SetSettings().Install();
    AddController<MapObjectsSaver>().SetSettings().Install();
    if (GetWorld().Platform().IsEditor()) EnableDeveloperMode(true);
}

void GameManagerWrapper::OnInitializeFinish() {
    GameManager::OnInitializeFinish();
    _gameTimeCounter = engine::Ref<GameTimeCounter>(MakeCounter());
}

GameTimeCounter& GameManagerWrapper::MakeCounter() {
    engine::Object& o = GetWorld().CreateObject("GameTimeCounter");
    auto& counter = o.AddComponent<GameTimeCounter>();
    // The counter's Awake detaches its object, so the manager becomes the parent only after the
    // component is added.
    o.SetParent(&GetObject());
    return counter;
}

uint64_t GameManagerWrapper::Playtime() {
    if (!_gameTimeCounter) _gameTimeCounter = engine::Ref<GameTimeCounter>(MakeCounter());
    return _gameTimeCounter->Playtime();
}

void GameManagerWrapper::EnableDeveloperMode(bool a) {
    Vexmor::DeveloperManager* dev = Dev.Get();
    if (!dev) {
        engine::Log::Error("the game manager carries no developer overlay");
        return;
    }
    dev->GetObject().SetActive(a);
    dev->Show(Vexmor::DeveloperManager::ShowType::Hided);
}

void CheckGameManager::StartManager() {
    // Awake calls this too; the flag keeps a second call from repeating the work.
    if (_done) return;
    _done = true;
    if (!Vexmor::GameManager::Of(GetWorld())) GetWorld().Instantiate(_gameManager);
    GetWorld().Destroy(GetObject());
}
