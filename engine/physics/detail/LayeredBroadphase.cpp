// Routing proxies and queries between the three trees.

#include "engine/physics/detail/LayeredBroadphase.h"

#include <utility>

namespace engine::detail {

namespace {
// Unique ids key the shared pair cache, so each tree counts from far above any the one before reaches. The kinematic
// solids, whose bodies are remade most (a ragdoll's limbs each time it falls or rises), count in the widest range.
constexpr int ApartIds = 1 << 29;
constexpr int SolidIds = 1 << 30;

// A body the solver does not move that has contacts: it meets only dynamic bodies and triggers. A kinematic one
// has a tree of its own; a static one stays in the main tree, where dynamic bodies meet it as before.
bool PlacedSolid(const void* client, bool kinematic) {
    const auto* object = static_cast<const btCollisionObject*>(client);
    return object && (kinematic ? object->isKinematicObject() : object->isStaticOrKinematicObject()) &&
           !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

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

LayeredBroadphase::LayeredBroadphase() {
    _solids.m_gid = SolidIds;
    _apart.m_gid = ApartIds;
}

const btDbvtBroadphase& LayeredBroadphase::TreeOf(const btBroadphaseProxy* proxy) const {
    if (proxy->m_uniqueId > SolidIds) return _solids;
    return proxy->m_uniqueId > ApartIds ? _apart : _main;
}

btDbvtBroadphase& LayeredBroadphase::TreeOf(const btBroadphaseProxy* proxy) {
    return const_cast<btDbvtBroadphase&>(std::as_const(*this).TreeOf(proxy));
}

void LayeredBroadphase::FindPairs(btDbvtBroadphase& in, btDbvtBroadphase& tree, const btDbvtProxy& proxy) {
    NewPairs pairs(tree);
    in.m_sets[1].collideTTpersistentStack(in.m_sets[1].m_root, proxy.leaf, pairs);
    in.m_sets[0].collideTTpersistentStack(in.m_sets[0].m_root, proxy.leaf, pairs);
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
    btDbvtBroadphase& tree = group == 0 || (group & _apartLayers) != 0 ? _apart
                             : PlacedSolid(userPtr, true)              ? _solids
                                                                       : _main;
    // Placed solids never meet one another, so a new one searches only the main tree.
    tree.m_deferedcollide = &tree == &_solids;
    auto* proxy = static_cast<btDbvtProxy*>(
        tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    tree.m_deferedcollide = false;
    if (&tree == &_solids) FindPairs(_main, tree, *proxy);
    if (&tree == &_main && !PlacedSolid(userPtr, false)) FindPairs(_solids, tree, *proxy);
    // A new proxy joins the moving set.
    if (!_movingStale) MovingOf(tree).Add(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    TreeOf(proxy).destroyProxy(proxy, dispatcher);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = TreeOf(absProxy);
    auto& proxy = *static_cast<btDbvtProxy*>(absProxy);
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (&tree == &_solids) {
        if (SetPlacedAabb(tree, proxy, aabbMin, aabbMax)) FindPairs(_main, tree, proxy);
    } else if (object && object->isStaticOrKinematicObject()) {
        if (SetPlacedAabb(tree, proxy, aabbMin, aabbMax)) {
            FindPairs(tree, tree, proxy);
            if (&tree == &_main && !PlacedSolid(object, false)) FindPairs(_solids, tree, proxy);
        }
    } else {
        // Bullet searches the proxy's own tree when it makes its leaf again: from the still set, or updated.
        const bool still = proxy.stage == btDbvtBroadphase::STAGECOUNT;
        const unsigned updates = tree.m_updates_done;
        tree.setAabb(&proxy, aabbMin, aabbMax, dispatcher);
        const bool remade = (still && proxy.stage != btDbvtBroadphase::STAGECOUNT) || tree.m_updates_done != updates;
        if (remade && &tree == &_main) FindPairs(_solids, tree, proxy);
    }
    // Bullet moves a proxy whose bounds are set into the moving set.
    if (!_movingStale) MovingOf(tree).Add(proxy);
}

bool LayeredBroadphase::SetPlacedAabb(btDbvtBroadphase& tree, btDbvtProxy& proxy, const btVector3& aabbMin,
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
    if (!remade) return false;
    tree.m_needcleanup = true;
    return !tree.m_deferedcollide;
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    TreeOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    // The callback keeps its shortened reach from one tree into the next.
    if (WalksMain()) {
        _main.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        _solids.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    }
    if (WalksApart()) _apart.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    if (WalksMain()) {
        _main.aabbTest(aabbMin, aabbMax, callback);
        _solids.aabbTest(aabbMin, aabbMax, callback);
    }
    if (WalksApart()) _apart.aabbTest(aabbMin, aabbMax, callback);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    _main.calculateOverlappingPairs(dispatcher);
    _solids.calculateOverlappingPairs(dispatcher);
    _apart.calculateOverlappingPairs(dispatcher);
    _movingStale = true;
}

void LayeredBroadphase::RefreshMoving() const {
    if (!_movingStale) return;
    for (const btDbvtBroadphase* tree : {&_main, &_solids, &_apart}) {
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
    for (const btDbvtBroadphase* tree : {&_solids, &_apart}) {
        tree->getBroadphaseAabb(low, high);
        aabbMin.setMin(low);
        aabbMax.setMax(high);
    }
}

void LayeredBroadphase::resetPool(btDispatcher* dispatcher) {
    _main.resetPool(dispatcher);
    _solids.resetPool(dispatcher);
    _apart.resetPool(dispatcher);
    _movingStale = true;
    // Bullet starts counting again only in an empty tree.
    if (_solids.m_gid < SolidIds) _solids.m_gid = SolidIds;
    if (_apart.m_gid < ApartIds) _apart.m_gid = ApartIds;
}

}  // namespace engine::detail
