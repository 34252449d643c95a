// Routing proxies and queries between the two trees.

#include "engine/physics/detail/LayeredBroadphase.h"

namespace engine::detail {

namespace {
// Unique ids key the shared pair cache, so the apart tree counts from far above any the main tree reaches.
constexpr int ApartIds = 1 << 30;

// The pairs a moved leaf meets, added as Bullet's own search for a moved proxy adds them.
struct NewPairs final : btDbvt::ICollide {
    explicit NewPairs(btDbvtBroadphase& tree) : tree(tree) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        tree.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
        ++tree.m_newpairs;
    }
    btDbvtBroadphase& tree;
};

void Unlink(btDbvtProxy& item, btDbvtProxy*& list) {
    if (item.links[0])
        item.links[0]->links[1] = item.links[1];
    else
        list = item.links[1];
    if (item.links[1]) item.links[1]->links[0] = item.links[0];
}

void Link(btDbvtProxy& item, btDbvtProxy*& list) {
    item.links[0] = nullptr;
    item.links[1] = list;
    if (list) list->links[0] = &item;
    list = &item;
}
}  // namespace

LayeredBroadphase::LayeredBroadphase() { _apart.m_gid = ApartIds; }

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
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object && object->isStaticOrKinematicObject())
        SetPlacedAabb(tree, *static_cast<btDbvtProxy*>(proxy), aabbMin, aabbMax);
    else
        tree.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // Bullet moves a proxy whose bounds are set into the moving set.
    if (!_movingStale) MovingOf(tree).Add(*proxy);
}

void LayeredBroadphase::SetPlacedAabb(btDbvtBroadphase& tree, btDbvtProxy& proxy, const btVector3& aabbMin,
                                      const btVector3& aabbMax) {
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool remade = true;
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        // From the still set into the moving one.
        tree.m_sets[1].remove(proxy.leaf);
        box.Expand(btVector3(PlacedMargin, PlacedMargin, PlacedMargin));
        proxy.leaf = tree.m_sets[0].insert(box, &proxy);
    } else {
        ++tree.m_updates_call;
        // Made again, wider, only once the bounds leave the leaf.
        remade = tree.m_sets[0].update(proxy.leaf, box, PlacedMargin);
        if (remade) ++tree.m_updates_done;
    }
    Unlink(proxy, tree.m_stageRoots[proxy.stage]);
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    proxy.stage = tree.m_stageCurrent;
    Link(proxy, tree.m_stageRoots[tree.m_stageCurrent]);
    if (!remade) return;
    tree.m_needcleanup = true;
    if (tree.m_deferedcollide) return;
    NewPairs pairs(tree);
    tree.m_sets[1].collideTTpersistentStack(tree.m_sets[1].m_root, proxy.leaf, pairs);
    tree.m_sets[0].collideTTpersistentStack(tree.m_sets[0].m_root, proxy.leaf, pairs);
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
