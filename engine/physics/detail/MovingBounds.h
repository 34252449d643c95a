#pragma once
// Where the proxies a broadphase tree keeps among its moving ones lie, layer by layer, at most.

#include <array>
#include <bit>
#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// A tree keeps what moved lately in a set of its own. A query for a few layers (a character's ground check inside
// a heap of limbs) need not walk that set when none of its proxies on those layers is near: this keeps, for each
// layer, a box around them. The box may be larger than they are, never smaller.
class MovingBounds {
public:
    void Clear() { _boxes.fill(Box{}); }

    void Add(const btBroadphaseProxy& proxy) {
        for (auto group = static_cast<uint32_t>(proxy.m_collisionFilterGroup); group != 0; group &= group - 1) {
            Box& box = _boxes[static_cast<size_t>(std::countr_zero(group))];
            box.low.setMin(proxy.m_aabbMin);
            box.high.setMax(proxy.m_aabbMax);
        }
    }

    // Whether a proxy on one of these layers may meet the box.
    bool Near(uint32_t layers, const btVector3& low, const btVector3& high) const {
        for (; layers != 0; layers &= layers - 1) {
            const Box& box = _boxes[static_cast<size_t>(std::countr_zero(layers))];
            if (box.low.x() <= high.x() && box.low.y() <= high.y() && box.low.z() <= high.z() &&
                low.x() <= box.high.x() && low.y() <= box.high.y() && low.z() <= box.high.z())
                return true;
        }
        return false;
    }

private:
    struct Box {
        btVector3 low{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
        btVector3 high{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    };
    std::array<Box, 32> _boxes{};
};

}  // namespace engine::detail
