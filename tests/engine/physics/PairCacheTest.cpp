// The pair cache that knows each proxy's pairs leaves the list of pairs as Bullet's own cache does, whatever is added,
// removed or dropped, and drops the algorithms of exactly the pairs Bullet's would.

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/detail/PairCache.h"

namespace {

// An algorithm that does nothing, so that a pair may hold one for the caches to drop.
class Held final : public btCollisionAlgorithm {
public:
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}
};

// The dispatcher's configuration, made before the dispatcher that reads it.
struct Configured {
    btDefaultCollisionConfiguration configuration;
};

// Hands out algorithms from a pool of its own and counts each one it is given back.
class Keeper final : private Configured, public btCollisionDispatcher {
public:
    Keeper() : btCollisionDispatcher(&configuration) {}
    btCollisionAlgorithm* Make() {
        made.push_back(std::make_unique<Slot>());
        return new (made.back()->bytes) Held();
    }
    void freeCollisionAlgorithm(void* algorithm) override { freed.insert(algorithm); }

    struct Slot {
        alignas(Held) unsigned char bytes[sizeof(Held)];
    };
    std::vector<std::unique_ptr<Slot>> made;
    std::set<void*> freed;
};

using Pairs = std::vector<std::pair<int, int>>;

Pairs ListOf(btHashedOverlappingPairCache& cache) {
    Pairs list;
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        list.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return list;
}

// The proxies of pairs that hold no algorithm.
Pairs Bare(btHashedOverlappingPairCache& cache) {
    Pairs bare;
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        if (!pairs[i].m_algorithm) bare.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    std::sort(bare.begin(), bare.end());
    return bare;
}

TEST(PairCache, KeepsThePairsInBulletsOrderThroughAddsRemovalsAndDroppedAlgorithms) {
    constexpr int Proxies = 40;
    std::array<btBroadphaseProxy, Proxies> proxies;
    for (int i = 0; i < Proxies; ++i) {
        proxies[static_cast<size_t>(i)].m_uniqueId = i + 1;
        proxies[static_cast<size_t>(i)].m_collisionFilterGroup = -1;
        proxies[static_cast<size_t>(i)].m_collisionFilterMask = -1;
    }
    btHashedOverlappingPairCache bullet;
    engine::detail::PairCache ours;
    Keeper bulletKeeper, ourKeeper;
    std::mt19937 random(7);
    const auto any = [&] { return &proxies[static_cast<size_t>(random() % Proxies)]; };
    int removedWhole = 0, dropped = 0, crowded = 0;
    for (int step = 0; step < 6000; ++step) {
        const unsigned roll = random() % 100;
        if (roll < 60) {
            btBroadphaseProxy* a = any();
            btBroadphaseProxy* b = any();
            if (a == b) continue;
            btBroadphasePair* mine = ours.addOverlappingPair(a, b);
            btBroadphasePair* theirs = bullet.addOverlappingPair(a, b);
            ASSERT_TRUE(mine && theirs);
            // Some pairs get an algorithm, as the dispatcher gives one to every pair it tests.
            if (!theirs->m_algorithm && roll % 3 == 0) {
                theirs->m_algorithm = bulletKeeper.Make();
                mine->m_algorithm = ourKeeper.Make();
            }
        } else if (roll < 80) {
            btBroadphaseProxy* a = any();
            btBroadphaseProxy* b = any();
            ours.removeOverlappingPair(a, b, &ourKeeper);
            bullet.removeOverlappingPair(a, b, &bulletKeeper);
        } else if (roll < 92) {
            btBroadphaseProxy* a = any();
            ours.removeOverlappingPairsContainingProxy(a, &ourKeeper);
            bullet.removeOverlappingPairsContainingProxy(a, &bulletKeeper);
            ++removedWhole;
        } else {
            btBroadphaseProxy* a = any();
            ours.cleanProxyFromPairs(a, &ourKeeper);
            bullet.cleanProxyFromPairs(a, &bulletKeeper);
            ++dropped;
        }
        ASSERT_EQ(ListOf(ours), ListOf(bullet)) << "after step " << step;
        ASSERT_EQ(Bare(ours), Bare(bullet)) << "after step " << step;
        ASSERT_EQ(ourKeeper.freed.size(), bulletKeeper.freed.size()) << "after step " << step;
        crowded += ours.getNumOverlappingPairs() > 60;
    }
    // The walk saw crowded lists: many whole proxies taken out and algorithms dropped among many pairs.
    EXPECT_GT(removedWhole, 500);
    EXPECT_GT(dropped, 300);
    EXPECT_GT(crowded, 1000) << "steps with many pairs";
    EXPECT_GT(ourKeeper.freed.size(), 500u);
}

}  // namespace
