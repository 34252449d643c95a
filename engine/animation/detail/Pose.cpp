/*
 * Turns the states a StateMachine is playing into transforms on scene objects. Bind comes first:
 * it resolves the controller's bones, records their default pose and builds the layer masks, all
 * indexed by the controller's bone list. Each Evaluate then starts from the defaults, samples a
 * layer's current state and, during a fade, its next one, mixes the two, and lays the outcome over
 * the layers before it. Flags travel with the poses to record which channels were animated, and
 * Write touches only those.
 */
#include "engine/animation/detail/Pose.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"

namespace engine::detail {

// Searches depth first, a parent before its children, so of several bones sharing a name the first
// one met wins. An empty name finds nothing, even if an object's own name is empty.
Object* FindBone(Object& root, const std::string& name) {
    if (name.empty()) return nullptr;
    if (name.find('/') != std::string::npos) return root.Find(name);
    if (root.Name() == name) return &root;
    for (int i = 0; i < root.ChildCount(); ++i)
        if (Object* found = FindBone(root.Child(i), name)) return found;
    return nullptr;
}

namespace {

// Walks from the bone up to root, so naming one bone in a mask takes in everything below it. Root
// itself is tested before the walk stops; objects above it do not count.
bool InMask(const Object& bone, const Object& root, const std::vector<std::string>& mask) {
    for (const Object* o = &bone; o; o = o->Parent()) {
        if (std::find(mask.begin(), mask.end(), o->Name()) != mask.end()) return true;
        if (o == &root) break;
    }
    return false;
}

// The same rotation on the reference's side, so that weighted sums of rotations do not cancel.
inline Quat Aligned(const Quat& q, const Quat& reference) {
    // q and -q are the same rotation, but added with equal weights they give zero. A negative dot
    // product means the two lie on opposite sides, so q is negated.
    float d = q.w * reference.w + q.x * reference.x + q.y * reference.y + q.z * reference.z;
    return d < 0 ? Quat{-q.w, -q.x, -q.y, -q.z} : q;
}

// Seconds into the clip: looping clips wrap, the others hold their last pose.
float ClipTime(const AnimationClip& clip, float normalized) {
    // At 2.25 cycles a looping clip of 4 seconds is read at 0.25 * 4 = 1 second, and one that does
    // not loop at its end, 4 seconds. At -0.25 the looping clip wraps to 0.75, or 3 seconds, while
    // the other stays at 0.
    float cycle = clip.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
    return cycle * clip.Duration();
}
}  // namespace

// The default pose is whatever the bones hold at this moment, so binding again after an animation
// has moved them would record the moved pose unless RestoreDefaults runs first.
void Pose::Bind(const CompiledController& controller, Object& root) {
    _controller = &controller;
    size_t n = controller.bones.size();
    _bones.assign(n, Handle{});
    _defaults.assign(n, BonePose{});
    _masks.assign(controller.layers.size(), std::vector<uint8_t>(n, 1));
    for (size_t b = 0; b < n; ++b) {
        Object* bone = FindBone(root, controller.bones[b]);
        // A bone that is not found keeps its slot with an empty handle, because the tracks refer
        // to bones by index. Sampling skips such slots.
        if (!bone) continue;
        _bones[b] = bone->GetHandle();
        _defaults[b] = {bone->LocalPosition(), bone->LocalRotation(), bone->LocalScale()};
        for (size_t l = 0; l < controller.layers.size(); ++l) {
            const auto& mask = controller.layers[l].mask;
            _masks[l][b] = mask.empty() || InMask(*bone, root, mask) ? 1 : 0;
        }
    }
    for (Buffer* b : {&_result, &_layer, &_next}) Fresh(*b);
}

void Pose::RestoreDefaults() const {
    for (size_t b = 0; b < _bones.size(); ++b)
        if (auto* bone = static_cast<Object*>(Tracked::Resolve(_bones[b]))) {
            bone->SetLocalPositionAndRotation(_defaults[b].position, _defaults[b].rotation);
            bone->SetLocalScale(_defaults[b].scale);
        }
}

// Poses start at the defaults rather than at zero, so a channel that no track sets still holds a
// value that can be blended.
void Pose::Fresh(Buffer& b) const {
    b.poses.assign(_defaults.begin(), _defaults.end());
    b.flags.assign(_defaults.size(), 0);
}

void Pose::SampleMotion(const CompiledMotion& motion, float normalized, Buffer& out) const {
    const AnimationClip& clip = *motion.clip;
    float time = ClipTime(clip, normalized);
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        const AnimationTrack& track = clip.tracks[t];
        // trackBones runs parallel to the clip's tracks, so the same t indexes both.
        auto b = static_cast<size_t>(motion.trackBones[t]);
        if (!_bones[b]) continue;
        BonePose& pose = out.poses[b];
        if (!track.position.empty()) {
            pose.position = animation::Sample(track.position, time);
            out.flags[b] |= channel::Position;
        }
        if (!track.rotation.empty()) {
            pose.rotation = animation::Sample(track.rotation, time);
            out.flags[b] |= channel::Rotation;
        }
        if (!track.scale.empty()) {
            pose.scale = animation::Sample(track.scale, time);
            out.flags[b] |= channel::Scale;
        }
    }
}

void Pose::SampleState(const StateMachine& machine, int layer, const PlayingState& p, Buffer& out) {
    const CompiledState& state = machine.StateOf(layer, p);
    Fresh(out);
    // A single motion is sampled straight over the defaults. A state without motions goes through
    // the blend below and comes out as the default pose with no flags set.
    if (state.motions.size() == 1) {
        SampleMotion(state.motions.front(), p.normalized, out);
        return;
    }
    // Motions add in by weight on one clock; whatever a motion leaves out counts as the default pose.
    machine.Weights(state, _weights);
    size_t n = out.poses.size();
    // The blend is a sum, so it starts from zero, rotation included; that is no valid rotation
    // until it is normalized below.
    for (BonePose& o : out.poses) o = {Vec3{0}, Quat{0, 0, 0, 0}, Vec3{0}};
    _cover.assign(n, Vec3{0});
    for (size_t m = 0; m < state.motions.size(); ++m)
        if (_weights[m] > 0) AddMotion(state.motions[m], p.normalized, _weights[m], out);
    for (size_t b = 0; b < n; ++b) {
        BonePose& o = out.poses[b];
        const BonePose& d = _defaults[b];
        Vec3 c = _cover[b];
        // Fills in the weight that no motion covered. If motions weigh 0.7 and 0.3 and only the
        // first has a position track, c.x is 0.7 and the default position adds the other 0.3. The
        // max keeps a cover slightly above 1 from subtracting.
        o.position += d.position * std::max(0.0f, 1 - c.x);
        o.scale += d.scale * std::max(0.0f, 1 - c.z);
        if (out.flags[b] & channel::Rotation) {
            if (c.y < 1) o.rotation += Aligned(d.rotation, o.rotation) * (1 - c.y);
            o.rotation = glm::normalize(o.rotation);
        } else {
            // No motion turned this bone, so its sum is still zero and the default is taken whole.
            o.rotation = d.rotation;
        }
    }
}

void Pose::AddMotion(const CompiledMotion& motion, float normalized, float weight, Buffer& out) {
    const AnimationClip& clip = *motion.clip;
    float time = ClipTime(clip, normalized);
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        const AnimationTrack& track = clip.tracks[t];
        auto b = static_cast<size_t>(motion.trackBones[t]);
        if (!_bones[b]) continue;
        BonePose& o = out.poses[b];
        Vec3& cover = _cover[b];
        if (!track.position.empty()) {
            o.position += animation::Sample(track.position, time) * weight;
            cover.x += weight;
            out.flags[b] |= channel::Position;
        }
        if (!track.rotation.empty()) {
            // Each sample is aligned with the sum so far. The first meets a zero sum, which gives
            // a dot product of 0, and is added unchanged.
            o.rotation += Aligned(animation::Sample(track.rotation, time), o.rotation) * weight;
            cover.y += weight;
            out.flags[b] |= channel::Rotation;
        }
        if (!track.scale.empty()) {
            o.scale += animation::Sample(track.scale, time) * weight;
            cover.z += weight;
            out.flags[b] |= channel::Scale;
        }
    }
}

// Bones with no flag in from, or outside the mask, keep what into already holds; a null mask lets
// every bone through.
void Pose::Mix(Buffer& into, const Buffer& from, float weight, const std::vector<uint8_t>* mask) {
    for (size_t b = 0; b < into.poses.size(); ++b) {
        if (!from.flags[b] || (mask && !(*mask)[b])) continue;
        BonePose& a = into.poses[b];
        const BonePose& c = from.poses[b];
        if (weight >= 1) {
            a = c;
        } else {
            a.position = math::Lerp(a.position, c.position, weight);
            a.rotation = animation::Nlerp(a.rotation, c.rotation, weight);
            a.scale = math::Lerp(a.scale, c.scale, weight);
        }
        into.flags[b] |= from.flags[b];
    }
}

void Pose::Evaluate(const StateMachine& machine) {
    if (!_controller) return;
    Fresh(_result);
    for (size_t l = 0; l < machine.layers.size(); ++l) {
        const LayerRuntime& layer = machine.layers[l];
        // The first layer is the base and counts in full, whatever weight its runtime data holds.
        float weight = l == 0 ? 1.0f : layer.weight;
        if (weight <= 0) continue;
        int index = static_cast<int>(l);
        SampleState(machine, index, layer.current, _layer);
        if (layer.fading) {
            SampleState(machine, index, layer.next, _next);
            // With 0.2 of 0.5 seconds elapsed t is 0.4, so the next state counts for 40 percent. A
            // fade without duration counts as complete, which avoids dividing by zero.
            float t = layer.fadeDuration > 0 ? std::min(1.0f, layer.fadeElapsed / layer.fadeDuration) : 1.0f;
            // Bones only one side animates fade against the default pose.
            for (size_t b = 0; b < _layer.flags.size(); ++b) _next.flags[b] |= _layer.flags[b];
            Mix(_layer, _next, t, nullptr);
        }
        // The fade is settled inside _layer first, so the layer's weight and mask apply once to
        // the finished pose. Layer order matters, since each one is mixed over the result of those
        // before.
        Mix(_result, _layer, weight, &_masks[l]);
    }
    Write();
}

void Pose::Write() const {
    for (size_t b = 0; b < _bones.size(); ++b) {
        uint8_t f = _result.flags[b];
        // Bones that nothing animated are not written, so a transform set elsewhere stays.
        if (!f) continue;
        auto* bone = static_cast<Object*>(Tracked::Resolve(_bones[b]));
        if (!bone) continue;
        const BonePose& p = _result.poses[b];
        bool moves = f & channel::Position, turns = f & channel::Rotation;
        if (moves && turns)
            bone->SetLocalPositionAndRotation(p.position, p.rotation);
        else if (moves)
            bone->SetLocalPosition(p.position);
        else if (turns)
            bone->SetLocalRotation(p.rotation);
        if (f & channel::Scale) bone->SetLocalScale(p.scale);
    }
}

}  // namespace engine::detail
