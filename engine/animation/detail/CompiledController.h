#pragma once
// A controller checked and resolved to indices: what animators run. Built once per controller file and shared.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBone.h"

namespace engine {
class Resources;
}

namespace engine::detail {

// Exit transitions go back to the layer's default state.
inline constexpr int ExitState = -1;

struct CompiledCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct CompiledTransition {
    int target = ExitState;
    float duration = 0;
    bool fixedDuration = true;
    float exitTime = -1;
    float offset = 0;
    std::vector<CompiledCondition> conditions;
};

struct CompiledMotion {
    std::shared_ptr<const AnimationClip> clip;
    // The last part of the clip's path: the name a clip is asked for by.
    std::string name;
    // For each track of the clip, its bone in the controller's bone list.
    std::vector<int> trackBones;
    float threshold = 0;
    Vec2 position{0};
    float speed = 1;
};

enum class BlendKind { Single, OneD, TwoD };

struct CompiledState {
    std::string name;
    std::vector<CompiledMotion> motions;
    BlendKind blend = BlendKind::Single;
    int parameterX = -1, parameterY = -1;
    float speed = 1;
    int speedParameter = -1;
    std::vector<CompiledTransition> transitions;
};

struct CompiledLayer {
    std::string name;
    float weight = 1;
    std::vector<std::string> mask;
    int defaultState = 0;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyState;
};

// Lets parameters be found by a string_view without making a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct CompiledController {
    std::string path;
    std::vector<AnimatorParameter> parameters;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex;
    std::vector<CompiledLayer> layers;
    // Every bone any clip names, once each.
    std::vector<std::string> bones;
    std::array<std::string, HumanBoneCount> humanBoneNames;

    int Parameter(std::string_view name) const;
    int State(int layer, std::string_view name) const;
};

// A fault already logged where it was found (a record that could not be read).
struct ReportedFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads the controller and its clips; throws ContentError naming the file and place of the
// first fault, or ReportedFault.
std::shared_ptr<const CompiledController> CompileController(Resources& resources, const std::string& path);

}  // namespace engine::detail
