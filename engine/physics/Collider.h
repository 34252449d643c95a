#pragma once
// The base of every collider component. A collider belongs to the nearest rigid body on its object or
// above it; without one it stands still on a body of its own.

#include <optional>
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    static void Describe(Fields<Collider>& fields);

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's space, before its scale.
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    const PhysicsMaterial& Material() const { return _materialValues; }
    void SetMaterial(const PhysicsMaterial& material);
    // The body this collider moves with, or null for a collider that stands on its own.
    Rigidbody* AttachedRigidbody() const;
    // World bounds as placed now; empty before creation.
    Bounds GetBounds() const;
    // The nearest point of the collider to point; the point itself when inside.
    Vec3 ClosestPoint(Vec3 point) const;

    // The collider in the physics world; none before creation or while its object is being destroyed.
    ColliderId Id() const { return _id; }
    // The body it lies on in the physics world: the attached rigid body's or its own.
    BodyId Body() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

    // The engine's side: places the collider again on the body that it belongs to now.
    void Rebuild();

protected:
    // The shape in the object's own space, before its scale.
    virtual ShapeDesc Shape() const = 0;
    // Kind of the body of a collider that has no rigid body: static, or kinematic for a moved capsule.
    virtual BodyKind OwnBodyKind() const { return BodyKind::Static; }
    // False while the shape has nothing to be made of yet (a mesh not yet given).
    virtual bool HasShape() const { return true; }
    // Whether the collider joins a rigid body above it.
    virtual bool JoinsRigidbody() const { return true; }
    // Sizes or kind changed: rebuild the shape.
    void ShapeChanged();
    PhysicsSystem* System() const;
    BodyId OwnBody() const { return _ownBody; }

private:
    struct Placement {
        Pose local;
        ShapeDesc shape;
        // What the shape was scaled by: the collider's own scale on a body of its own or of its own object, else its
        // scale relative to its body's, which applies its own on top.
        Vec3 scale{1.0f};
    };
    friend class PhysicsSystem;
    void Create();
    void Remove();
    // Follows the object's move: the body it owns, or its place on the body it joins.
    void ApplyMove();
    // Whether a move of its object reaches the simulation with its body's move, with nothing of its own to pass on.
    bool MovesWithItsBody() const;
    // The layer in the simulation of the one body that passing its move on can change, or -1 when it may reach
    // another body.
    int MovedLayer() const;
    Placement PlaceOn(const Rigidbody* body) const;
    void LoadMaterial();

    bool _isTrigger = false;
    Vec3 _center{0.0f};
    // A physics material record's path; empty for the default material.
    std::string _material;
    PhysicsMaterial _materialValues;
    bool _materialLoaded = false;

    mutable PhysicsSystem* _system = nullptr;
    ColliderId _id;
    BodyId _ownBody;
    Handle _attached;
    Vec3 _appliedScale{1.0f};
    // Where on its body it was last placed, so that moves of the whole body cost nothing here.
    Pose _appliedLocal;
    bool _moveOwed = false;  // listed with the system, to be applied on its next read
    int _owedList = 0;       // the system's list it waits in while owed
};

}  // namespace engine
