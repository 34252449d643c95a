#pragma once
// A trigger's pairs are tested for overlap alone. A trigger needs only whether it and the other shape meet, not the
// depth, normal and points that a solid pair is pushed apart by; Bullet's own test works those out each step, with
// a costly depth search wherever one shape lies deep inside the other (a limb inside a zone, a hit receiver standing
// on the ground mesh).

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Bullet's pair processing, but for a pair with a trigger whose shapes are one convex shape against a convex shape
// or a mesh, neither a compound (other pairs keep Bullet's own test). Such a pair keeps one contact manifold as
// Bullet's own algorithms do (made when first tested, released with the pair), holding one point while the shapes,
// rounded by their margins as Bullet's own test rounds them, meet and none while they do not: so that whatever reads
// the manifolds meets the same manifolds in the same order.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Whether Bullet's test of the pair would leave it as it is, known from the proxies' bounds alone: a pair of two
// convex shapes whose bounds lie farther apart than its manifold's breaking distance, with no point kept to
// refresh. Bullet adds a point only nearer than that distance, and a proxy's bounds hold its shape (widened by the
// contact threshold, and for a moving body over its predicted motion). In a heap nearly half the pairs are such,
// kept by the broadphase's wider leaves.
bool NothingToFind(const btBroadphasePair& pair);

// Whether processing the pair by NearCallback changes nothing but its own manifold: its algorithm, Bullet's for two
// convex shapes or a trigger pair's, is made and holds its manifold, and makes or frees nothing more as it tests.
// Such pairs may be processed side by side, and beside the others taken in turn.
bool KeepsToItsManifold(const btBroadphasePair& pair);

// Whether two convex shapes, rounded by their margins, meet: by Bullet's distance search between their cores, and as
// the trigger pairs ask it, with spheres and capsules against each other and against a box worked out directly where
// the answer is plain (the same answer).
bool ConvexMeetBySearch(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);
bool ConvexShapesMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

}  // namespace engine::detail
