#pragma once
// The bones of a humanoid skeleton, found on any character by these names or by its controller's map.

#include <optional>
#include <string_view>

namespace engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    Jaw,
    LeftEye,
    RightEye,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};
inline constexpr int HumanBoneCount = static_cast<int>(HumanBone::RightToes) + 1;

std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> ParseHumanBone(std::string_view name);

}  // namespace engine
