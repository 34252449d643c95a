#pragma once
// A keyframe clip: poses of named bones (or any child objects, by name or path) over time, and events.
// Clips name bones, not objects, so one clip serves every character built on the same skeleton.
//
//     { "length": 1.2, "loop": true,
//       "tracks": [ { "bone": "Spine", "rotation": [[0, 0, 0, 0], [0.6, 10, 0, 0], [1.2, 0, 0, 0]] } ],
//       "events": [ { "time": 0.6, "name": "Step" } ] }

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"

namespace engine {

// A key of a position or scale track: [time, x, y, z].
struct VectorKey {
    float time = 0;
    Vec3 value{0};
};

// A key of a rotation track, written as Euler degrees: [time, x, y, z].
struct RotationKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
};

struct AnimationTrack {
    static void Describe(Fields<AnimationTrack>& f);
    // An object name found anywhere below the animator, or a path from it ("Arm/Hand").
    std::string bone;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;
};

// Sent to the animator's object as a named message, and raised on the animator, when the clip passes its time.
struct AnimationEvent {
    static void Describe(Fields<AnimationEvent>& f);
    float time = 0;
    std::string name;
    std::string argument;
};

struct AnimationClip {
    static void Describe(Fields<AnimationClip>& f);
    // Seconds; 0 takes the time of the last key.
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float Duration() const;
};

namespace animation {
// Values between keys are linear; before the first and after the last they hold.
Vec3 Sample(const std::vector<VectorKey>& keys, float time);
Quat Sample(const std::vector<RotationKey>& keys, float time);
// Normalised linear blend of rotations the short way round: as good as spherical between close keys,
// and several times cheaper.
Quat Nlerp(Quat a, Quat b, float t);
}  // namespace animation

// Key lists are read in time order, or refused with the place of the first key out of order.
template <>
struct FieldCodec<std::vector<VectorKey>> {
    static void Read(const Json& j, std::vector<VectorKey>& v, LoadContext& c);
    static void Write(Json& j, const std::vector<VectorKey>& v, const SaveContext& c);
};
template <>
struct FieldCodec<std::vector<RotationKey>> {
    static void Read(const Json& j, std::vector<RotationKey>& v, LoadContext& c);
    static void Write(Json& j, const std::vector<RotationKey>& v, const SaveContext& c);
};

}  // namespace engine
