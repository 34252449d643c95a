// The yardstick scene's layout: one ragdoll's limbs, the pile and the box field.

#include "engine/physics/Yardstick.h"

#include <cmath>

namespace engine::yardstick {

// Lays the scene out from fixed tables and index arithmetic, with nothing random, so equal
// arguments give equal layouts. The limb table describes one ragdoll standing with its feet at the
// origin; a pose from the pile then places that whole figure, and the static boxes give it ground
// and surroundings. The functions share no state and can be called in any order. A limb's parent
// is an index into the same table and comes earlier than the limb itself, so a caller that builds
// in table order finds the parent already made.
const std::array<Limb, LimbCount>& RagdollLimbs() {
    // Neighbouring masses stay within a factor of three: large ratios tear joints.
    static const std::array<Limb, LimbCount> limbs{{
        {"Pelvis", -1, {0, 1.0f, 0}, 1, 0.14f, 0.36f, 10, JointKind::Ragdoll, {}, {}, 0, 0, 0, 0},
        {"Chest", 0, {0, 1.36f, 0}, 1, 0.15f, 0.40f, 10, JointKind::Ragdoll, {0, 1.17f, 0}, {0, 1, 0}, -20, 20, 30, 30},
        {"Head", 1, {0, 1.72f, 0}, 1, 0.11f, 0.26f, 5, JointKind::Ragdoll, {0, 1.57f, 0}, {0, 1, 0}, -40, 40, 40, 40},
        {"UpperArmL",
         1,
         {-0.36f, 1.46f, 0},
         0,
         0.055f,
         0.32f,
         5,
         JointKind::Ragdoll,
         {-0.2f, 1.46f, 0},
         {-1, 0, 0},
         -30,
         30,
         70,
         70},
        {"ForearmL",
         3,
         {-0.66f, 1.46f, 0},
         0,
         0.045f,
         0.30f,
         4,
         JointKind::Hinge,
         {-0.51f, 1.46f, 0},
         {0, 1, 0},
         -130,
         0,
         0,
         0},
        {"UpperArmR",
         1,
         {0.36f, 1.46f, 0},
         0,
         0.055f,
         0.32f,
         5,
         JointKind::Ragdoll,
         {0.2f, 1.46f, 0},
         {1, 0, 0},
         -30,
         30,
         70,
         70},
        {"ForearmR",
         5,
         {0.66f, 1.46f, 0},
         0,
         0.045f,
         0.30f,
         4,
         JointKind::Hinge,
         {0.51f, 1.46f, 0},
         {0, 1, 0},
         0,
         130,
         0,
         0},
        {"ThighL",
         0,
         {-0.1f, 0.68f, 0},
         1,
         0.07f,
         0.46f,
         7,
         JointKind::Ragdoll,
         {-0.1f, 0.9f, 0},
         {0, -1, 0},
         -15,
         15,
         60,
         30},
        {"ShinL",
         7,
         {-0.1f, 0.26f, 0},
         1,
         0.055f,
         0.44f,
         4,
         JointKind::Hinge,
         {-0.1f, 0.47f, 0},
         {1, 0, 0},
         -120,
         0,
         0,
         0},
        {"ThighR",
         0,
         {0.1f, 0.68f, 0},
         1,
         0.07f,
         0.46f,
         7,
         JointKind::Ragdoll,
         {0.1f, 0.9f, 0},
         {0, -1, 0},
         -15,
         15,
         60,
         30},
        {"ShinR",
         9,
         {0.1f, 0.26f, 0},
         1,
         0.055f,
         0.44f,
         4,
         JointKind::Hinge,
         {0.1f, 0.47f, 0},
         {1, 0, 0},
         -120,
         0,
         0,
         0},
    }};
    return limbs;
}

std::vector<Pose> PileStarts(int ragdolls) {
    // A heap of five columns, each ragdoll lying across the one below and every one at its own height, so that
    // none starts inside another and they land on each other.
    constexpr float Gap = 0.4f;
    constexpr int Columns = 5;
    static const Vec3 columns[Columns] = {
        {0, 0, 0}, {1.2f, 0, 0.3f}, {-1.2f, 0, -0.3f}, {0.3f, 0, 1.2f}, {-0.3f, 0, -1.2f}};
    std::vector<Pose> out;
    for (int i = 0; i < ragdolls; ++i) {
        Pose p;
        // The height grows with i over all the columns together: ragdoll 7 goes to column 2 at 0.3
        // + 0.4 * 7 = 3.1 m, and two neighbours in one column are 5 * 0.4 = 2 m apart.
        p.position = columns[i % Columns] + Vec3{0.0f, 0.3f + Gap * static_cast<float>(i), 0.0f};
        // The right-hand factor acts first and tips the standing figure to lie along Z; the left
        // one then turns every second layer of five by 90 degrees. Ragdolls 0 to 4 lie along Z, 5
        // to 9 along X.
        p.rotation = math::AngleAxis(90.0f * static_cast<float>((i / Columns) % 2), math::Up) *
                     math::AngleAxis(90.0f, math::Right);
        out.push_back(p);
    }
    return out;
}

std::vector<StaticBox> StaticBoxes(int count) {
    std::vector<StaticBox> out;
    // Centre -0.5 with half height 0.5 puts the top of the slab at height 0, where the boxes
    // stand.
    out.push_back({{0, -0.5f, 0}, {200, 0.5f, 200}});
    // The 16 spare cells pay for those the clear middle skips: 9 when side is even (offsets -5, 0,
    // 5), 4 when it is odd (-2.5, 2.5). For 3000 boxes side is 55, which leaves 3025 - 4 = 3021
    // cells.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) + 16.0f)));
    constexpr float Spacing = 5.0f;
    // The slab is already in the list, so the test is <= count: filling ends at count boxes plus
    // the slab, and a count of 0 gives the slab alone.
    for (int gx = 0; gx < side && static_cast<int>(out.size()) <= count; ++gx) {
        for (int gz = 0; gz < side && static_cast<int>(out.size()) <= count; ++gz) {
            const float x = (static_cast<float>(gx) - 0.5f * static_cast<float>(side)) * Spacing;
            const float z = (static_cast<float>(gz) - 0.5f * static_cast<float>(side)) * Spacing;
            // The middle stays clear for the pile.
            if (std::abs(x) < 6.0f && std::abs(z) < 6.0f) continue;
            // Half heights run from 0.5 to 1.5 in steps of 0.25; cell (1, 2) gives 13 % 5 = 3, so
            // 1.25. Using h as the centre's height too rests the box on the ground.
            const float h = 0.5f + 0.25f * static_cast<float>((gx * 7 + gz * 3) % 5);
            out.push_back({{x, h, z}, {1.0f, h, 1.0f}});
        }
    }
    return out;
}

}  // namespace engine::yardstick
