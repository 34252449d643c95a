/*
 * Turns physics contacts into moved vertices. OnCollisionEnter hands one contact to OnContact,
 * which works out a strength, kicks the body, raises OnDamaged and calls OnMeshForce; that walks
 * the filters gathered in Start and shifts the vertices near the point. DentableMeshes stands
 * between the dents and the models: it gives a filter meshes of its own and keeps their undented
 * vertices, which ResetVisualChanges writes back. Until Start has run, the filter list is empty
 * and the squared range is zero, so no dent can land.
 */
#include "game/vehicles/effects/CarDamageVisualization.h"

#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"
#include "game/vehicles/LevelItemCar.h"

namespace math = engine::math;
using engine::Vec3;

namespace {

// Whether a dent within the squared range round the origin can reach a vertex of the filter's meshes, placed as the
// dent places them: the box round each mesh, placed alike, holds all its vertices. A filter out of reach keeps
// sharing its model, which a car's own copy of every part it was ever struck near would double.
bool WithinReach(const engine::MeshFilter& filter, Vec3 P, engine::Quat R, Vec3 s, Vec3 origin, float sqrRange) {
    // Takes the run-time mesh before the model, the same choice DentableMeshes makes, so the test
    // looks at the meshes that would be dented.
    std::vector<const engine::Mesh*> meshes;
    if (const engine::Mesh* mesh = filter.RuntimeMesh())
        meshes.push_back(mesh);
    else if (const engine::RenderModel* model = filter.Model())
        for (const engine::RenderModelPart& part : model->parts) meshes.push_back(part.mesh.get());
    for (const engine::Mesh* mesh : meshes) {
        const engine::Bounds& box = mesh ? mesh->LocalBounds() : engine::Bounds::Empty();
        if (box.IsEmpty()) continue;
        engine::Bounds placed = engine::Bounds::Empty();
        // The bits of c pick the corner: c = 5 (binary 101) gives max x, min y, max z. All eight
        // are needed because after a rotation a different corner may be the outermost on each
        // axis.
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y,
                              c & 4 ? box.max.z : box.min.z};
            placed.Encapsulate(P + R * (s * corner));
        }
        // The clamp gives the point of the box nearest to the origin, so d is zero for an origin
        // inside it. With the box from x = 1 to 3 and the origin at x = 0.8, level with it on the
        // other axes, d is 0.2 long and 0.04 is compared with the squared range. The box may be
        // roomier than the mesh, so true promises no moved vertex.
        const Vec3 d = glm::clamp(origin, placed.min, placed.max) - origin;
        if (glm::dot(d, d) < sqrRange) return true;
    }
    return false;
}
// Newton seconds of the kick at full strength.
constexpr float KickImpulse = 25000;
// Raw strength above which a dent is reported.
constexpr float ReportedStrength = 5;

// From a toward b by t, turning rather than cutting across; only the direction is used.
Vec3 SlerpDirection(Vec3 a, Vec3 b, float t) {
    // At the ends, or when one direction has no length, the other is returned as it is; the sine
    // weights below would have nothing to turn between.
    t = math::Clamp01(t);
    const Vec3 na = math::Normalized(a), nb = math::Normalized(b);
    if (t <= 0 || nb == Vec3{0.0f}) return na;
    if (t >= 1 || na == Vec3{0.0f}) return nb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. For a right angle and t = 0.5 both weights come to about 0.707, the
    // direction halfway between.
    const float angle = std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f));
    // Nearly equal directions would divide by a sine close to zero.
    if (angle < 1e-5f) return na;
    const float s = std::sin(angle);
    return na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
}
}  // namespace

void CarDamageVisualization::Describe(engine::Fields<CarDamageVisualization>& f) {
    using C = CarDamageVisualization;
    // The component references, the gathered filters and the recorded vertices are not listed
    // here; Awake, Start and the first dent fill them.
    f.Add("_maxMoveDeltaPlayer", &C::_maxMoveDeltaPlayer)
        .Add("_maxCollisionStrengthPlayer", &C::_maxCollisionStrengthPlayer)
        .Add("_yforceDampPlayer", &C::_yforceDampPlayer)
        .Add("_demolutionRangePlayer", &C::_demolutionRangePlayer)
        .Add("_impactDirManipulatorPlayer", &C::_impactDirManipulatorPlayer)
        .Add("_collisionImpulsePlayer", &C::_collisionImpulsePlayer)
        .Add("_maxMoveDeltaAi", &C::_maxMoveDeltaAi)
        .Add("_maxCollisionStrengthAi", &C::_maxCollisionStrengthAi)
        .Add("_yforceDampAi", &C::_yforceDampAi)
        .Add("_demolutionRangeAi", &C::_demolutionRangeAi)
        .Add("_impactDirManipulatorAi", &C::_impactDirManipulatorAi)
        .Add("_collisionImpulseAi", &C::_collisionImpulseAi)
        .Add("OptionalMeshList", &C::OptionalMeshList)
        .Add("_dentEdge", &C::_dentEdge)
        .Add("_active", &C::_active)
        .Add("_colStrength", &C::_colStrength)
        .Action("ResetVisualChanges", &C::ResetVisualChanges);
}

// A car without a LevelItemCar counts as the player's. The tuning getters ask this at each call,
// so they follow a change of driver at once.
bool CarDamageVisualization::Ai() const {
    const LevelItemCar* car = _levelItemCar.Get();
    return car && car->AiIsEnable;
}

void CarDamageVisualization::Awake() {
    _levelItemCar = GetComponent<LevelItemCar>();
    _rb = GetComponent<engine::Rigidbody>();
}

void CarDamageVisualization::Start() {
    // A filled OptionalMeshList limits denting to its filters; an empty one means the filters
    // found on the object and its children.
    _meshfilters = OptionalMeshList;
    if (_meshfilters.empty()) {
        std::vector<engine::MeshFilter*> all;
        GetObject().GetComponentsInChildren(all, true);
        for (engine::MeshFilter* filter : all) _meshfilters.emplace_back(filter);
    }
    // Squared once, with the tuning in force at this moment, so that the vertex loop can compare
    // squared distances without a root.
    const float range = DemolutionRange();
    _sqrDemRange = range * range;
}

// The pointers returned are not owned; the filter's mesh or model keeps the meshes alive. The
// vertices are recorded after the copy is made, so the lists match the copy in order and length,
// and only once per filter, so a second dent can't replace the undented shape with a dented one.
std::vector<engine::Mesh*> CarDamageVisualization::DentableMeshes(engine::MeshFilter& filter) {
    bool recorded = false;
    for (const MeshVertices& record : _originalMeshVertices) recorded = recorded || record.MeshFilter.Get() == &filter;
    std::vector<engine::Mesh*> meshes;
    // The filter's own copy, made at its first dent so that a car never struck draws and holds only the shared
    // model: dents never touch a mesh that other cars show.
    if (filter.RuntimeMesh()) {
        meshes.push_back(&filter.MutableMesh());
    } else if (engine::RenderModel* model = filter.MutableModel(_dentEdge)) {
        for (const engine::RenderModelPart& part : model->parts) meshes.push_back(part.mesh.get());
    }
    if (!recorded && !meshes.empty()) {
        MeshVertices record{engine::Ref<engine::MeshFilter>(&filter), {}};
        for (const engine::Mesh* mesh : meshes) record.OriginalVertices.push_back(mesh->Data().positions);
        _originalMeshVertices.push_back(std::move(record));
    }
    return meshes;
}

void CarDamageVisualization::ResetVisualChanges() {
    if (!_active) return;
    // DentableMeshes may append to this vector and move its elements, so the loop goes by index
    // and the record is referred to only after that call.
    for (size_t r = 0; r < _originalMeshVertices.size(); ++r) {
        engine::MeshFilter* filter = _originalMeshVertices[r].MeshFilter.Get();
        if (!filter) continue;
        const std::vector<engine::Mesh*> meshes = DentableMeshes(*filter);
        const MeshVertices& record = _originalMeshVertices[r];
        for (size_t i = 0; i < meshes.size() && i < record.OriginalVertices.size(); ++i) {
            // Only the positions go back; the rest of the mesh data is kept as it stands.
            engine::MeshData data = meshes[i]->Data();
            data.positions = record.OriginalVertices[i];
            meshes[i]->SetData(std::move(data));
        }
    }
}

void CarDamageVisualization::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.ContactCount() == 0) return;
    // One contact speaks for the whole collision, while the impulse is the collision's total.
    const engine::ContactInfo& first = collision.GetContact(0);
    OnContact(collision.relativeVelocity, first.point, first.normal, glm::length(collision.impulse));
}

void CarDamageVisualization::OnContact(Vec3 relativeVelocity, Vec3 point, Vec3 contactNormal, float impulse) {
    const LevelItemCar* car = _levelItemCar.Get();
    if (!_active || !_enable || !car || car->ActiveStatus() != LevelItemCar::ActiveStatusType::BaseActive) return;
    const Vec3 rv = relativeVelocity;
    _colPointToMe = GetObject().Position() - point;
    // The speed, with its vertical part damped, times how squarely the normal points at the car's
    // position. With a damping of 0.1 a velocity of (3, 40, 0) counts as (3, 4, 0), length 5. A
    // normal pointing away gives a negative strength, which becomes a force of 0. It is stored
    // before the impulse test, so LastCollisionStrength also tells of contacts too weak to dent.
    _colStrength =
        glm::length(Vec3{rv.x, rv.y * YforceDamp(), rv.z}) * glm::dot(contactNormal, math::Normalized(_colPointToMe));
    if (!(impulse > CollisionImpulse())) return;
    // With the player's default of 50, a strength of 20 gives 0.4 and so a kick of 10000 newton
    // seconds.
    const float force = math::Clamp01(_colStrength / MaxCollisionStrength());
    if (engine::Rigidbody* body = _rb.Get())
        body->AddForceAtPosition(contactNormal * KickImpulse * force, point, engine::ForceMode::Impulse);
    if (_colStrength > ReportedStrength) OnDamaged.Invoke(force);
    OnMeshForce(point, force);
}

void CarDamageVisualization::OnMeshForce(engine::Vec4 originAndForce) {
    if (_active) OnMeshForce(Vec3{originAndForce}, originAndForce.w);
}

// Checks _active but not _enable, so a direct call dents even while the component is disabled;
// only OnContact asks for both.
void CarDamageVisualization::OnMeshForce(Vec3 origin, float force) {
    if (!_active) return;
    const float f = math::Clamp01(force);
    if (f <= 0) return;
    const Vec3 carPosition = GetObject().Position();
    const float maxMove = MaxMoveDelta();
    const float bend = ImpactDirManipulator();
    for (const engine::Ref<engine::MeshFilter>& ref : _meshfilters) {
        engine::MeshFilter* filter = ref.Get();
        if (!filter) continue;
        const engine::Object& o = filter->GetObject();
        const Vec3 s = o.LocalScale();
        const engine::Quat R = o.Rotation();
        const engine::Quat inverseR = glm::inverse(R);
        const Vec3 P = o.Position();
        if (!WithinReach(*filter, P, R, s, origin, _sqrDemRange)) continue;
        std::vector<engine::Mesh*> meshes;
        // A filter whose meshes can't be had is logged and skipped, and the remaining ones are
        // still dented.
        try {
            meshes = DentableMeshes(*filter);
        } catch (const std::exception&) {
            engine::Log::Error("mo nesh vi {}", GetObject().Path());
            continue;
        }
        for (engine::Mesh* mesh : meshes) {
            // Works on the present vertices, so repeated dents add up until a repair.
            engine::MeshData data = mesh->Data();
            bool moved = false;
            for (Vec3& v : data.positions) {
                const Vec3 w = P + R * (s * v);
                const Vec3 d = w - origin;
                const float q = glm::dot(d, d);
                // Strictly less, so past this line the squared range is above zero and the
                // division below is defined.
                if (!(q < _sqrDemRange)) continue;
                const Vec3 toCar{carPosition.x - w.x, 0, carPosition.z - w.z};
                // A bend of 0 pushes the vertex straight away from the contact point, a bend of 1
                // level toward the car's position.
                const Vec3 dir = math::Normalized(SlerpDirection(d, toCar, bend));
                // Fades with the squared distance. For a range of 0.5, a vertex 0.25 away has q =
                // 0.0625 and a falloff of 0.75; with force 0.4 and a largest move of 0.5 it shifts
                // by 0.15.
                const float falloff = 1 - math::Clamp01(q / _sqrDemRange);
                // Not divided by the scale, as the dents were always made.
                v += inverseR * (dir * f * falloff * maxMove);
                moved = true;
            }
            if (moved) mesh->SetData(std::move(data));
        }
    }
}
