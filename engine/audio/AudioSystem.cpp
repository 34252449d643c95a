/*
 * Keeps emitters in reusable slots and shares a fixed set of voices among their playbacks. Each
 * frame EndFrame copies poses from the scene and calls Update, which lets the device render, works
 * out velocities, advances the playbacks, then has Audible compute gains and Sync give voices to
 * the loudest. Playbacks run on the engine's clock whether or not they hold a voice, so one that
 * loses its voice can come back later at the right place. A voice number is an index into both
 * _voices and the device, and -1 in a playback means it has none.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The first call has no earlier position and gives zero, so a new emitter doesn't start with a
// false Doppler shift. A dt of 0 gives zero too, instead of dividing by it.
Vec3 VelocityFrom(Vec3 position, Vec3& last, bool& hasLast, float dt) {
    Vec3 velocity = hasLast && dt > 0 ? (position - last) / dt : Vec3{0, 0, 0};
    last = position;
    hasLast = true;
    return velocity;
}

}  // namespace

AudioSystem::AudioSystem(AudioSettings settings) : _mode(settings.mode) {
    int voices = std::max(settings.voices, 0);
    if (_mode == AudioMode::Device) {
        _device = detail::OpenAlDevice::OpenDefault(voices);
        if (!_device) {
            Log::Info("audio: no sound device, playing silently");
            _mode = AudioMode::Silent;
        }
    } else if (_mode == AudioMode::Loopback) {
        _device = detail::OpenAlDevice::OpenLoopback(voices, settings.loopbackSampleRate);
    }
    // The device's count replaces the requested one, so that an index into _voices is also one of
    // the device's.
    _voices.resize(static_cast<size_t>(_device ? _device->Voices() : voices));
}

// Defined here because the header only declares OpenAlDevice, and unique_ptr needs the full type
// to delete it.
AudioSystem::~AudioSystem() = default;

AudioEmitterId AudioSystem::CreateEmitter() {
    uint32_t slot = 0;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    // The emitter lives on the heap, so references to it stay good when _slots grows. A reused
    // slot keeps the generation that DestroyEmitter raised.
    _slots[slot].emitter = std::make_unique<AudioEmitter>();
    return {slot, _slots[slot].generation};
}

AudioEmitter* AudioSystem::Find(AudioEmitterId id) const {
    if (id.slot >= _slots.size()) return nullptr;
    const Slot& s = _slots[id.slot];
    return s.generation == id.generation ? s.emitter.get() : nullptr;
}

// Voices are released before the emitter goes, as only its playbacks know which ones they hold.
// Raising the generation outdates old ids: once {3, 1} is destroyed, slot 3 is next handed out as
// {3, 2}, and Find turns {3, 1} away.
void AudioSystem::DestroyEmitter(AudioEmitterId id) {
    AudioEmitter* emitter = Find(id);
    if (!emitter) return;
    emitter->Stop();
    DropStopped(*emitter);
    Slot& s = _slots[id.slot];
    s.emitter.reset();
    ++s.generation;
    _freeSlots.push_back(id.slot);
}

bool AudioSystem::Contains(AudioEmitterId id) const { return Find(id) != nullptr; }

AudioEmitter& AudioSystem::Emitter(AudioEmitterId id) {
    AudioEmitter* emitter = Find(id);
    if (!emitter) throw std::out_of_range("audio: the emitter is gone");
    return *emitter;
}

const AudioEmitter& AudioSystem::Emitter(AudioEmitterId id) const {
    const AudioEmitter* emitter = Find(id);
    if (!emitter) throw std::out_of_range("audio: the emitter is gone");
    return *emitter;
}

void AudioSystem::SetListener(Vec3 position, Quat rotation) {
    _listener.position = position;
    float length = glm::length(rotation);
    // A rotation too short to normalize becomes the identity, so Spatialize gets one it can
    // invert.
    _listener.rotation = length > math::NormalizeEpsilon ? rotation / length : Quat{1, 0, 0, 0};
}

// NaN fails the comparison and becomes 0.
void AudioSystem::SetMasterVolume(float volume) { _masterVolume = volume >= 0 ? std::min(volume, 1.0f) : 0; }

bool AudioSystem::HasVoice(AudioEmitterId id) const {
    const AudioEmitter* emitter = Find(id);
    if (!emitter) return false;
    return std::any_of(emitter->_playbacks.begin(), emitter->_playbacks.end(),
                       [](const auto& p) { return p.voice >= 0; });
}

// Counts draining voices too, though no playback holds them any more.
int AudioSystem::VoicesInUse() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.busy; }));
}

std::vector<std::string> AudioSystem::TakePlayedClips() { return std::exchange(_played, {}); }

std::vector<float> AudioSystem::TakeRendered() { return _device ? _device->TakeRendered() : std::vector<float>{}; }

int AudioSystem::SampleRate() const { return _device ? _device->SampleRate() : 0; }

// A playback that has ended while the device still sounds leaves its voice busy but draining, so
// its tail isn't cut. In the other cases the voice is stopped and freed. Either way the playback
// forgets it, and a repeated call does nothing.
void AudioSystem::Release(detail::AudioPlayback& p) {
    if (p.voice < 0) return;
    Voice& v = _voices[static_cast<size_t>(p.voice)];
    if (p.ended && _device && _device->IsSounding(p.voice)) {
        v.draining = true;
    } else {
        if (_device) _device->Stop(p.voice);
        v = Voice{};
    }
    p.voice = -1;
}

void AudioSystem::DropStopped(AudioEmitter& emitter) {
    auto& playbacks = emitter._playbacks;
    for (auto& p : playbacks) {
        if (p.stopped) Release(p);
    }
    std::erase_if(playbacks, [](const auto& p) { return p.stopped; });
}

// Names each playback once, when its delay has run out, even if it is muted or gets no voice.
void AudioSystem::Announce(AudioEmitter& emitter) {
    for (auto& p : emitter._playbacks) {
        if (p.announced || p.delay > 0) continue;
        p.announced = true;
        _played.push_back(p.clip->Name());
    }
}

void AudioSystem::UpdateVelocities(float dt) {
    _listener.velocity = VelocityFrom(_listener.position, _lastListenerPosition, _hasLastListenerPosition, dt);
    for (auto& slot : _slots) {
        if (!slot.emitter) continue;
        AudioEmitter& e = *slot.emitter;
        e._spatial.velocity = VelocityFrom(e._spatial.position, e._lastPosition, e._hasLastPosition, dt);
    }
}

// The candidates point into the emitters' playback lists, so they hold only while those lists stay
// unchanged.
std::vector<AudioSystem::Candidate> AudioSystem::Audible() {
    std::vector<Candidate> audible;
    for (auto& slot : _slots) {
        if (!slot.emitter) continue;
        AudioEmitter& e = *slot.emitter;
        e._mix = Spatialize(_listener, e._spatial, _doppler);
        float gain = e._mute || e._paused ? 0 : _masterVolume * e._volume * e._mix.attenuation;
        for (auto& p : e._playbacks) {
            // 0 marks a playback not numbered yet; the numbers settle ties in Sync.
            if (p.order == 0) p.order = _nextOrder++;
            p.gain = gain * p.volumeScale;
            // Whatever is delayed, muted, paused, silent or empty gives up its voice but stays in
            // the emitter. Master 0.5, volume 0.8, attenuation 0.25 and scale 1 give a gain of
            // 0.1, which passes. A NaN gain fails the test, which keeps the sort in Sync well
            // defined.
            if (p.delay <= 0 && p.gain > 0 && p.clip->Frames() > 0) {
                audible.push_back({&p, &e});
            } else {
                Release(p);
            }
        }
    }
    return audible;
}

// Prefers a free voice, then cuts short one that is only draining, and returns -1 when playbacks
// hold them all.
int AudioSystem::TakeVoice() {
    auto free = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.busy; });
    if (free == _voices.end()) {
        free = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.draining; });
        if (free == _voices.end()) return -1;
        if (_device) _device->Stop(static_cast<int>(free - _voices.begin()));
    }
    *free = Voice{true, false};
    return static_cast<int>(free - _voices.begin());
}

void AudioSystem::Sync(std::vector<Candidate>& audible) {
    // Loudest first; a sound that holds a voice keeps it against an equal newcomer.
    std::sort(audible.begin(), audible.end(), [](const Candidate& a, const Candidate& b) {
        if (a.playback->gain != b.playback->gain) return a.playback->gain > b.playback->gain;
        if ((a.playback->voice >= 0) != (b.playback->voice >= 0)) return a.playback->voice >= 0;
        return a.playback->order < b.playback->order;
    });
    size_t heard = std::min(audible.size(), _voices.size());
    // The losers let go before any winner asks, so their voices are there to take. With 32 voices
    // and 40 audible sounds, the last 8 are released.
    for (size_t i = heard; i < audible.size(); ++i) Release(*audible[i].playback);
    for (size_t i = 0; i < heard; ++i) {
        detail::AudioPlayback& p = *audible[i].playback;
        const AudioEmitter& e = *audible[i].emitter;
        // The device caps gain at 1 anyway; a huge one-shot scale must not reach it as infinity.
        detail::VoiceParams params{std::min(p.gain, 1.0f), e._pitch * e._mix.dopplerShift, e._mix.direction,
                                   !p.oneShot && e._loop};
        // A sound that regains a voice starts at its current time, not at the beginning of the
        // clip.
        if (p.voice < 0) {
            p.voice = TakeVoice();
            if (p.voice >= 0 && _device) _device->Start(p.voice, p.clip, std::max(p.time - p.startSlack, 0.0f), params);
        } else if (_device) {
            _device->Apply(p.voice, params);
            // Start already takes the time, so only a sound that kept its voice needs the seek.
            if (p.seek) _device->Seek(p.voice, p.time);
        }
    }
}

void AudioSystem::Update(float deltaTime) {
    // A negative or NaN step counts as 0.
    float dt = deltaTime > 0 ? deltaTime : 0;
    if (_device) {
        // Comes before this update's changes, so it works with the voices as the last update left
        // them. Voices that have finished draining are then free for Sync.
        _device->Render(dt);
        for (size_t i = 0; i < _voices.size(); ++i) {
            if (_voices[i].draining && !_device->IsSounding(static_cast<int>(i))) {
                _device->Stop(static_cast<int>(i));
                _voices[i] = Voice{};
            }
        }
    }
    UpdateVelocities(dt);
    for (auto& slot : _slots) {
        if (!slot.emitter) continue;
        slot.emitter->Advance(dt);
        // Announcing before the drop means that a playback already stopped by now is still named.
        Announce(*slot.emitter);
        DropStopped(*slot.emitter);
    }
    auto audible = Audible();
    Sync(audible);
    for (auto& slot : _slots) {
        if (!slot.emitter) continue;
        for (auto& p : slot.emitter->_playbacks) {
            // A delayed playback keeps its seek and startSlack until it begins; for the others
            // they apply to this update only, voice or not.
            if (p.delay > 0) continue;
            p.seek = false;
            p.startSlack = 0;
        }
    }
    if (_device) _device->PruneBuffers();
}

void AudioSystem::AddSource(AudioSource& source) { _sources.emplace_back(source); }

// Also clears out refs whose source is already gone.
void AudioSystem::RemoveSource(AudioSource& source) {
    std::erase_if(_sources, [&](const Ref<AudioSource>& s) { return s.Get() == &source || !s; });
}

void AudioSystem::AddListener(AudioListener& listener) { _listeners.emplace_back(listener); }

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& l) { return l.Get() == &listener || !l; });
}

void AudioSystem::EndFrame(World& world) {
    // With no active listener the last pose stays in use.
    for (const auto& ref : _listeners) {
        AudioListener* listener = ref.Get();
        if (!listener || !listener->IsActiveAndEnabled()) continue;
        SetListener(listener->GetObject().Position(), listener->GetObject().Rotation());
        break;
    }
    // Disabled sources are moved too; otherwise the whole distance covered while disabled would
    // count as one frame's velocity on their return.
    for (const auto& ref : _sources) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        if (AudioEmitter* e = source->Emitter()) e->SetPosition(source->GetObject().Position());
    }
    Update(world.Time().UnscaledDeltaTime());
}

}  // namespace engine
