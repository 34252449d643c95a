/*
 * Plays music and effects from clips that are loaded by id through GetClip and then kept. Music
 * goes to one looping source, flat effects to a second shared source, positioned sounds to
 * short-lived objects, and tracks to sources of their own. CheckSettings brings the stored sound
 * volume to the effects source, and OnChangeAudio carries it on to the tracks. Music requests
 * share one fade handle and one sequence handle, which is how a new request ends the work of an
 * earlier one.
 */
#include "framework/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/common/Utils.h"
#include "framework/storage/PlayerPreferences.h"

namespace Vexmor {

namespace {
using Pref = PlayerPreferencesHelper::PlayerPreferencesType;
engine::Preferences* Prefs(engine::World& w) { return &w.Preferences(); }
}  // namespace

// Both sources must exist before CheckSettings at the end, which writes the starting volumes into
// them. Without a data path no records are loaded, and GetAudioData then answers null for every
// id.
void AudioManager::OnAwaken() {
    _musicSource = engine::Ref<AudioSource>(GetObject().AddComponent<AudioSource>());
    _soundSource = engine::Ref<AudioSource>(GetObject().AddComponent<AudioSource>());
    _trackLists.clear();
    _catch.clear();
    _musicSource->SetLoop(true);
    if (!_audioDataPath.empty()) _audioData = GetWorld().Resources().LoadRecord<AudioData>(_audioDataPath);
    _musicVolume = 1;
    CheckSettings();
}

void AudioManager::StopFade() {
    if (engine::Tween* fade = _musicTweener.Get()) fade->Kill();
    _musicTweener = {};
}

// Reads the sound volume back from the preferences, with 1 as the default. The fade is stopped
// before the music volume is written, since a running fade would overwrite that value at its next
// step.
void AudioManager::CheckSettings() {
    engine::Preferences* prefs = Prefs(GetWorld());
    _soundVolume = prefs ? PlayerPreferencesHelper::LoadDefault(*prefs, Pref::SoundVolume, 1.0f) : 1.0f;
    StopFade();
    if (_musicSource) _musicSource->SetVolume(_musicVolume);
    if (_soundSource) _soundSource->SetVolume(_soundVolume);
}

bool AudioManager::IsMusicPlaying() const {
    AudioSource* s = _musicSource.Get();
    return s && s->Clip() && s->IsPlaying();
}

// The value is saved first because CheckSettings takes the volume from the preferences, not from
// an argument. Live tracks get the new level in OnChangeAudio.
void AudioManager::SetSound(float a) {
    if (engine::Preferences* prefs = Prefs(GetWorld())) PlayerPreferencesHelper::Save(*prefs, Pref::SoundVolume, a);
    CheckSettings();
}

void AudioManager::OnChangeAudio() {
    CheckSettings();
    for (auto& t : _trackLists)
        if (t->Source) t->Source->SetVolume(_soundVolume);
}

const AudioClipData* AudioManager::GetAudioData(const std::string& id) const {
    return _audioData ? _audioData->GetClipData(id) : nullptr;
}

// With Folder "Menu/" and id "click" the path is "Game/Audio/Menu/click". The cache key is the id
// alone, so an id already asked for keeps its clip when Folder changes.
std::shared_ptr<const engine::AudioClip> AudioManager::GetClip(const std::string& id) {
    if (id.empty()) return nullptr;
    if (auto it = _catch.find(id); it != _catch.end()) return it->second;
    ++_clipLoads;
    auto clip = LoadClip(GetWorld(), "Game/Audio/" + Folder + id);
    // A failed load is stored as null too, so a missing id reaches the resource tree only once.
    _catch[id] = clip;
    return clip;
}

// Enters a ready clip in the cache under its name. An existing entry of that name stays, but the
// caller still gets back the clip it passed in.
std::shared_ptr<const engine::AudioClip> AudioManager::GetClip(std::shared_ptr<const engine::AudioClip> clip) {
    if (!clip) return nullptr;
    if (!_catch.count(clip->Name())) _catch[clip->Name()] = clip;
    return clip;
}

void AudioManager::StopMusic() {
    if (_musicSource) _musicSource->Stop();
}

// Fades the current piece to silence and swaps the clip when the fade completes. A piece that is
// already playing is left alone, though the running sequence has been stopped by then.
void AudioManager::PlayMusic(const std::string& id) {
    StopRoutine(_sequenceCoroutine);
    auto clip = GetClip(id);
    AudioSource* music = _musicSource.Get();
    if (!music) return;
    if (clip && music->Clip() == clip && music->IsPlaying()) return;
    StopFade();
    float from = music->Volume();
    // The fade outlives this call, so it holds a Ref and tests it at each use in case the source
    // is gone by then.
    engine::Ref<AudioSource> source = _musicSource;
    auto& fade = engine::tween::To<float>(
        *music, [source] { return source ? source->Volume() : 0.0f; },
        [source](const float& v) {
            if (source) source->SetVolume(v);
        },
        0.0f, from * 0.5f);
    // The duration was half the starting volume: 0.5 from volume 1, 0.25 from 0.5, so the fall is
    // equally steep from any level.
    fade.OnComplete([this, source, clip] {
        if (!source) return;
        source->SetClip(clip);
        // The new piece comes in at the music volume, not at the silence the fade left.
        source->SetVolume(_musicVolume);
        // An id without a clip still fades the old piece out, then leaves the source with no clip
        // and does not start it.
        if (clip) source->Play();
    });
    _musicTweener = engine::Ref<engine::Tween>(fade);
}

void AudioManager::PlayMusicSequence(std::vector<std::string> random, std::string last) {
    StopRoutine(_sequenceCoroutine);
    _sequenceCoroutine = StartRoutine(SequenceRoutine(std::move(random), std::move(last)));
}

// Plays the ids in shuffled order with the last one at the end, then starts over with a new
// shuffle.
engine::Routine AudioManager::SequenceRoutine(std::vector<std::string> random, std::string last) {
    // This wait gives up a frame in each round. Without it, a list in which no id has a clip would
    // restart itself endlessly without yielding.
    co_await engine::WaitFrame();
    std::vector<std::string> list, rest = random;
    // Draws without putting back, so each entry comes up once per round: from a, b, c a draw of 1
    // takes b and leaves a, c.
    while (!rest.empty()) {
        size_t k = static_cast<size_t>(GetWorld().Random().Range(0, static_cast<int>(rest.size())));
        list.push_back(rest[k]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    }
    list.push_back(last);
    for (const std::string& id : list) {
        auto clip = GetClip(id);
        if (!clip) continue;
        // PlayMusic stops the running sequence: keep this one's handle across the call.
        engine::RoutineHandle self = _sequenceCoroutine;
        _sequenceCoroutine = {};
        PlayMusic(clip->Name());
        _sequenceCoroutine = self;
        co_await engine::WaitSeconds(clip->Length());
    }
    PlayMusicSequence(random, last);
}

// Places the sound on an object of its own, which is destroyed after the clip's length.
void AudioManager::PlayOneShot3D(const std::string& id, engine::Vec3 pos) {
    auto clip = GetClip(id);
    if (!clip) return;
    const AudioClipData* record = GetAudioData(id);
    engine::Object& o = GetWorld().CreateObject("AudioClip" + id);
    o.SetPosition(pos);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetSpatialBlend(1);
    s.SetDopplerLevel(0);
    s.SetRolloffMode(engine::AudioRolloff::Linear);
    // A range of -1 means the record sets none, so the distance falls back to 1.1, as it does
    // without a record. For the volume below, a sound volume of 0.8 and a record volume of 0.5
    // give 0.4.
    s.SetMaxDistance(record && record->Range() != -1 ? record->Range() : 1.1f);
    s.SetVolume(_soundVolume * (record ? record->Volume() : 1.0f));
    s.Play();
    GetWorld().Destroy(o, clip->Length());
}

// Here the caller's area sets the reach and no clip record is read. An area of 1 or less becomes
// 1.1.
void AudioManager::PlayOneShot3D(const std::string& id, engine::Vec3 pos, float areaSize) {
    auto clip = GetClip(id);
    if (!clip) return;
    engine::Object& o = GetWorld().CreateObject("AudioClip" + id);
    o.SetPosition(pos);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetSpatialBlend(1);
    s.SetDopplerLevel(0);
    s.SetRolloffMode(engine::AudioRolloff::Linear);
    s.SetMaxDistance(areaSize > 1 ? areaSize : 1.1f);
    s.SetVolume(_soundVolume);
    s.PlayDelayed(1.0f / static_cast<float>(clip->SampleRate()));
    GetWorld().Destroy(o, clip->Length());
}

void AudioManager::PlayOneShot(const std::string& id) {
    auto clip = GetClip(id);
    if (!clip || !_soundSource) return;
    _soundSource->PlayOneShot(clip, 1);
    _soundSource->SetVolume(_soundVolume);
}

void AudioManager::PlayOneShot(const std::vector<std::string>& ids) {
    if (!ids.empty()) PlayOneShot(Utils::RandomElement(ids, GetWorld().Random()));
}

// The clip is found before the wait, so only the source has to be checked afterwards. The effect
// sounds at whatever volume the source has by then.
engine::Routine AudioManager::DelayRoutine(std::shared_ptr<const engine::AudioClip> clip, float delay, bool unscaled) {
    if (unscaled)
        co_await engine::WaitRealSeconds(delay);
    else
        co_await engine::WaitSeconds(delay);
    if (_soundSource) _soundSource->PlayOneShot(clip, 1);
}

void AudioManager::PlayOneShotDelay(const std::string& id, float delay) {
    if (auto clip = GetClip(id)) StartRoutine(DelayRoutine(clip, delay, false));
}

void AudioManager::PlayOneShotDelayUnscaled(const std::string& id, float delay) {
    if (auto clip = GetClip(id)) StartRoutine(DelayRoutine(clip, delay, true));
}

// The list holds the tracks by unique_ptr, so the returned pointer stays valid while the list
// grows, until RemoveTrack or OnSceneChange drops the track.
AudioManager::AudioTrack* AudioManager::AddTrack(const std::string& id,
                                                 const std::shared_ptr<const engine::AudioClip>& clip, bool loop) {
    auto track = std::make_unique<AudioTrack>();
    track->Id = id;
    auto& s = GetObject().AddComponent<AudioSource>();
    track->Source = engine::Ref<AudioSource>(s);
    s.SetClip(clip);
    s.SetVolume(_soundVolume);
    s.SetLoop(loop);
    s.Play();
    _trackLists.push_back(std::move(track));
    return _trackLists.back().get();
}

AudioManager::AudioTrack* AudioManager::PlayTrack(const std::shared_ptr<const engine::AudioClip>& c) {
    // Called only to enter the clip in the cache; a null clip passes through it harmlessly and is
    // reported below.
    GetClip(c);
    if (!c) {
        engine::Log::Error("Not exist clip ");
        return nullptr;
    }
    return AddTrack(c->Name(), c, false);
}

AudioManager::AudioTrack* AudioManager::LoadTrack(const std::string& id, bool loop) {
    auto clip = GetClip(id);
    if (!clip) {
        engine::Log::Error("Not exist clip {}", id);
        return nullptr;
    }
    return AddTrack(id, clip, loop);
}

void AudioManager::PlayTrack(AudioTrack* track, bool rebind, bool loop) {
    if (!track || !track->Source) return;
    // Written even when the track is already playing, so a call with default arguments ends the
    // looping that LoadTrack set up.
    track->Source->SetLoop(loop);
    // With rebind the track is started again even while it plays; otherwise only a silent one is
    // started.
    if (rebind || !track->Source->IsPlaying()) {
        track->Source->SetVolume(_soundVolume);
        track->Source->Play();
    }
}

void AudioManager::StopTrack(AudioTrack* track) {
    if (track && track->Source) track->Source->Stop();
}

// Erasing the entry frees the track itself, so the caller's pointer must not be used afterwards.
// The source goes first because it is reached through the track.
void AudioManager::RemoveTrack(AudioTrack* track) {
    if (!track) return;
    if (AudioSource* s = track->Source.Get()) GetWorld().DestroyImmediate(*s);
    std::erase_if(_trackLists, [&](auto& t) { return t.get() == track; });
}

void AudioManager::SetMusicVolumeMultiplier(float f) {
    _musicMultiplierVolume = f;
    StopFade();
    if (_musicSource) _musicSource->SetVolume(1);
}

void AudioManager::OnSceneChange(const std::string&, const std::string&) {
    std::erase_if(_trackLists, [](auto& t) { return t->IsDestroyed(); });
}

}  // namespace Vexmor
