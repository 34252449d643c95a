// Each proxy's pairs, kept beside Bullet's own list of them.

#include "engine/physics/detail/PairCache.h"

#include <algorithm>

namespace engine::detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // Adding a pair that is already there finds it.
    if (getNumOverlappingPairs() > before) Link(proxy0, proxy1);
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() < before) Unlink(proxy0, proxy1);
    return data;
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    PlacesOf(*proxy);
    // Bullet's walk goes up the list and removes each of the proxy's pairs as it meets it; a removal moves the last
    // pair into the place it leaves, and when that pair is the proxy's too the walk meets it there next.
    size_t next = 0, end = _places.size();
    while (next < end) {
        const int place = _places[next];
        const int last = getNumOverlappingPairs() - 1;
        const btBroadphasePair& pair = getOverlappingPairArray()[place];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (place != last && _places[end - 1] == last) {
            _places[next] = place;
            --end;
        } else {
            ++next;
        }
    }
    // The proxy is going: its list goes with it.
    _partners.erase(proxy);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    PlacesOf(*proxy);
    for (int place : _places) cleanOverlappingPair(getOverlappingPairArray()[place], dispatcher);
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    _partners[a].push_back(b);
    _partners[b].push_back(a);
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // A list that empties keeps its room: pairs of a moving proxy come and go at every few steps.
    const auto drop = [this](const btBroadphaseProxy* from, const btBroadphaseProxy* partner) {
        const auto found = _partners.find(from);
        if (found == _partners.end()) return;
        std::vector<btBroadphaseProxy*>& list = found->second;
        const auto at = std::find(list.begin(), list.end(), partner);
        if (at == list.end()) return;
        *at = list.back();
        list.pop_back();
    };
    drop(a, b);
    drop(b, a);
}

void PairCache::PlacesOf(const btBroadphaseProxy& proxy) {
    _places.clear();
    const auto found = _partners.find(&proxy);
    if (found == _partners.end()) return;
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (btBroadphaseProxy* partner : found->second)
        if (const btBroadphasePair* pair = findPair(const_cast<btBroadphaseProxy*>(&proxy), partner))
            _places.push_back(static_cast<int>(pair - first));
    std::sort(_places.begin(), _places.end());
}

}  // namespace engine::detail
