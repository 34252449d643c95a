/*
 * Passes the component's sound settings to an emitter of the audio system, whose position follows
 * the object in LateUpdate.
 */
#include "framework/audio/AudioSource.h"

#include "engine/scene/World.h"
#include "framework/common/Services.h"

namespace Vexmor {

// Falls back to a private emitter, made on first need, when there is no audio system or it no
// longer holds the id, so callers get a usable emitter either way.
engine::AudioEmitter& AudioSource::Emitter() {
    if (_system && _system->Contains(_id)) return _system->Emitter(_id);
    if (!_silent) _silent = std::make_unique<engine::AudioEmitter>();
    return *_silent;
}

void AudioSource::Awake() {
    if (auto* s = GetWorld().GetSystem<Services>(); s && s->Audio()) {
        _system = s->Audio();
        _id = _system->CreateEmitter();
    }
    engine::AudioEmitter& e = Emitter();
    e.SetVolume(_startVolume);
    e.SetLoop(_startLoop);
    e.SetSpatialBlend(_startBlend);
    e.SetPosition(GetObject().Position());
    if (playOnAwake) e.Play();
}

void AudioSource::LateUpdate() { Emitter().SetPosition(GetObject().Position()); }

void AudioSource::OnDestroy() {
    if (_system) _system->DestroyEmitter(_id);
    _system = nullptr;
}

void AudioStep::Update(engine::World& world) { _audio.Update(world.Time().UnscaledDeltaTime()); }

}  // namespace Vexmor
