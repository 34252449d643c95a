#pragma once
// The base of the joint components: ties its object's rigid body to another body, or to a point of the world.

#include <limits>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
public:
    static void Describe(Fields<Joint>& fields);

    // None ties the body to the world.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // In the object's space, before its scale.
    Vec3 Anchor() const { return _anchor; }
    void SetAnchor(Vec3 anchor);
    Vec3 Axis() const { return _axis; }
    void SetAxis(Vec3 axis);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // In the connected body's space, or in world space for a joint to the world.
    Vec3 ConnectedAnchor() const { return _connectedAnchor; }
    // For a joint to the world this moves the anchor, and the joint pulls the body after it each step.
    void SetConnectedAnchor(Vec3 anchor);
    // The load in newtons past which the joint breaks and its component goes; negative never breaks.
    float BreakForce() const { return _breakForce; }
    void SetBreakForce(float force);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    // Force the joint carried in the last step, in newtons.
    Vec3 CurrentForce() const;
    float Load() const;

    JointId Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The engine's side: the world broke the joint under this load.
    void Broken(float load);

protected:
    // The kind and its limits; the base fills in the bodies, anchors and break force.
    virtual void Fill(JointDesc& desc) const = 0;
    // Limits or kind changed.
    void Rebuild();

private:
    void Create();
    void Remove();
    PhysicsWorld* Live() const;

    Ref<Rigidbody> _connectedBody;
    Vec3 _anchor{0.0f};
    Vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _autoConfigureConnectedAnchor = true;
    Vec3 _connectedAnchor{0.0f};
    float _breakForce = -1.0f;
    bool _enableCollision = false;
    // More solver iterations for this joint; 0 keeps the world's.
    int _solverIterations = 0;
    JointId _id;
};

}  // namespace engine
