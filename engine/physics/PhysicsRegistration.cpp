// The physics folder's types, as scenes and templates name them.

#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Joints.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/LayerTable.h"

namespace engine {

// Gives the enums, records and components of physics their string names in the one registry that
// Types::Global() hands out. Enums and records go in first, then components, with Collider and
// Joint each entered ahead of the types that name them as their second template argument. A new
// collider or joint type belongs below its base in the same way, and a changed string no longer
// matches data that was written with the old one.
void RegisterPhysicsTypes() {
    Types& t = Types::Global();
    t.RegisterEnum<CombineMode>("CombineMode", {{"Average", CombineMode::Average},
                                                {"Minimum", CombineMode::Minimum},
                                                {"Multiply", CombineMode::Multiply},
                                                {"Maximum", CombineMode::Maximum}});
    t.RegisterEnum<JointMotion>(
        "JointMotion",
        {{"Locked", JointMotion::Locked}, {"Limited", JointMotion::Limited}, {"Free", JointMotion::Free}});
    t.RegisterRecord<PhysicsMaterial>("PhysicsMaterial");
    // Here the string and the C++ type differ: data says "LayerTable" where the code says
    // LayerRows.
    t.RegisterRecord<LayerRows>("LayerTable");
    t.RegisterRecord<WheelFrictionCurve>("WheelFrictionCurve");
    t.RegisterRecord<WheelSpring>("WheelSpring");
    t.RegisterComponent<Rigidbody>("Rigidbody");
    t.RegisterComponent<Collider>("Collider");
    t.RegisterComponent<BoxCollider, Collider>("BoxCollider");
    t.RegisterComponent<SphereCollider, Collider>("SphereCollider");
    t.RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
    t.RegisterComponent<MeshCollider, Collider>("MeshCollider");
    t.RegisterComponent<CharacterController, Collider>("CharacterController");
    // Entered without Collider as its base, unlike CharacterController above.
    t.RegisterComponent<WheelCollider>("WheelCollider");
    t.RegisterComponent<Joint>("Joint");
    t.RegisterComponent<FixedJoint, Joint>("FixedJoint");
    t.RegisterComponent<HingeJoint, Joint>("HingeJoint");
    t.RegisterComponent<CharacterJoint, Joint>("CharacterJoint");
    t.RegisterComponent<ConfigurableJoint, Joint>("ConfigurableJoint");
}

}  // namespace engine
