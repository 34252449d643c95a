#pragma once
// Bullet's tree broadphase three times over: the layers that can meet the default layer in two trees, the rest apart.

#include <cstdint>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/MovingBounds.h"
#include "engine/physics/detail/PairCache.h"

namespace engine::detail {

// A body whose bounds move tests them against every leaf of its tree, and a sweep walks every leaf along its path.
// Layers that the collision matrix cuts off from the default layer (such as a group of triggers that meet only each
// other) and bodies that meet nothing live in a tree of their own, so a crowd of limbs never walks the trigger
// spheres that sit around each of them. Both trees feed one pair cache; no pair can cross them, as their layers
// never meet. A query walks only the trees that hold the layers it may hit. Of the layers that meet the default
// layer, kinematic bodies that have contacts (animated limbs, controllers' capsules) live in a tree of their own: they
// meet only dynamic bodies and triggers, so a walking limb whose leaf is made again searches the main tree alone, not
// the crowd's other limbs that it can never meet.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // Metres by which the tree's leaf of a body that the solver does not move (an animated limb, a moved static
    // body, a trigger) reaches past its bounds, against Bullet's 5 cm for every proxy. Such a body is placed each
    // frame, and a walking limb leaves a 5 cm leaf at nearly every frame: each time the leaf is made again and
    // both trees are searched for its new pairs. Those bodies meet only dynamic bodies and triggers, so the wider
    // leaf adds few pairs; a solved body keeps Bullet's margin, as in a heap wider leaves would pair every limb.
    static constexpr btScalar PlacedMargin = 0.2f;

    LayeredBroadphase();

    // Proxies made from now on follow these (see LayersApart); the caller remakes those already made on layers that
    // moved.
    void SetApartLayers(uint32_t layers) { _apartLayers = layers; }
    uint32_t ApartLayers() const { return _apartLayers; }

    // Holds the queries made while it lives to the trees that hold these layers; all of them otherwise.
    class Scope {
    public:
        Scope(const LayeredBroadphase& broadphase, uint32_t layers);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const LayeredBroadphase& _broadphase;
        uint32_t _before;
    };

    // Walks the proxies whose bounds meet the box, those that kept still first, in the trees the scope allows, until
    // `found` says yes. A tree's moving set is passed over when none of its proxies on the scope's layers is near.
    template <class Found>
    bool AnyInBox(const btVector3& low, const btVector3& high, Found&& found) const {
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        RefreshMoving();
        for (const btDbvtBroadphase* tree : {&_main, &_solids, &_apart}) {
            if (tree == &_apart ? !WalksApart() : !WalksMain()) continue;
            if (AnyInBox(tree->m_sets[btDbvtBroadphase::FIXED_SET].m_root, box, found)) return true;
            if (MovingOf(*tree).Near(_queryLayers, low, high) &&
                AnyInBox(tree->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root, box, found))
                return true;
        }
        return false;
    }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

private:
    template <class Found>
    static bool AnyInBox(const btDbvtNode* root, const btDbvtVolume& box, Found& found) {
        if (!root) return false;
        btAlignedObjectArray<const btDbvtNode*> stack;
        stack.push_back(root);
        while (stack.size() > 0) {
            const btDbvtNode* node = stack[stack.size() - 1];
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                if (found(*static_cast<btBroadphaseProxy*>(node->data))) return true;
            } else {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            }
        }
        return false;
    }

    const btDbvtBroadphase& TreeOf(const btBroadphaseProxy* proxy) const;
    btDbvtBroadphase& TreeOf(const btBroadphaseProxy* proxy);
    // Bullet's own setting of a proxy's bounds, but with its leaf kept wider (see PlacedMargin). True when the leaf
    // was made again and its new pairs are to be found.
    static bool SetPlacedAabb(btDbvtBroadphase& tree, btDbvtProxy& proxy, const btVector3& aabbMin,
                              const btVector3& aabbMax);
    // Adds the pairs of the proxy of `tree` with the leaves of `in` that its leaf meets, still ones first, as Bullet's
    // own search does.
    static void FindPairs(btDbvtBroadphase& in, btDbvtBroadphase& tree, const btDbvtProxy& proxy);
    MovingBounds& MovingOf(const btDbvtBroadphase& tree) const {
        return &tree == &_main ? _mainMoving : &tree == &_solids ? _solidsMoving : _apartMoving;
    }
    // Bullet moves proxies out of the moving set as it finds pairs; the bounds are made again when next asked.
    void RefreshMoving() const;
    bool WalksMain() const { return (_queryLayers & ~_apartLayers) != 0; }
    bool WalksApart() const { return (_queryLayers & _apartLayers) != 0; }

    // The trees' pairs; made before them and gone after them.
    PairCache _pairs;
    btDbvtBroadphase _main{&_pairs};
    btDbvtBroadphase _solids{&_pairs};
    btDbvtBroadphase _apart{&_pairs};
    uint32_t _apartLayers = 0;
    // What queries may hit just now: state of the query in flight, as Bullet's own ray stacks are.
    mutable uint32_t _queryLayers = AllLayers;
    mutable MovingBounds _mainMoving;
    mutable MovingBounds _solidsMoving;
    mutable MovingBounds _apartMoving;
    mutable bool _movingStale = true;
};

}  // namespace engine::detail
