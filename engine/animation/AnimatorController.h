#pragma once
// An animator's states and their rules, as data: parameters, layers with masks and weights, states that
// play a clip or blend several by parameters, and transitions between them. One controller serves every
// character built on its skeleton.
//
//     { "parameters": [ { "name": "MoveSpeed", "type": "Float" }, { "name": "Hit", "type": "Trigger" } ],
//       "layers": [ { "name": "Base", "defaultState": "Locomotion", "states": [
//           { "name": "Locomotion", "blend": { "x": "MoveSpeed" },
//             "motions": [ { "clip": "Animations/Human/Idle", "threshold": 0 },
//                          { "clip": "Animations/Human/Walk", "threshold": 1.5 } ] },
//           { "name": "Flinch", "clip": "Animations/Human/Flinch",
//             "transitions": [ { "to": "Locomotion", "exitTime": 0.9, "duration": 0.2 } ] } ],
//         "anyState": [ { "to": "Flinch", "duration": 0.1, "conditions": [ { "parameter": "Hit" } ] } ] } ] }

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    static void Describe(Fields<AnimatorParameter>& f);
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // The starting value: a number, or 0 and 1 for bools.
    float value = 0;
};

// If and IfNot test a bool or trigger; the others compare a number with threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    static void Describe(Fields<AnimatorCondition>& f);
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static void Describe(Fields<AnimatorTransition>& f);
    // A state of the same layer, or "Exit" for the layer's default state.
    std::string to;
    // Cross-fade length: seconds, or a fraction of the state being left when fixedDuration is off.
    float duration = 0.25f;
    bool fixedDuration = true;
    // Taken only once the state has played this far (normalised time); below 0, at any time.
    float exitTime = -1;
    // Where the new state starts, as normalised time.
    float offset = 0;
    std::vector<AnimatorCondition> conditions;
};

// One clip of a state; in a blend, placed at a threshold (1D) or a position (2D).
struct AnimatorMotion {
    static void Describe(Fields<AnimatorMotion>& f);
    std::string clip;
    float threshold = 0;
    Vec2 position{0};
    float speed = 1;
};

// The parameters a state blends its motions by: x alone for 1D, x and y for 2D.
struct AnimatorBlend {
    static void Describe(Fields<AnimatorBlend>& f);
    std::string x;
    std::string y;
};

struct AnimatorStateData {
    static void Describe(Fields<AnimatorStateData>& f);
    std::string name;
    // A single clip, or motions blended by blend.
    std::string clip;
    std::vector<AnimatorMotion> motions;
    AnimatorBlend blend;
    float speed = 1;
    // A float parameter that multiplies the speed.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerData {
    static void Describe(Fields<AnimatorLayerData>& f);
    std::string name;
    // Layer 0 always counts fully; the others blend over what is below them by weight.
    float weight = 1;
    // Bones whose subtrees the layer moves; empty moves all.
    std::vector<std::string> mask;
    // Empty means the first state.
    std::string defaultState;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> anyState;
};

// Which object of the skeleton plays a humanoid bone, where its name differs from the bone's.
struct HumanBoneMapping {
    static void Describe(Fields<HumanBoneMapping>& f);
    std::string bone;
    std::string name;
};

struct AnimatorController {
    static void Describe(Fields<AnimatorController>& f);
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerData> layers;
    std::vector<HumanBoneMapping> humanBones;
};

}  // namespace engine
