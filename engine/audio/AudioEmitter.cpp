/*
 * Keeps the list of sounds one emitter has going and moves them along in time. At most one entry,
 * the main sound, is neither a one-shot nor stopped, and Main finds it; one-shots pile up beside
 * it. Nothing here removes entries: stopping only sets a flag, and Main, IsPlaying and Advance
 * skip flagged ones. Advance is where time passes, and a pause holds all of it.
 */
#include "engine/audio/AudioEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN counts as the low end, so that a bad number cannot reach the device.
float ClampFinite(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }

}  // namespace

void AudioEmitter::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Once this is stopped, Play on a paused emitter finds no main sound, so it starts the new
    // clip instead of resuming the old one. A start time set for the old clip is dropped too.
    if (auto* main = Main()) main->stopped = true;
    _clip = std::move(clip);
    _startTime = 0;
}

void AudioEmitter::SetVolume(float volume) { _volume = ClampFinite(volume, 0, 1); }
void AudioEmitter::SetPitch(float pitch) { _pitch = ClampFinite(pitch, 0, MaxPitch); }
void AudioEmitter::SetSpatialBlend(float blend) { _spatial.spatialBlend = ClampFinite(blend, 0, 1); }
void AudioEmitter::SetMinDistance(float distance) { _spatial.minDistance = ClampFinite(distance, 0, INFINITY); }
void AudioEmitter::SetMaxDistance(float distance) { _spatial.maxDistance = ClampFinite(distance, 0, INFINITY); }
void AudioEmitter::SetDopplerLevel(float level) { _spatial.dopplerLevel = ClampFinite(level, 0, MaxDopplerLevel); }

detail::AudioPlayback* AudioEmitter::Main() {
    auto it =
        std::find_if(_playbacks.begin(), _playbacks.end(), [](const auto& p) { return !p.oneShot && !p.stopped; });
    return it == _playbacks.end() ? nullptr : &*it;
}

const detail::AudioPlayback* AudioEmitter::Main() const {
    auto it =
        std::find_if(_playbacks.begin(), _playbacks.end(), [](const auto& p) { return !p.oneShot && !p.stopped; });
    return it == _playbacks.end() ? nullptr : &*it;
}

void AudioEmitter::StartMain(float delay) {
    if (!_clip) return;
    if (auto* main = Main()) main->stopped = true;
    detail::AudioPlayback p;
    p.clip = _clip;
    p.time = _startTime;
    p.delay = ClampFinite(delay, 0, INFINITY);
    // The start time serves one start: the next Play begins at 0 unless SetTime is called again.
    _startTime = 0;
    _playbacks.push_back(std::move(p));
}

void AudioEmitter::Play() {
    // With only one-shots held there is no main sound to resume: the pause is lifted for them and
    // the clip starts afresh.
    if (_paused && Main()) {
        UnPause();
        return;
    }
    _paused = false;
    StartMain(0);
}
void AudioEmitter::PlayDelayed(float seconds) {
    _paused = false;
    StartMain(seconds);
}

void AudioEmitter::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    detail::AudioPlayback p;
    p.clip = std::move(clip);
    p.oneShot = true;
    p.volumeScale = ClampFinite(volumeScale, 0, INFINITY);
    _playbacks.push_back(std::move(p));
}

void AudioEmitter::Stop() {
    for (auto& p : _playbacks) p.stopped = true;
    _startTime = 0;
    _paused = false;
}

void AudioEmitter::Pause() { _paused = true; }
void AudioEmitter::UnPause() { _paused = false; }

bool AudioEmitter::IsPlaying() const {
    return !_paused && std::any_of(_playbacks.begin(), _playbacks.end(), [](const auto& p) { return !p.stopped; });
}

float AudioEmitter::Time() const {
    const auto* main = Main();
    return main ? main->time : _startTime;
}

void AudioEmitter::SetTime(float seconds) {
    if (!_clip) return;
    float t = ClampFinite(seconds, 0, _clip->Length());
    if (auto* main = Main()) {
        main->time = t;
        main->seek = true;
    } else {
        _startTime = t;
    }
}

void AudioEmitter::Advance(float dt) {
    if (_paused) return;
    float rate = _pitch * _mix.dopplerShift;
    for (auto& p : _playbacks) {
        if (p.stopped) continue;
        if (p.fresh) {
            p.fresh = false;
            continue;
        }
        float left = dt;
        if (p.delay > 0) {
            if (left < p.delay) {
                p.delay -= left;
                continue;
            }
            left -= p.delay;
            p.delay = 0;
            // With dt 0.02, a delay of 0.005 and rate 2, 0.015 s are left after the delay, so the
            // sound is 0.03 s into a clip started at 0.
            p.startSlack = left * rate;
        }
        p.time += left * rate;
        float length = p.clip->Length();
        // A clip of length 0 cannot loop, as fmod by 0 gives NaN; it ends below instead. Looping
        // keeps the overshoot: 2.3 s into a 2 s clip becomes 0.3 s.
        bool loops = !p.oneShot && _loop && length > 0;
        if (loops) {
            p.time = std::fmod(p.time, length);
        } else if (p.time >= length) {
            p.stopped = true;
            p.ended = true;
        }
    }
}

}  // namespace engine
