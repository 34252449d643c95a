// The step's pairs: those that keep to their own manifold side by side, then the others in turn.

#include "engine/physics/detail/StepDispatcher.h"

#include <algorithm>

#include "engine/physics/detail/TriggerPairs.h"

namespace engine::detail {

namespace {

// Below this many pairs to test, waking the other threads costs more than they save. A pair of two sleeping bodies is
// not tested, and a town at rest holds thousands of them.
constexpr size_t MinTestedForThreads = 1024;
// Pairs in one task: enough that taking a task costs little beside it.
constexpr int PairsPerTask = 128;

}  // namespace

void StepDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    // A time-of-impact pass keeps the least time in the shared info, and a deterministic one sorts the pairs first.
    // On one thread there is nothing to share out, so nothing to count.
    if (_threads.Threads() == 1 || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
        info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        return;
    }
    btBroadphasePairArray& all = pairs->getOverlappingPairArray();
    const btNearCallback near = getNearCallback();
    // A pair is tested when one of its bodies is awake. Only the count's size matters, so the near callback's own
    // full check is not made a second time for it.
    const auto tested = [](const btBroadphasePair& pair) {
        return static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->isActive() ||
               static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->isActive();
    };
    // Whether to share the pairs out goes by how many the last step tested: the count is known only once they are
    // passed over, and either way comes out the same.
    if (_lastTested < MinTestedForThreads) {
        _lastTested = 0;
        for (int i = 0; i < all.size(); ++i) {
            _lastTested += tested(all[i]);
            near(all[i], *this, info);
        }
        return;
    }
    const int tasks = (all.size() + PairsPerTask - 1) / PairsPerTask;
    _inTurn.resize(static_cast<size_t>(tasks));
    _testedIn.resize(static_cast<size_t>(tasks));
    // Each task takes its share of the pairs that keep to their manifold and notes the others, in pair order.
    auto alone = [&](size_t /*worker*/, size_t task) {
        std::vector<int>& later = _inTurn[task];
        later.clear();
        size_t count = 0;
        const int from = static_cast<int>(task) * PairsPerTask, to = std::min(from + PairsPerTask, all.size());
        for (int i = from; i < to; ++i) {
            btBroadphasePair& pair = all[i];
            count += tested(pair);
            if (!KeepsToItsManifold(pair)) {
                later.push_back(i);
                continue;
            }
            near(pair, *this, info);
        }
        _testedIn[task] = count;
    };
    _threads.Run(static_cast<size_t>(tasks), alone);
    _lastTested = 0;
    for (size_t t = 0; t < _inTurn.size(); ++t) {
        _lastTested += _testedIn[t];
        for (int i : _inTurn[t]) near(all[i], *this, info);
    }
}

}  // namespace engine::detail
