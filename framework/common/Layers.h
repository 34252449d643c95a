#pragma once
// The physics layers the game names, and the masks of its casts.

#include <cstdint>

namespace Vexmor {

struct Layers {
    // As the content's layer table (Layers) names them; a test holds the two together.
    enum class LayersEnum : int {
        Default = 0,
        IgnoreRaycast = 2,
        OrbitCatch = 4,
        Handles = 5,
        NotPicked = 6,
        Obstacle = 7,
        Character = 8,
        RagDoll = 9,
        Item = 11,
        FirstPersonView = 12,
        Ground = 15,
        Player = 16,
        Climbable = 17,
        GroundTrash = 19,
        Wreck = 20,
        Companion = 22,
        InterestZone = 23,
    };
    static constexpr uint32_t Bit(LayersEnum l) { return 1u << static_cast<int>(l); }
    // Characters, items and the player as well as the ground.
    static constexpr uint32_t GetRoughLayersWithItems() {
        return Bit(LayersEnum::Default) | Bit(LayersEnum::Character) | Bit(LayersEnum::RagDoll) |
               Bit(LayersEnum::Item) | Bit(LayersEnum::Ground) | Bit(LayersEnum::Player);
    }
    // Solid world only.
    static constexpr uint32_t GetRoughLayersWithoutItems() {
        return Bit(LayersEnum::Default) | Bit(LayersEnum::Ground);
    }
    static constexpr int GetEnum(LayersEnum l) { return static_cast<int>(l); }
};

static_assert(Layers::GetRoughLayersWithItems() == 101121);
static_assert(Layers::GetRoughLayersWithoutItems() == 32769);

}  // namespace Vexmor
