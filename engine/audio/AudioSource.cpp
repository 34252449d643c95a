/*
 * Keeps a scene object's sound settings in plain fields and mirrors them to an emitter owned by
 * the AudioSystem, which does the sounding. Awake finds the system, makes the emitter and copies
 * the fields across; from then until OnDestroy the setters for those settings write both. The
 * emitter is looked up by id on each call and not held as a pointer, so calls made before Awake,
 * after OnDestroy or in a world without an AudioSystem change the fields at most. The listener
 * component only signs on and off with the same system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::_clip);
    f.Add("volume", &AudioSource::_volume);
    f.Add("pitch", &AudioSource::_pitch);
    f.Add("loop", &AudioSource::_loop);
    f.Add("mute", &AudioSource::_mute);
    f.Add("playOnAwake", &AudioSource::_playOnAwake);
    f.Add("spatialBlend", &AudioSource::_spatialBlend);
    f.Add("minDistance", &AudioSource::_minDistance);
    f.Add("maxDistance", &AudioSource::_maxDistance);
    f.Add("rolloffMode", &AudioSource::_rolloff);
    f.Add("dopplerLevel", &AudioSource::_dopplerLevel);
    f.Action("Play", &AudioSource::Play);
    f.Action("PlayDelayed", &AudioSource::PlayDelayed);
    f.Action("Stop", &AudioSource::Stop);
    f.Action("Pause", &AudioSource::Pause);
    f.Action("UnPause", &AudioSource::UnPause);
}

// Asks Contains first because AudioSystem::Emitter throws for an id it doesn't know, while the
// callers here expect null.
AudioEmitter* AudioSource::Emitter() const {
    return _system && _system->Contains(_id) ? &_system->Emitter(_id) : nullptr;
}

// Hands a fresh emitter the whole set, including values set before Awake, which had no emitter to
// reach. The position goes too, so the emitter is in place before the first EndFrame.
void AudioSource::Apply(AudioEmitter& e) const {
    e.SetClip(_clip);
    e.SetVolume(_volume);
    e.SetPitch(_pitch);
    e.SetLoop(_loop);
    e.SetMute(_mute);
    e.SetSpatialBlend(_spatialBlend);
    e.SetMinDistance(_minDistance);
    e.SetMaxDistance(_maxDistance);
    e.SetRolloff(_rolloff);
    e.SetDopplerLevel(_dopplerLevel);
    e.SetPosition(GetObject().Position());
}

// The settings go in before the source signs on, so the emitter is complete by the time the system
// first follows it.
void AudioSource::Awake() {
    _system = GetWorld().GetSystem<AudioSystem>();
    if (!_system) return;
    _id = _system->CreateEmitter();
    Apply(_system->Emitter(_id));
    _system->AddSource(*this);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

// Stop has no enabled check, unlike the play calls, so it takes effect here whatever
// IsActiveAndEnabled already reports.
void AudioSource::OnDisable() { Stop(); }

// Clearing _system makes Emitter() return null, so a late call no longer reaches any sound and a
// second OnDestroy returns at once.
void AudioSource::OnDestroy() {
    if (!_system) return;
    _system->RemoveSource(*this);
    _system->DestroyEmitter(_id);
    _system = nullptr;
}

// Each setter keeps the field (what data and clones see) and the emitter (what sounds) in step.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clip = std::move(clip);
    if (auto* e = Emitter()) e->SetClip(_clip);
}

// The field is read back from the emitter, which may clamp, so Volume() tells what is applied.
// With no emitter the raw value waits in the field until Awake hands it on. The pitch, blend,
// distance and Doppler setters work the same way.
void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (auto* e = Emitter()) {
        e->SetVolume(volume);
        _volume = e->Volume();
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (auto* e = Emitter()) {
        e->SetPitch(pitch);
        _pitch = e->Pitch();
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (auto* e = Emitter()) e->SetLoop(loop);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (auto* e = Emitter()) e->SetMute(mute);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = blend;
    if (auto* e = Emitter()) {
        e->SetSpatialBlend(blend);
        _spatialBlend = e->SpatialBlend();
    }
}

void AudioSource::SetMinDistance(float distance) {
    _minDistance = distance;
    if (auto* e = Emitter()) {
        e->SetMinDistance(distance);
        _minDistance = e->MinDistance();
    }
}

void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = distance;
    if (auto* e = Emitter()) {
        e->SetMaxDistance(distance);
        _maxDistance = e->MaxDistance();
    }
}

void AudioSource::SetRolloffMode(AudioRolloff rolloff) {
    _rolloff = rolloff;
    if (auto* e = Emitter()) e->SetRolloff(rolloff);
}

void AudioSource::SetDopplerLevel(float level) {
    _dopplerLevel = level;
    if (auto* e = Emitter()) {
        e->SetDopplerLevel(level);
        _dopplerLevel = e->DopplerLevel();
    }
}

// A switched-off source stays silent: its disable hook stopped it, and a later play must not start it behind that.
void AudioSource::Play() {
    if (auto* e = Emitter(); e && IsActiveAndEnabled()) e->Play();
}
void AudioSource::PlayDelayed(float seconds) {
    if (auto* e = Emitter(); e && IsActiveAndEnabled()) e->PlayDelayed(seconds);
}
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (auto* e = Emitter(); e && IsActiveAndEnabled()) e->PlayOneShot(std::move(clip), volumeScale);
}
void AudioSource::Stop() {
    if (auto* e = Emitter()) e->Stop();
}
void AudioSource::Pause() {
    if (auto* e = Emitter()) e->Pause();
}
void AudioSource::UnPause() {
    if (auto* e = Emitter()) e->UnPause();
}
bool AudioSource::IsPlaying() const {
    const auto* e = Emitter();
    return e && e->IsPlaying();
}
// 0 stands both for the start of the clip and for having no emitter.
float AudioSource::Time() const {
    const auto* e = Emitter();
    return e ? e->Time() : 0;
}
void AudioSource::SetTime(float seconds) {
    if (auto* e = Emitter()) e->SetTime(seconds);
}

void AudioListener::Awake() {
    if (auto* system = GetWorld().GetSystem<AudioSystem>()) system->AddListener(*this);
}

// Looks the system up again, since the listener keeps no pointer to it.
void AudioListener::OnDestroy() {
    if (auto* system = GetWorld().GetSystem<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace engine
