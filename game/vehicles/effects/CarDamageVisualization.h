#pragma once
// Dents a car's meshes where it is struck: a hard enough contact moves the vertices around the contact point by
// an amount that falls off with distance, kicks the car at the contact and reports the hit's strength. Player
// and AI cars have their own tuning. A repair gives the meshes back their recorded vertices.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshFilter;
class Rigidbody;
class Mesh;
}  // namespace engine
class LevelItemCar;

class CarDamageVisualization : public engine::Component {
public:
    // The undented vertices of one filter, one list a mesh of it.
    struct MeshVertices {
        engine::Ref<engine::MeshFilter> MeshFilter;
        std::vector<std::vector<engine::Vec3>> OriginalVertices;
    };

    static void Describe(engine::Fields<CarDamageVisualization>& f);

    // The hit strength 0..1 of a denting contact whose raw strength exceeds 5.
    engine::Event<float> OnDamaged;

    void Awake() override;
    void Start() override;
    void OnEnable() override { _enable = true; }
    void OnDisable() override { _enable = false; }
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ResetVisualChanges();
    // Dents around origin (world) with strength force, clamped to 0..1.
    void OnMeshForce(engine::Vec3 origin, float force);
    // (x, y, z) the origin, w the force; only while denting is on.
    void OnMeshForce(engine::Vec4 originAndForce);

    // The tuning in force: the AI set while the car's AI drives, else the player set.
    float MaxMoveDelta() const { return Ai() ? _maxMoveDeltaAi : _maxMoveDeltaPlayer; }
    float MaxCollisionStrength() const { return Ai() ? _maxCollisionStrengthAi : _maxCollisionStrengthPlayer; }
    float YforceDamp() const { return Ai() ? _yforceDampAi : _yforceDampPlayer; }
    float DemolutionRange() const { return Ai() ? _demolutionRangeAi : _demolutionRangePlayer; }
    float ImpactDirManipulator() const { return Ai() ? _impactDirManipulatorAi : _impactDirManipulatorPlayer; }
    float CollisionImpulse() const { return Ai() ? _collisionImpulseAi : _collisionImpulsePlayer; }

    // The contact rule with the contact's parts, as the physics reports them.
    void OnContact(engine::Vec3 relativeVelocity, engine::Vec3 point, engine::Vec3 contactNormal, float impulse);
    float LastCollisionStrength() const { return _colStrength; }
    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }

private:
    bool Ai() const;
    // The meshes of the filter's own copy (of its run-time mesh or of every part of its model), recording their
    // vertices when first made.
    std::vector<engine::Mesh*> DentableMeshes(engine::MeshFilter& filter);

    float _maxMoveDeltaPlayer = 0.5f;
    float _maxCollisionStrengthPlayer = 50;
    float _yforceDampPlayer = 0.1f;
    float _demolutionRangePlayer = 0.5f;
    float _impactDirManipulatorPlayer = 0;
    float _collisionImpulsePlayer = 7000;
    float _maxMoveDeltaAi = 1;
    float _maxCollisionStrengthAi = 80;
    float _yforceDampAi = 0.1f;
    float _demolutionRangeAi = 1;
    float _impactDirManipulatorAi = 0;
    float _collisionImpulseAi = 3500;
    std::vector<engine::Ref<engine::MeshFilter>> OptionalMeshList;
    // Longest edge (metres of the model) of a dented copy: a body built of a few large faces bends between them.
    float _dentEdge = 0.15f;
    bool _active = true;
    engine::Ref<LevelItemCar> _levelItemCar;
    std::vector<engine::Ref<engine::MeshFilter>> _meshfilters;
    float _sqrDemRange = 0;
    engine::Vec3 _colPointToMe{0.0f};
    float _colStrength = 0;
    bool _enable = false;
    engine::Ref<engine::Rigidbody> _rb;
    std::vector<MeshVertices> _originalMeshVertices;
};
