/*
 * Plays several recordings of one running sound, each made at a known speed and load, and blends
 * them to match the current speed and load. Awake adds one looping AudioSource per layer; each
 * LateUpdate then has MixLoopLayers work out a gain and pitch per layer, which Apply writes to the
 * sources. The mix takes the two nearest loads and, within each, the two nearest speeds, so at
 * most four layers get a share at once. _layers, _sources and _mix are matched by index and must
 * keep the same order.
 */
#include "engine/audio/LayeredLoopSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

// Equal-power shares of a fade at t in [0, 1]: the sum of squares stays 1, so a blend is as loud as either end.
float FadeOut(float t) { return std::cos(t * math::Pi / 2); }
// Halfway, at t = 0.5, both shares are about 0.707.
float FadeIn(float t) { return std::sin(t * math::Pi / 2); }

// Of the layers of one load: the nearest recorded at or below the speed and at or above it, -1 where none is.
std::pair<int, int> Neighbours(std::span<const LoopLayer> layers, float load, float speed) {
    int below = -1, above = -1;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        const LoopLayer& l = layers[static_cast<size_t>(i)];
        // The exact comparison works because MixLoopLayers passes a load copied from one of the
        // layers.
        if (l.load != load) continue;
        // Strict comparisons keep the first of several equal speeds, so on an exact hit both
        // results are the same layer.
        if (l.speed <= speed && (below < 0 || l.speed > layers[static_cast<size_t>(below)].speed)) below = i;
        if (l.speed >= speed && (above < 0 || l.speed < layers[static_cast<size_t>(above)].speed)) above = i;
    }
    return {below, above};
}

// Adds weight times the speed cross-fade of the layers of one load.
void MixLoad(std::span<const LoopLayer> layers, float load, float speed, float weight, std::vector<LoopLayerMix>& mix) {
    if (weight <= 0) return;
    auto [below, above] = Neighbours(layers, load, speed);
    // Beyond the slowest or fastest recording, or on an exact hit, one layer takes the full
    // weight. Some layer must have this load, or neither index would be valid.
    if (below < 0 || above < 0 || below == above) {
        mix[static_cast<size_t>(below >= 0 ? below : above)].gain += weight;
        return;
    }
    const float lo = layers[static_cast<size_t>(below)].speed, hi = layers[static_cast<size_t>(above)].speed;
    // Speed 1500 between recordings at 1000 and 3000 gives t = 0.25, so shares of about 0.92 and
    // 0.38.
    const float t = hi > lo ? (speed - lo) / (hi - lo) : 0.0f;
    mix[static_cast<size_t>(below)].gain += weight * FadeOut(t);
    mix[static_cast<size_t>(above)].gain += weight * FadeIn(t);
}

}  // namespace

void LoopLayer::Describe(Fields<LoopLayer>& f) {
    f.Add("clip", &LoopLayer::clip).Add("speed", &LoopLayer::speed).Add("load", &LoopLayer::load);
}

std::vector<LoopLayerMix> MixLoopLayers(std::span<const LoopLayer> layers, float speed, float load, float coastVolume) {
    std::vector<LoopLayerMix> mix(layers.size());
    if (layers.empty()) return mix;
    speed = std::max(speed, 0.0f);
    load = math::Clamp01(load);
    // A layer recorded at 2000 plays at pitch 1.5 when the speed is 3000. A layer with speed 0 has
    // no ratio to work from and keeps pitch 1.
    for (size_t i = 0; i < layers.size(); ++i)
        mix[i].pitch = layers[i].speed > 0 ? std::clamp(speed / layers[i].speed, 0.0f, AudioEmitter::MaxPitch) : 1;

    // The recorded loads nearest below and above the running one.
    float lower = -1, upper = -1;
    for (const LoopLayer& l : layers) {
        if (l.load <= load && (lower < 0 || l.load > lower)) lower = l.load;
        if (l.load >= load && (upper < 0 || l.load < upper)) upper = l.load;
    }
    // Outside the range of recorded loads the nearest one serves alone.
    if (lower < 0) lower = upper;
    if (upper < 0) upper = lower;
    const float loudness = math::Lerp(coastVolume, 1.0f, load);
    if (lower == upper) {
        MixLoad(layers, lower, speed, loudness, mix);
    } else {
        // With a coast volume of 0.4 and recordings at loads 0 and 1, load 0.5 gives a loudness of
        // 0.7 and a weight of about 0.495 to each side.
        const float t = (load - lower) / (upper - lower);
        MixLoad(layers, lower, speed, loudness * FadeOut(t), mix);
        MixLoad(layers, upper, speed, loudness * FadeIn(t), mix);
    }
    return mix;
}

void LayeredLoopSound::Describe(Fields<LayeredLoopSound>& f) {
    f.Add("_layers", &LayeredLoopSound::_layers)
        .Add("_coastVolume", &LayeredLoopSound::_coastVolume)
        .Add("_spatialBlend", &LayeredLoopSound::_spatialBlend)
        .Add("_minDistance", &LayeredLoopSound::_minDistance)
        .Add("_maxDistance", &LayeredLoopSound::_maxDistance);
}

void LayeredLoopSound::SetLoad(float load) { _load = math::Clamp01(load); }

// Passed on at once, as Apply only refreshes volume and pitch.
void LayeredLoopSound::SetMaxDistance(float distance) {
    _maxDistance = distance;
    for (const auto& ref : _sources)
        if (AudioSource* s = ref.Get()) s->SetMaxDistance(distance);
}

// A plain sum, not a loudness: an even cross-fade of two layers at full volume adds up to about
// 1.41.
float LayeredLoopSound::TotalVolume() const {
    float sum = 0;
    for (const auto& ref : _sources)
        if (const AudioSource* s = ref.Get()) sum += s->Volume();
    return sum;
}

void LayeredLoopSound::Awake() {
    for (const LoopLayer& layer : _layers) {
        auto& source = GetObject().AddComponent<AudioSource>();
        source.SetClip(layer.clip);
        source.SetLoop(true);
        source.SetVolume(0);
        source.SetSpatialBlend(_spatialBlend);
        source.SetMinDistance(_minDistance);
        source.SetMaxDistance(_maxDistance);
        _sources.emplace_back(source);
    }
    // Sets the volume and pitch before the first Play, since the sources still stand at volume 0.
    Apply();
    // The sources were enabled before they had a clip; from here on each enable restarts its loop.
    if (IsActiveAndEnabled())
        for (const auto& ref : _sources)
            if (AudioSource* s = ref.Get()) s->Play();
}

void LayeredLoopSound::LateUpdate() { Apply(); }

void LayeredLoopSound::Apply() {
    _mix = MixLoopLayers(_layers, _speed, _load, _coastVolume);
    for (size_t i = 0; i < _sources.size() && i < _mix.size(); ++i) {
        AudioSource* s = _sources[i].Get();
        // A source that is gone keeps its place in the list, so the other indices still match
        // their layers.
        if (!s) continue;
        s->SetVolume(_volume * _mix[i].gain);
        s->SetPitch(_mix[i].pitch * _pitchMultiplier);
    }
}

}  // namespace engine
