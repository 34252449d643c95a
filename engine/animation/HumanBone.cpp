/*
 * Converts between HumanBone values and their text names through one table indexed by the enum.
 */
#include "engine/animation/HumanBone.h"

#include <array>

namespace engine {

namespace {
// The order must follow the enum, since the value is the index: Chest is 2 in both.
constexpr std::array<std::string_view, HumanBoneCount> Names{
    "Hips",          "Spine",         "Chest",        "UpperChest",   "Neck",         "Head",     "Jaw",
    "LeftEye",       "RightEye",      "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot",    "RightToes",
};
}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    // A negative value becomes a huge size_t, so the one bound check covers both ends.
    auto i = static_cast<size_t>(bone);
    return i < Names.size() ? Names[i] : std::string_view{};
}

std::optional<HumanBone> ParseHumanBone(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

}  // namespace engine
