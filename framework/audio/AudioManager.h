/*
 * Declares a singleton that owns its sources' bookkeeping, its clip cache and its tracks. Callers
 * either fire sounds by id and forget them, or hold an AudioTrack pointer and steer it through the
 * track methods. Those pointers are borrowed: the manager keeps the tracks and frees them in
 * RemoveTrack or at a scene change. Clip records and LoadClip come from the AudioController
 * header.
 */
#pragma once
// The older self-contained sound service: music on one source with a fade between pieces, sound effects on another,
// clips from "Game/Audio/", the sound volume in the player preferences.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

class AudioManager : public SingletonMono<AudioManager> {
public:
    // A sound with a source of its own. The Ref does not keep the source alive, so a track counts
    // as destroyed as soon as its source is gone.
    struct AudioTrack {
        std::string Id;
        engine::Ref<AudioSource> Source;
        bool IsDestroyed() const { return !Source; }
        bool IsPlaying() const { return Source && Source->IsPlaying(); }
    };
    static void Describe(engine::Fields<AudioManager>& f) {
        // The field called "_audioData" fills the path; the record itself is loaded from that path
        // in OnAwaken.
        f.Add("_audioData", &AudioManager::_audioDataPath);
        f.Add("Folder", &AudioManager::Folder);
    }

    // Put between "Game/Audio/" and the id exactly as it stands, so a value set directly or
    // through the described field needs its own closing slash.
    std::string Folder;

    bool IsMusicPlaying() const;
    float SoundVolume() const { return _soundVolume; }
    float MusicVolume() const { return _musicVolume; }

    void SetSound(float a);
    // Adds the slash itself: "Menu" becomes "Menu/", while an empty name stays empty and leads
    // straight to "Game/Audio/".
    void SetFolder(const std::string& s) { Folder = s.empty() ? "" : s + "/"; }
    const AudioClipData* GetAudioData(const std::string& id) const;
    void OnChangeAudio();
    std::shared_ptr<const engine::AudioClip> GetClip(const std::string& id);
    std::shared_ptr<const engine::AudioClip> GetClip(std::shared_ptr<const engine::AudioClip> clip);
    void StopMusic();
    void PlayMusic(const std::string& id);
    void PlayMusicSequence(std::vector<std::string> random, std::string last);
    void PlayOneShot3D(const std::string& id, engine::Vec3 pos);
    void PlayOneShot3D(const std::string& id, engine::Vec3 pos, float areaSize);
    void PlayOneShot(const std::string& id);
    void PlayOneShot(const std::vector<std::string>& ids);
    void PlayOneShotDelay(const std::string& id, float delay = 0);
    void PlayOneShotDelayUnscaled(const std::string& id, float delay = 0);
    AudioTrack* PlayTrack(const std::shared_ptr<const engine::AudioClip>& c);
    AudioTrack* LoadTrack(const std::string& id, bool loop = false);
    void StopTrack(AudioTrack* track);
    void RemoveTrack(AudioTrack* track);
    // Restarts or resumes an existing track, unlike the overload above, which creates a new one
    // from a clip.
    void PlayTrack(AudioTrack* track, bool rebind = false, bool loop = false);
    void SetMusicVolumeMultiplier(float f);
    void AddListener() { _listener = true; }
    void RemoveListener() { _listener = false; }
    // Drops the tracks whose source is gone; live tracks stay.
    void OnSceneChange(const std::string& prevSceneName, const std::string& sceneName);

    AudioSource* MusicSource() const { return _musicSource.Get(); }
    AudioSource* SoundSource() const { return _soundSource.Get(); }
    int ClipLoads() const { return _clipLoads; }

protected:
    void OnAwaken() override;

private:
    void CheckSettings();
    AudioTrack* AddTrack(const std::string& id, const std::shared_ptr<const engine::AudioClip>& clip, bool loop);
    engine::Routine SequenceRoutine(std::vector<std::string> random, std::string last);
    engine::Routine DelayRoutine(std::shared_ptr<const engine::AudioClip> clip, float delay, bool unscaled);

    std::string _audioDataPath;
    std::shared_ptr<const AudioData> _audioData;
    engine::Ref<AudioSource> _musicSource, _soundSource;
    // Clips by id, or by name for those handed in directly. A null entry marks an id whose load
    // found nothing.
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _catch;
    void StopFade();
    // The running music fade, if there is one. StopFade must end it before other code sets the
    // music volume.
    engine::Ref<engine::Tween> _musicTweener;
    // PlayMusic stops whatever this handle names, so the sequence empties it around its own
    // PlayMusic calls.
    engine::RoutineHandle _sequenceCoroutine;
    float _musicVolume = 1, _soundVolume = 1, _musicMultiplierVolume = 1, _soundMultiplierVolume = 1;
    std::vector<std::unique_ptr<AudioTrack>> _trackLists;
    bool _listener = false;
    int _clipLoads = 0;
};

}  // namespace Vexmor
