#pragma once
// One running machine heard through loops recorded at several of its speeds: each loop is pitched from the speed it
// was recorded at to the running speed, neighbouring loops cross-fade at equal power, and a load between 0 and 1
// blends the coasting recordings into the loaded ones, which are louder and rougher.

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource;

struct LoopLayer {
    static void Describe(Fields<LoopLayer>& f);
    std::shared_ptr<const AudioClip> clip;
    // The machine's speed in the recording, in whatever unit the running speed is given (rpm for an engine).
    float speed = 1000;
    // 0 recorded coasting, 1 under full load.
    float load = 0;
};

struct LoopLayerMix {
    float gain = 0;
    float pitch = 1;
};

// Gain and pitch of each layer at the running speed and load, in the layers' order. Among the layers of one load,
// the two recorded nearest below and above the speed share it at equal power; outside the recorded range the
// nearest layer alone sounds. Loads in between blend the two recorded loads nearest at equal power, and the whole
// is quieter by coastVolume at load 0. A layer's pitch is the running speed over its own, within what a source
// can play.
std::vector<LoopLayerMix> MixLoopLayers(std::span<const LoopLayer> layers, float speed, float load, float coastVolume);

class LayeredLoopSound final : public Component {
public:
    static void Describe(Fields<LayeredLoopSound>& f);

    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }
    // Clamped to [0, 1].
    void SetLoad(float load);
    float Load() const { return _load; }
    // Scales every layer, before the load's own loudness.
    void SetVolume(float volume) { _volume = volume; }
    float Volume() const { return _volume; }
    // Multiplies every layer's pitch.
    void SetPitchMultiplier(float multiplier) { _pitchMultiplier = multiplier; }
    float PitchMultiplier() const { return _pitchMultiplier; }
    void SetMaxDistance(float distance);
    // What the layers' sources were last given, in the layers' order.
    const std::vector<LoopLayerMix>& Mix() const { return _mix; }
    // The sum of the layers' source volumes: how loud the machine is, before distance.
    float TotalVolume() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();

    std::vector<LoopLayer> _layers;
    float _coastVolume = 0.6f;
    float _spatialBlend = 1;
    float _minDistance = 0.5f;
    float _maxDistance = 100;
    float _speed = 1000;
    float _load = 0;
    float _volume = 1;
    float _pitchMultiplier = 1;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<LoopLayerMix> _mix;
};

}  // namespace engine
