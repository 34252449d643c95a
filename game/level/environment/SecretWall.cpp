/*
 * Breaks a wall into loose physics bodies. Damage stores the hit direction and calls DestroyWall,
 * which frees and pushes each piece, sets its removal time and then destroys the wall's own
 * object. Run as an action with no hit before it, DestroyWall has a zero direction and the pieces
 * only scatter.
 */
#include "game/level/environment/SecretWall.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

void SecretWall::Describe(engine::Fields<SecretWall>& f) {
    f.Add("_container", &SecretWall::_container).Add("_destroyed", &SecretWall::_destroyed);
    f.Action("DestroyWall", &SecretWall::DestroyWall);
}

void SecretWall::Damage(HitInformation& hitInfo) {
    _dir = hitInfo.Direction;
    DestroyWall();
}

void SecretWall::DestroyWall() {
    if (_destroyed) return;
    _destroyed = true;
    engine::World& world = GetWorld();
    if (engine::Object* container = _container.Get()) {
        std::vector<engine::Object*> pieces;
        pieces.reserve(static_cast<size_t>(container->ChildCount()));
        // Listed first because detaching a piece changes the container's children, and looping
        // over them directly would skip some.
        for (int i = 0; i < container->ChildCount(); ++i) pieces.push_back(&container->Child(i));
        for (engine::Object* piece : pieces) {
            auto* body = piece->GetComponent<engine::Rigidbody>();
            piece->SetParent(nullptr);
            std::vector<engine::Collider*> colliders;
            piece->GetComponents<engine::Collider>(colliders);
            for (auto* c : colliders) c->SetEnabled(true);
            if (body) {
                // Comes before the force and torque, which a kinematic body ignores.
                body->SetKinematic(false);
                // For a unit direction, the random part of up to 300 leaves at least 700 along the
                // hit.
                body->AddForce(_dir * HitForce + world.Random().InsideUnitSphere() * ScatterForce);
                body->AddTorque(world.Random().InsideUnitSphere() * SpinTorque);
            }
            world.Destroy(*piece, PieceSeconds);
        }
    }
    world.Destroy(GetObject());
}
