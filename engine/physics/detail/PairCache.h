#pragma once
// Bullet's hashed pair cache, which also knows each proxy's pairs.

#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Bullet finds a proxy's pairs, when the proxy leaves the world or its pairs' algorithms are dropped, by walking
// every pair of the world. A town holds thousands of pairs, and a character that turns into a ragdoll, or one whose
// size changes, takes each of its limbs out and puts it back: every such limb walked them all. Here each proxy's
// partners are kept as pairs come and go, and only its own pairs are visited, in the order Bullet's walk meets them,
// so the list of pairs comes out as Bullet's would.
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
    // Where in the pair list the proxy's pairs are now, lowest first.
    void PlacesOf(const btBroadphaseProxy& proxy);

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> _partners;
    std::vector<int> _places;
};

}  // namespace engine::detail
