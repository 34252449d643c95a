// Routing proxies and queries between the two trees.

#include "engine/physics/detail/LayeredBroadphase.h"

namespace engine::detail {

namespace {
// Unique ids key the shared pair cache, so the apart tree counts from far above any the main tree reaches.
constexpr int ApartIds = 1 << 30;
}  // namespace

LayeredBroadphase::LayeredBroadphase() : _apart(_main.getOverlappingPairCache()) { _apart.m_gid = ApartIds; }

bool LayeredBroadphase::InApartTree(const btBroadphaseProxy& proxy) const { return proxy.m_uniqueId > ApartIds; }

btDbvtBroadphase& LayeredBroadphase::TreeOf(const btBroadphaseProxy* proxy) {
    return InApartTree(*proxy) ? _apart : _main;
}

LayeredBroadphase::Scope::Scope(const LayeredBroadphase& broadphase, uint32_t layers)
    : _broadphase(broadphase), _before(broadphase._queryLayers) {
    _broadphase._queryLayers = layers;
}

LayeredBroadphase::Scope::~Scope() { _broadphase._queryLayers = _before; }

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    // A group is one layer's bit, or none for a body that meets nothing.
    const auto group = static_cast<uint32_t>(collisionFilterGroup);
    btDbvtBroadphase& tree = group == 0 || (group & _apartLayers) != 0 ? _apart : _main;
    btBroadphaseProxy* proxy =
        tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // A new proxy joins the moving set.
    if (!_movingStale) MovingOf(tree).Add(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    TreeOf(proxy).destroyProxy(proxy, dispatcher);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = TreeOf(proxy);
    tree.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Bullet moves a proxy whose bounds are set into the moving set.
    if (!_movingStale) MovingOf(tree).Add(*proxy);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    const btDbvtBroadphase& tree = InApartTree(*proxy) ? _apart : _main;
    tree.getAabb(proxy, aabbMin, aabbMax);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    // The callback keeps its shortened reach from the first tree into the second.
    if (WalksMain()) _main.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (WalksApart()) _apart.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    if (WalksMain()) _main.aabbTest(aabbMin, aabbMax, callback);
    if (WalksApart()) _apart.aabbTest(aabbMin, aabbMax, callback);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    _main.calculateOverlappingPairs(dispatcher);
    _apart.calculateOverlappingPairs(dispatcher);
    _movingStale = true;
}

void LayeredBroadphase::RefreshMoving() const {
    if (!_movingStale) return;
    for (const btDbvtBroadphase* tree : {&_main, &_apart}) {
        MovingBounds& bounds = MovingOf(*tree);
        bounds.Clear();
        // The moving set's proxies are those on the stage lists below the last, which holds the still ones.
        for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
            for (const btDbvtProxy* p = tree->m_stageRoots[stage]; p; p = p->links[1]) bounds.Add(*p);
    }
    _movingStale = false;
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 low, high;
    _main.getBroadphaseAabb(aabbMin, aabbMax);
    _apart.getBroadphaseAabb(low, high);
    aabbMin.setMin(low);
    aabbMax.setMax(high);
}

void LayeredBroadphase::resetPool(btDispatcher* dispatcher) {
    _main.resetPool(dispatcher);
    _apart.resetPool(dispatcher);
    _movingStale = true;
    // Bullet starts counting again only in an empty tree.
    if (_apart.m_gid < ApartIds) _apart.m_gid = ApartIds;
}

}  // namespace engine::detail
