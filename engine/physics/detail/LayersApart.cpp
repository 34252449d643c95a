/*
 * Grows a set of layer bits outward from layer 0 until no other layer meets one already in it, and
 * returns the layers left over.
 */
#include "engine/physics/detail/LayersApart.h"

namespace engine::detail {

uint32_t LayersApart(std::span<const uint32_t, LayerCount> masks) {
    // A pair needs each side's mask to hold the other's layer.
    const auto meets = [&](int a, int b) {
        return ((masks[static_cast<size_t>(a)] >> b) & 1u) && ((masks[static_cast<size_t>(b)] >> a) & 1u);
    };
    uint32_t linked = 1u;
    // One pass can miss a link: if 0 meets 5 and 5 meets 2, layer 2 joins only on the second.
    for (bool grew = true; grew;) {
        grew = false;
        for (int a = 0; a < LayerCount; ++a) {
            if ((linked >> a) & 1u) continue;
            for (int b = 0; b < LayerCount; ++b) {
                if (((linked >> b) & 1u) && meets(a, b)) {
                    linked |= 1u << a;
                    grew = true;
                    break;
                }
            }
        }
    }
    return ~linked;
}

}  // namespace engine::detail
