#pragma once
// The physics layers the game names, and the masks of its casts.

#include <cstdint>

namespace Vexmor {

struct Layers {
    enum class LayersEnum : int {
        Default = 0,
        Item = 11,
        Ground = 15,
        Player = 16,
        RagDoll = 9,
        Character = 8,
        GroundTrash = 19,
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
