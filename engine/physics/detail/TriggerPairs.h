#pragma once
// A trigger's pairs are tested for overlap alone. A trigger needs only whether it and the other shape meet, not the
// depth, normal and points that a solid pair is pushed apart by; Bullet's own test works those out each step, with
// a costly depth search wherever one shape lies deep inside the other (a limb inside a zone, a hit receiver standing
// on the ground mesh).

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Whether the two objects' shapes meet: rounded by their margins, as Bullet's own test rounds them. Convex against
// convex or against a mesh; false for anything else (see HandlesTriggerPair).
bool ShapesMeet(const btCollisionObject& a, const btCollisionObject& b);

// A pair with a trigger whose shapes ShapesMeet answers: one convex shape, the other convex or a mesh, neither a
// compound. Other trigger pairs keep Bullet's own test.
bool HandlesTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

// Bullet's pair processing, but for the trigger pairs above, which keep one contact manifold each as Bullet's own
// algorithms do (made when first tested, released with the pair), holding one point while the shapes meet and none
// while they do not: so that whatever reads the manifolds meets the same manifolds in the same order.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace engine::detail
