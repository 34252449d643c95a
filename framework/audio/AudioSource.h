#pragma once
// A sounding place on a scene object: one emitter of the game's sound system, following the object.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/System.h"

namespace Vexmor {

class AudioSource : public engine::Component {
public:
    static void Describe(engine::Fields<AudioSource>& f) {
        f.Add("volume", &AudioSource::_startVolume);
        f.Add("loop", &AudioSource::_startLoop);
        f.Add("playOnAwake", &AudioSource::playOnAwake);
        f.Add("spatialBlend", &AudioSource::_startBlend);
    }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool playOnAwake = false;
    float spread = 0;

    void SetClip(std::shared_ptr<const engine::AudioClip> clip) { Emitter().SetClip(std::move(clip)); }
    const std::shared_ptr<const engine::AudioClip>& Clip() { return Emitter().Clip(); }
    void SetVolume(float v) { Emitter().SetVolume(v); }
    float Volume() { return Emitter().Volume(); }
    void SetLoop(bool l) { Emitter().SetLoop(l); }
    bool Loop() { return Emitter().Loop(); }
    void SetSpatialBlend(float b) { Emitter().SetSpatialBlend(b); }
    void SetMaxDistance(float d) { Emitter().SetMaxDistance(d); }
    float MaxDistance() { return Emitter().MaxDistance(); }
    void SetRolloff(engine::AudioRolloff r) { Emitter().SetRolloff(r); }
    void SetDopplerLevel(float d) { Emitter().SetDopplerLevel(d); }
    void Play() { Emitter().Play(); }
    void PlayDelayed(float seconds) { Emitter().PlayDelayed(seconds); }
    void Stop() { Emitter().Stop(); }
    void PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, float scale = 1) {
        Emitter().PlayOneShot(std::move(clip), scale);
    }
    bool IsPlaying() { return Emitter().IsPlaying(); }
    float Time() { return Emitter().Time(); }
    void SetTime(float t) { Emitter().SetTime(t); }

    engine::AudioEmitter& Emitter();

private:
    engine::AudioSystem* _system = nullptr;
    engine::AudioEmitterId _id;
    // Without a sound system the source keeps its settings here, silent.
    std::unique_ptr<engine::AudioEmitter> _silent;
    float _startVolume = 1, _startBlend = 0;
    bool _startLoop = false;
};

// Moves the sound system on by each frame's real time.
class AudioStep : public engine::System {
public:
    explicit AudioStep(engine::AudioSystem& audio) : _audio(audio) {}
    int Order() const override { return 100; }
    void Update(engine::World& world) override;

private:
    engine::AudioSystem& _audio;
};

}  // namespace Vexmor
