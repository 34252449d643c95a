// The step's pairs: those that keep to their own manifold side by side, then the others in turn.

#include "engine/physics/detail/StepDispatcher.h"

#include <algorithm>

#include "engine/physics/detail/TriggerPairs.h"

namespace engine::detail {

namespace {

// Below this many pairs, waking the other threads costs more than they save.
constexpr int MinPairsForThreads = 256;
// Pairs in one task: enough that taking a task costs little beside it.
constexpr int PairsPerTask = 64;

}  // namespace

void StepDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    btBroadphasePairArray& all = pairs->getOverlappingPairArray();
    // A time-of-impact pass keeps the least time in the shared info, and a deterministic one sorts the pairs first.
    if (_threads.Threads() == 1 || all.size() < MinPairsForThreads ||
        info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        return;
    }
    const btNearCallback near = getNearCallback();
    const int tasks = (all.size() + PairsPerTask - 1) / PairsPerTask;
    _inTurn.resize(static_cast<size_t>(tasks));
    // Each task takes its share of the pairs that keep to their manifold and notes the others, in pair order.
    auto alone = [&](size_t /*worker*/, size_t task) {
        std::vector<int>& later = _inTurn[task];
        later.clear();
        const int from = static_cast<int>(task) * PairsPerTask, to = std::min(from + PairsPerTask, all.size());
        for (int i = from; i < to; ++i) {
            btBroadphasePair& pair = all[i];
            if (!KeepsToItsManifold(pair)) {
                later.push_back(i);
                continue;
            }
            near(pair, *this, info);
        }
    };
    _threads.Run(static_cast<size_t>(tasks), alone);
    for (const std::vector<int>& later : _inTurn)
        for (int i : later) near(all[i], *this, info);
}

}  // namespace engine::detail
