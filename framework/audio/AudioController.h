#pragma once
// Sound by clip id: clips loaded once and cached, optional clip records with their own volume and range, and two
// volume groups (-1 sound effects, 0 music) whose changes are announced on the game bus.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/audio/AudioSource.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/GameManager.h"

namespace Vexmor {

struct AudioClipData {
    static void Describe(engine::Fields<AudioClipData>& f) {
        f.Add("_name", &AudioClipData::_name);
        f.Add("_clipId", &AudioClipData::_clipId);
        f.Add("_volume", &AudioClipData::_volume);
        f.Add("_range", &AudioClipData::_range);
    }
    // The record's own id, or its asset name when none is set.
    const std::string& ClipId() const { return _clipId.empty() ? _name : _clipId; }
    float Volume() const { return _volume; }
    float Range() const { return _range; }

    std::string _name;
    std::string _clipId;
    float _volume = 1;
    float _range = -1;
};

struct AudioData {
    static void Describe(engine::Fields<AudioData>& f) {
        f.Add("_clipsData", &AudioData::_clipsData);
        f.Add("_clipFolder", &AudioData::_clipFolder);
    }
    const std::string& ClipFolder() const { return _clipFolder; }
    // The first record of that id, exact.
    const AudioClipData* GetClipData(const std::string& id) const;

    std::vector<AudioClipData> _clipsData;
    std::string _clipFolder;
};

// A group's volume changed; receivers read the new volumes back from the controller.
class ChangeSoundSettingsEvent : public GameEvent {
public:
    std::map<int, float>* GroupOnChangeVolume = nullptr;
};

// A clip of the resource tree, by path without its ending; null when there is none.
std::shared_ptr<const engine::AudioClip> LoadClip(engine::World& world, const std::string& path);

class AudioController : public GameControllerMono {
public:
    class AudioControllerSettings {
    public:
        struct AudioVolume {
            static void Describe(engine::Fields<AudioVolume>& f) {
                f.Add("Volume", &AudioVolume::Volume);
                f.Add("Group", &AudioVolume::Group);
            }
            float Volume = 1;
            int Group = 0;
        };
        static void Describe(engine::Fields<AudioControllerSettings>& f);

        AudioVolume& GetVolumeByGroup(int group);
        void SetVolumeByGroup(int group, float volume);
        void SetVolumeMultiply(float v) { _volumeMultiply = v; }
        bool AddAudioListener() const { return _addAudioListener; }
        const AudioData* Data() const { return _loaded.get(); }
        bool PreLoad() const { return _preLoad; }
        float VolumeMultiply() const { return _volumeMultiply; }

        std::vector<AudioVolume> _volumeByGroup;
        // A data file of the resource tree holding the AudioData.
        std::string _data;
        bool _preLoad = false;
        float _volumeMultiply = 1;
        bool _addAudioListener = false;
        std::shared_ptr<const AudioData> _loaded;

    private:
        // By group: a record of the list (true) or one made at run time (false), by index.
        std::map<int, std::pair<bool, size_t>> _volumeMap;
        std::deque<AudioVolume> _created;
    };

    class AudioTrack {
    public:
        int Group = -1;
        std::string Id;
        engine::Ref<AudioSource> Source;
        float Multiply = 1;
        bool DoNotDestroy = false;
        const AudioClipData* Data = nullptr;
        AudioController* Controller = nullptr;

        bool IsDestroyed() const { return !Source || _isDestroyed; }
        bool IsPlaying() const { return Source && Source->IsPlaying(); }
        void PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, float volumeMultiply);
        void Play();
        void Stop();
        void Destroy();
        void DestroyInternal();
        void RefreshVolume(float groupVolume);

        float _from = 0, _to = -1;
        bool _isDestroyed = false, _destroyAfterPlay = false, _controlPlay = false;
        engine::RoutineHandle _playCoroutine;
    };

    static void Describe(engine::Fields<AudioController>& f) { f.Add("_settings", &AudioController::_settings); }

    AudioController& SetSettings(AudioControllerSettings s) {
        _settings = std::move(s);
        return *this;
    }
    AudioControllerSettings& Settings() { return _settings; }

    void PlayOneShot(const std::string& id, float multiply = 1);
    void PlayOneShot(const std::vector<std::string>& ids, float multiply = 1);
    void PlayOneShotDelay(const std::string& id, float delay = 0, float multiply = 1, bool unscaled = false);
    void PlayOneShotDelay(const std::vector<std::string>& ids, float delay = 0, float multiply = 1,
                          bool unscaled = false);
    void PlayOneShotInOnTime(const std::string& id, float multiply = 1, float start = -1, float end = -1);
    engine::Object* PlayOneShotInPlace3D(const std::string& id, engine::Vec3 pos, float multiplier = 1);
    engine::Object* PlayOneShot3D(const std::string& id, engine::Object& follow);
    engine::Object* PlayOneShot3D(const std::string& id, engine::Vec3 pos, float areaSize);
    void PlayOneShotExternalSource(AudioSource& s, const std::string& id, int group = -1, float multiply = 1);
    void PlayOneShotExternalSource(AudioSource& s, const AudioClipData* data, const std::string& id, int group = -1);

    std::shared_ptr<const engine::AudioClip> GetClip(const std::string& id);
    std::shared_ptr<const engine::AudioClip> GetClip(std::shared_ptr<const engine::AudioClip> clip);
    const AudioClipData* GetAudioData(const std::string& id) const;
    float GetVolumeByGroup(int group) { return _settings.GetVolumeByGroup(group).Volume; }
    void SetVolumeByGroup(int group, float volume);
    void SetVolumeMultiply(float a);

    AudioTrack* CreateTrack(const std::string& id, int group, bool loop = false, bool doNotDestroy = false);
    void PlayTrack(AudioTrack* a, bool rebuild = true);
    void StopTrack(AudioTrack* a);
    void RemoveTrack(AudioTrack* track);
    void AddAndPlayTrackSequence(std::vector<std::string> random, int group = 0, bool loop = true,
                                 std::string start = "", std::string final = "");
    // The engine's ears on this object, added once.
    void AddListener();
    void RemoveListener();
    void PlayCoroutine(engine::RoutineHandle) {}
    void UpdateSettings();
    void OnChangeAudioSettings(ChangeSoundSettingsEvent&) { UpdateSettings(); }
    // Drops the tracks whose source is gone; live tracks stay, so that they keep hearing volume changes.
    void OnSceneChange(const std::string& prevSceneName, const std::string& sceneName);

    const std::vector<std::unique_ptr<AudioTrack>>& Tracks() const { return _trackLists; }
    AudioTrack* CommonTrack() const { return _commonAudioTrack; }
    // Clip loads that reached the resource tree, for checking the cache.
    int ClipLoads() const { return _clipLoads; }

protected:
    void OnInstall() override;
    void OnOnDestroy() override;

private:
    engine::Routine PreLoadRoutine();
    engine::Routine DelayRoutine(std::string id, float delay, float multiply, bool unscaled);
    engine::Routine SequenceRoutine(std::vector<std::string> random, int group, bool loop, std::string start,
                                    std::string final);
    engine::Routine ControlledPlay(AudioTrack* track);
    engine::Object& Make3D(const std::string& id, engine::Vec3 pos,
                           const std::shared_ptr<const engine::AudioClip>& clip, float volume, float maxDistance);

    AudioControllerSettings _settings;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _catch;
    engine::RoutineHandle _sequenceCoroutine;
    std::vector<std::unique_ptr<AudioTrack>> _trackLists;
    std::unique_ptr<EventSubscriberLocal<GameEvent>> _eventSubscriberLocal;
    AudioTrack* _commonAudioTrack = nullptr;
    int _clipLoads = 0;
    friend class AudioTrack;
};

// Follows an object and ends its own sound object when the object is gone.
class AudioFallower : public engine::Component {
public:
    engine::Ref<engine::Object> Obj;
    void Update() override;
};

// An object's own source, kept at its volume group's level.
class AudioControllerSubscriber : public engine::Component {
public:
    static void Describe(engine::Fields<AudioControllerSubscriber>& f) {
        f.Add("_group", &AudioControllerSubscriber::_group);
        f.Add("_id", &AudioControllerSubscriber::_id);
    }
    void Awake() override;
    void Start() override { StartStep(); }
    void OnDestroy() override;
    void Init(const std::string& id, int group = -1);
    AudioSource* Source() const { return _audioSource.Get(); }
    void Recompute();

private:
    void StartStep();
    std::shared_ptr<const engine::AudioClip> _clip;
    int _group = -1;
    engine::Ref<AudioSource> _audioSource;
    AudioController* _audioController = nullptr;
    std::unique_ptr<EventSubscriberMonoLocal<GameEvent>> _eventSubscriberLocal;
    float _maxVolume = 1;
    bool _started = false;
    std::string _id;
};

// Plays a clip by id through the world's audio controller, as every button and panel does; nothing without one
// (tests, tools).
void PlayOneShot(engine::World& world, const std::string& id, float multiply = 1);

}  // namespace Vexmor
