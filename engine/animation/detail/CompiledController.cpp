/*
 * Turns a controller record into a form where names have become indices, and answers name lookups
 * on the result. A Compiler loads the record, registers the parameters, builds the layers with
 * their states, motions and clips, then resolves transitions and finally the humanoid bone names.
 * Parameters come first because blends, speeds and conditions refer to them by index. The first
 * bad reference or value throws with the place it was found, so a caller gets either a complete
 * controller or an exception, never a partial one.
 */
#include "engine/animation/detail/CompiledController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/Resources.h"

namespace engine::detail {

// Returns -1 for an unknown name; otherwise the index is valid in parameters.
int CompiledController::Parameter(std::string_view name) const {
    auto it = parameterIndex.find(name);
    return it == parameterIndex.end() ? -1 : it->second;
}

// A bad layer and an unknown state both give -1. Names are unique within a layer, so the first
// match is the only one.
int CompiledController::State(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Builds one controller, keeping the place being read for errors.
class Compiler {
public:
    Compiler(Resources& resources, std::string path) : _resources(resources), _path(std::move(path)) {}

    std::shared_ptr<const CompiledController> Run() {
        if (!_resources.Exists(_path)) throw ContentError(_path, "", "there is no such animator controller");
        auto data = _resources.LoadRecord<AnimatorController>(_path);
        // The path exists but gave no record, which is raised as a different exception from a
        // missing path.
        if (!data) throw ReportedFault(_path);
        auto out = std::make_shared<CompiledController>();
        // A borrowed pointer for the helpers below; the local shared pointer owns the object and
        // hands it out as const once it is complete.
        _out = out.get();
        out->path = _path;
        // Must run before the layers, which look their parameters up in _out.
        Parameters(*data);
        if (data->layers.empty()) Fail("layers", "a controller needs at least one layer");
        for (size_t l = 0; l < data->layers.size(); ++l) out->layers.push_back(Layer(data->layers[l], l));
        HumanBones(*data);
        return out;
    }

private:
    // Never returns, so callers may use an index straight after checking it. Places are passed
    // without the leading slash: "layers/0/states" is reported as "/layers/0/states".
    [[noreturn]] void Fail(const std::string& place, const std::string& message) const {
        throw ContentError(_path, "/" + place, message);
    }

    void Parameters(const AnimatorController& data) {
        for (size_t i = 0; i < data.parameters.size(); ++i) {
            const AnimatorParameter& p = data.parameters[i];
            std::string place = fmt::format("parameters/{}/name", i);
            if (p.name.empty()) Fail(place, "a parameter needs a name");
            // emplace refuses a name already present, which is how a duplicate shows. The stored i
            // is also the position in parameters, as each pass appends exactly one entry.
            if (!_out->parameterIndex.emplace(p.name, static_cast<int>(i)).second)
                Fail(place, fmt::format("the parameter '{}' is declared twice", p.name));
            _out->parameters.push_back(p);
        }
    }

    int ParameterOf(const std::string& name, const std::string& place) const {
        int p = _out->Parameter(name);
        if (p < 0) Fail(place, fmt::format("there is no parameter '{}'", name));
        return p;
    }

    CompiledLayer Layer(const AnimatorLayerData& data, size_t index) {
        std::string at = fmt::format("layers/{}", index);
        CompiledLayer layer;
        layer.name = data.name;
        layer.weight = math::Clamp01(data.weight);
        layer.mask = data.mask;
        if (data.states.empty()) Fail(at + "/states", "a layer needs at least one state");
        for (size_t s = 0; s < data.states.size(); ++s) {
            // Compares with the earlier states only, so the later of two equal names is the one
            // reported.
            for (size_t t = 0; t < s; ++t)
                if (data.states[t].name == data.states[s].name)
                    Fail(fmt::format("{}/states/{}/name", at, s),
                         fmt::format("the state '{}' is declared twice", data.states[s].name));
            // Appended in the record's order, so an index found by StateIndex in the data also
            // fits the compiled states.
            layer.states.push_back(State(data.states[s], fmt::format("{}/states/{}", at, s)));
        }
        // Transitions are resolved once every state of the layer is known.
        for (size_t s = 0; s < data.states.size(); ++s)
            for (size_t t = 0; t < data.states[s].transitions.size(); ++t)
                layer.states[s].transitions.push_back(Transition(data.states[s].transitions[t], data,
                                                                 fmt::format("{}/states/{}/transitions/{}", at, s, t)));
        for (size_t t = 0; t < data.anyState.size(); ++t)
            layer.anyState.push_back(Transition(data.anyState[t], data, fmt::format("{}/anyState/{}", at, t)));
        layer.defaultState = 0;
        if (!data.defaultState.empty()) {
            layer.defaultState = StateIndex(data, data.defaultState);
            if (layer.defaultState < 0)
                Fail(at + "/defaultState", fmt::format("there is no state '{}'", data.defaultState));
        }
        return layer;
    }

    // Searches the record rather than the compiled layer, with -1 for no match; the caller turns
    // that into an error naming its own place.
    static int StateIndex(const AnimatorLayerData& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    CompiledState State(const AnimatorStateData& data, const std::string& at) {
        CompiledState state;
        state.name = data.name;
        if (state.name.empty()) Fail(at + "/name", "a state needs a name");
        // Zero and negative speeds pass; just NaN and infinity are refused.
        state.speed = data.speed;
        if (!std::isfinite(state.speed)) Fail(at + "/speed", "the speed must be finite");
        if (!data.speedParameter.empty())
            state.speedParameter = FloatParameter(data.speedParameter, at + "/speedParameter");
        // A state with neither is accepted and ends with no motions, provided it names no blend
        // parameter.
        if (!data.clip.empty() && !data.motions.empty()) Fail(at, "a state has a clip or motions, not both");
        if (!data.clip.empty()) {
            // A single clip keeps the default threshold, position and speed of a compiled motion.
            state.motions.push_back(Motion(data.clip, at + "/clip"));
        } else {
            for (size_t m = 0; m < data.motions.size(); ++m) {
                const AnimatorMotion& md = data.motions[m];
                CompiledMotion motion = Motion(md.clip, fmt::format("{}/motions/{}/clip", at, m));
                motion.threshold = md.threshold;
                motion.position = md.position;
                motion.speed = md.speed;
                state.motions.push_back(std::move(motion));
            }
        }
        if (!data.blend.x.empty()) {
            state.parameterX = FloatParameter(data.blend.x, at + "/blend/x");
            state.blend = BlendKind::OneD;
            if (!data.blend.y.empty()) {
                state.parameterY = FloatParameter(data.blend.y, at + "/blend/y");
                state.blend = BlendKind::TwoD;
            }
            if (state.motions.empty()) Fail(at + "/motions", "a blend needs motions");
            // Thresholds 1.5, 0, 3 become 0, 1.5, 3, so neighbours in the list are neighbours on
            // the blend axis. Equal thresholds keep their file order. After this a motion's index
            // may differ from its index in the record, so errors that name a motion must be raised
            // earlier. Two-dimensional blends stay unsorted.
            if (state.blend == BlendKind::OneD)
                std::stable_sort(
                    state.motions.begin(), state.motions.end(),
                    [](const CompiledMotion& a, const CompiledMotion& b) { return a.threshold < b.threshold; });
        } else if (state.motions.size() > 1) {
            Fail(at + "/blend", "several motions need a blend parameter");
        }
        return state;
    }

    // Int parameters are refused too, although they also hold numbers.
    int FloatParameter(const std::string& name, const std::string& place) const {
        int p = ParameterOf(name, place);
        if (_out->parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
            Fail(place, fmt::format("the parameter '{}' is not a float", name));
        return p;
    }

    CompiledMotion Motion(const std::string& clipPath, const std::string& place) {
        if (clipPath.empty()) Fail(place, "a motion needs a clip");
        if (!_resources.Exists(clipPath)) Fail(place, fmt::format("there is no clip '{}'", clipPath));
        CompiledMotion motion;
        motion.clip = _resources.LoadRecord<AnimationClip>(clipPath);
        // "Animations/Human/Walk" gives "Walk". Without a slash, npos + 1 wraps to 0 and the whole
        // path is kept.
        motion.name = clipPath.substr(clipPath.find_last_of('/') + 1);
        if (!motion.clip) throw ReportedFault(clipPath);
        const AnimationClip& clip = *motion.clip;
        if (!std::isfinite(clip.length) || clip.length < 0)
            throw ContentError(clipPath, "/length", "the length must be 0 (the last key) or more");
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            if (clip.tracks[t].bone.empty())
                throw ContentError(clipPath, fmt::format("/tracks/{}/bone", t), "a track needs a bone");
            // trackBones runs parallel to the clip's tracks: entry t is the bone index of track t.
            motion.trackBones.push_back(Bone(clip.tracks[t].bone));
        }
        for (size_t e = 0; e < clip.events.size(); ++e) {
            const AnimationEvent& event = clip.events[e];
            if (event.name.empty())
                throw ContentError(clipPath, fmt::format("/events/{}/name", e), "an event needs a name");
            // An event past the end would never be heard.
            if (!(event.time >= 0 && event.time <= clip.Duration()))
                throw ContentError(clipPath, fmt::format("/events/{}/time", e), "the time must be within the clip");
        }
        return motion;
    }

    // Gives each bone name one index across all clips and layers, in order of first use. A clip
    // with tracks Hips and Spine gets 0 and 1; a later one with Spine and Head gets 1 and 2.
    // Entries must not be removed or reordered, since motions already hold their indices.
    int Bone(const std::string& name) {
        auto it = std::find(_out->bones.begin(), _out->bones.end(), name);
        if (it != _out->bones.end()) return static_cast<int>(it - _out->bones.begin());
        _out->bones.push_back(name);
        return static_cast<int>(_out->bones.size()) - 1;
    }

    CompiledTransition Transition(const AnimatorTransition& data, const AnimatorLayerData& layer,
                                  const std::string& at) {
        CompiledTransition t;
        // "Exit" is not looked up, so target keeps its initial value. The word is taken first, so
        // a state of that name cannot be reached by a transition.
        if (data.to != "Exit") {
            t.target = StateIndex(layer, data.to);
            if (t.target < 0) Fail(at + "/to", fmt::format("there is no state '{}'", data.to));
        }
        if (!std::isfinite(data.duration) || data.duration < 0)
            Fail(at + "/duration", "the duration must be 0 or more");
        t.duration = data.duration;
        t.fixedDuration = data.fixedDuration;
        t.exitTime = data.exitTime;
        t.offset = data.offset;
        // Without either it would be taken in every frame.
        if (data.conditions.empty() && data.exitTime < 0) Fail(at, "a transition needs conditions or an exit time");
        for (size_t c = 0; c < data.conditions.size(); ++c) {
            const AnimatorCondition& cd = data.conditions[c];
            std::string place = fmt::format("{}/conditions/{}/parameter", at, c);
            // ParameterOf throws on an unknown name, so the index is valid for the type lookup
            // that follows.
            CompiledCondition cond{ParameterOf(cd.parameter, place), cd.mode, cd.threshold};
            auto type = _out->parameters[static_cast<size_t>(cond.parameter)].type;
            bool truth = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            // The mode and the type must be of the same kind. If on a Trigger gives true and true
            // and passes; Greater on a Bool gives false and true and fails; Greater on an Int
            // gives false twice and passes.
            if (truth != flag) Fail(place, fmt::format("the parameter '{}' cannot be tested that way", cd.parameter));
            t.conditions.push_back(cond);
        }
        return t;
    }

    // Fills each slot with the bone's standard name, then lets the controller's map replace some.
    // Mapping Head changes slot 5 alone; if a bone is mapped twice, the last entry wins.
    void HumanBones(const AnimatorController& data) {
        for (int b = 0; b < HumanBoneCount; ++b)
            _out->humanBoneNames[static_cast<size_t>(b)] = std::string(HumanBoneName(static_cast<HumanBone>(b)));
        for (size_t i = 0; i < data.humanBones.size(); ++i) {
            auto bone = ParseHumanBone(data.humanBones[i].bone);
            if (!bone)
                Fail(fmt::format("humanBones/{}/bone", i),
                     fmt::format("there is no humanoid bone '{}'", data.humanBones[i].bone));
            _out->humanBoneNames[static_cast<size_t>(*bone)] = data.humanBones[i].name;
        }
    }

    Resources& _resources;
    std::string _path;
    // Null until Run sets it, so the helpers that use it may be called only from there.
    CompiledController* _out = nullptr;
};

}  // namespace

// Each call uses a fresh Compiler, so no bones or parameters carry over between controllers.
// Errors pass through to the caller as exceptions.
std::shared_ptr<const CompiledController> CompileController(Resources& resources, const std::string& path) {
    return Compiler(resources, path).Run();
}

}  // namespace engine::detail
