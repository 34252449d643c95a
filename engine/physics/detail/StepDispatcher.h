#pragma once
// Bullet's pass over the step's pairs, with the pairs that keep to their own manifold spread over the step threads.

#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/StepThreads.h"

namespace engine::detail {

// A pair that already has its algorithm and manifold only updates that manifold's points (KeepsToItsManifold);
// every other pair may make or free algorithms and manifolds from the dispatcher's shared pools and lists. The first
// kind is processed side by side on the step threads, the second after it in pair order on the stepping thread. Since
// only the second kind adds manifolds to the dispatcher's list or takes them out, and in the order Bullet's own pass
// does, the list, and so the solve that reads it, comes out as on one thread.
class StepDispatcher final : public btCollisionDispatcher {
public:
    StepDispatcher(btCollisionConfiguration* configuration, StepThreads& threads)
        : btCollisionDispatcher(configuration), _threads(threads) {}

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    StepThreads& _threads;
    // Each task's pairs of the second kind, by their place in the pair list, and how many of its pairs it tested.
    std::vector<std::vector<int>> _inTurn;
    std::vector<size_t> _testedIn;
    // Pairs with an awake body in the last step: those the near callback tests.
    size_t _lastTested = 0;
};

}  // namespace engine::detail
