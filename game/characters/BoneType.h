#pragma once
// The bones of a character's physics skeleton, numbered as the humanoid bone list that templates store.

#include <cstdint>

enum class BoneType : int32_t {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
};

inline bool IsChestBone(BoneType b) { return b == BoneType::Hips || b == BoneType::Spine || b == BoneType::Chest; }
inline bool IsHeadBone(BoneType b) { return b == BoneType::Neck || b == BoneType::Head; }
inline bool IsLegBone(BoneType b) {
    auto v = static_cast<int32_t>(b);
    return v >= 1 && v <= 6;
}
