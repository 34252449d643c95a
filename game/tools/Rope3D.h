#pragma once
// A rope of small bodies, each held to the one before it by a joint with locked position and free rotation;
// pulled harder than its break force, it parts at that joint and the piece before becomes a rope of its own.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class ConfigurableJoint;
class Object;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace Vexmor::Projects::Rope3D {

class Rope3D;

class RopeSegment3D : public engine::Component {
public:
    static void Describe(engine::Fields<RopeSegment3D>& f);

    engine::Ref<engine::Object> Next, Prev;
    engine::Ref<engine::Rigidbody> Rigid;
    engine::Ref<engine::ConfigurableJoint> Joint;
    engine::Ref<Rope3D> Rope;

    void Init(Rope3D& rope, engine::Object* prev, engine::Object* next, float spacing);
    void Awake() override;

private:
    engine::Ref<engine::SphereCollider> _collider, _colliderTrigger;
};

class Rope3D : public engine::Component {
public:
    static void Describe(engine::Fields<Rope3D>& f);

    const std::vector<engine::Ref<RopeSegment3D>>& Segments() const { return _segments; }
    float SegmentSpacing() const { return _segmentSpacing; }
    float BreakForce() const { return _breakForce; }
    // The segment centres as last handed to the tube drawer.
    const std::vector<engine::Vec3>& DrawnPoints() const { return _drawn; }

    void CreateRopeBetweenPoints(engine::Vec3 a, engine::Vec3 b);
    void Spawn(engine::Vec3 place);
    void SpawnNoInit(engine::Vec3 place);
    void InitRope(bool breakRope);
    void CreateJoint(RopeSegment3D& from, RopeSegment3D& to);
    void DestroyJoint(RopeSegment3D& from);
    void ReCalculateDistance();
    void Cut(RopeSegment3D& s);
    void Cut(int pos);
    void Init(std::vector<engine::Ref<RopeSegment3D>> list, float breakForce);
    float GetLength() const;
    void Clear();
    void DestroySegmentAt(int point);
    void Draw();

    void FixedUpdate() override;
    void LateUpdate() override { Draw(); }

private:
    void Copy(std::vector<engine::Ref<RopeSegment3D>> list);
    engine::Object& Container();

    std::string _pathToRope;
    std::string _segmentPrefab;
    engine::Ref<engine::Object> _container;
    std::vector<engine::Ref<RopeSegment3D>> _segments;
    float _breakForce = -1;
    float _segmentSpacing = 0.25f;
    std::vector<engine::Vec3> _drawn;
};

}  // namespace Vexmor::Projects::Rope3D
