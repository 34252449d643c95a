/*
 * Holds an agent's movement settings and passes its requests to the crowd of the navigation
 * system. Enabling checks the settings and adds the agent to the system; disabling removes it.
 * Requests go through _system and _crowdId, and a _crowdId of 0 or more must mean that _system is
 * set, because it is used without a further test. Off the mesh, requests return false or do
 * nothing, and queries return zero, false or an empty path.
 */
#include "engine/navigation/NavAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/detail/NavCrowd.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// NaN and infinity fail in either mode, as do negative values.
bool Valid(float value, bool zeroAllowed) {
    return std::isfinite(value) && (value > 0.0f || (zeroAllowed && value == 0.0f));
}

// Sets the field when the value is in range; otherwise logs and keeps the old one.
void SetChecked(const NavAgent& agent, float& field, float value, bool zeroAllowed, const char* name) {
    if (Valid(value, zeroAllowed)) {
        field = value;
        return;
    }
    Log::Error("NavAgent on {}: {} {} is out of range; it stays {}", agent.GetObject().Path(), name, value, field);
}

}  // namespace

// The member pointers reach the fields directly, past the setters and their range checks;
// CheckFields covers that when the agent is enabled.
void NavAgent::Describe(Fields<NavAgent>& fields) {
    fields.Add("_speed", &NavAgent::_speed);
    fields.Add("_acceleration", &NavAgent::_acceleration);
    fields.Add("_angularSpeed", &NavAgent::_angularSpeed);
    fields.Add("_stoppingDistance", &NavAgent::_stoppingDistance);
    fields.Add("_radius", &NavAgent::_radius);
    fields.Add("_height", &NavAgent::_height);
    fields.Add("_baseOffset", &NavAgent::_baseOffset);
    fields.Add("_areaMask", &NavAgent::_areaMask);
    fields.Add("_updatePosition", &NavAgent::_updatePosition);
    fields.Add("_updateRotation", &NavAgent::_updateRotation);
    fields.Add("_stopped", &NavAgent::_stopped);
}

void NavAgent::CheckFields() {
    // A default-built agent supplies the replacement values, so they are not repeated in the
    // table.
    const NavAgent defaults;
    struct Check {
        float NavAgent::*field;
        bool zeroAllowed;
        const char* name;
    };
    // Radius and height must be above 0, while the others may be 0: a speed of 0 is a valid
    // setting.
    static constexpr Check kChecks[] = {
        {&NavAgent::_speed, true, "_speed"},
        {&NavAgent::_acceleration, true, "_acceleration"},
        {&NavAgent::_angularSpeed, true, "_angularSpeed"},
        {&NavAgent::_stoppingDistance, true, "_stoppingDistance"},
        {&NavAgent::_radius, false, "_radius"},
        {&NavAgent::_height, false, "_height"},
    };
    for (const Check& c : kChecks) {
        // There is no earlier good value to keep here, unlike in the setters, so a bad field takes
        // its default and the others stay as they are.
        if (Valid(this->*c.field, c.zeroAllowed)) continue;
        Log::Error("NavAgent on {}: {} {} is out of range; it takes {}", GetObject().Path(), c.name, this->*c.field,
                   defaults.*c.field);
        this->*c.field = defaults.*c.field;
    }
    // Outside the table because a negative offset is allowed; it only has to be finite.
    if (!std::isfinite(_baseOffset)) {
        Log::Error("NavAgent on {}: _baseOffset is not finite; it takes 0", GetObject().Path());
        _baseOffset = 0.0f;
    }
}

void NavAgent::OnEnable() {
    // Runs before Add, so that the system receives an agent whose values are in range.
    CheckFields();
    auto* system = GetWorld().GetSystem<NavigationSystem>();
    if (!system) {
        Log::Error("NavAgent on {}: the world has no navigation system", GetObject().Path());
        return;
    }
    system->Add(*this);
}

void NavAgent::OnDisable() {
    // An agent can be enabled in a world without a navigation system, so there may be nothing to
    // leave.
    if (_system) _system->Remove(*this);
}

// The id is tested first because it guards the use of _system.
bool NavAgent::IsOnNavMesh() const { return _crowdId >= 0 && _system->Crowd()->OnMesh(_crowdId); }

bool NavAgent::SetDestination(Vec3 target) {
    if (!IsOnNavMesh()) return false;
    Vec3 placed;
    if (!_system->Crowd()->RequestTarget(_crowdId, target, placed)) return false;
    // Stores the point the crowd filled in, not the one asked for, and only after it accepted; a
    // refused request keeps the old destination.
    _destination = placed;
    return true;
}

bool NavAgent::SetPath(const NavPath& path) {
    // A path is accepted only if its serial matches that of the current mesh, so one made for
    // another mesh is refused.
    if (!IsOnNavMesh() || path.meshSerial != _system->Mesh()->Serial()) return false;
    if (!_system->Crowd()->SetPath(_crowdId, path)) return false;
    // The destination is read back from the crowd, so it follows the path just set.
    _system->Crowd()->Destination(_crowdId, _destination);
    return true;
}

NavPath NavAgent::Path() const {
    NavPath path;
    if (IsOnNavMesh()) _system->Crowd()->Corners(_crowdId, path);
    return path;
}

void NavAgent::ResetPath() {
    if (IsOnNavMesh()) _system->Crowd()->ResetTarget(_crowdId);
}

bool NavAgent::PathPending() const { return IsOnNavMesh() && _system->Crowd()->PathPending(_crowdId); }

bool NavAgent::Warp(Vec3 position) {
    // Asks only for a place in the crowd, not for IsOnNavMesh, so an agent that is off the mesh
    // can still be warped. CanPlace comes first, so a refused warp moves nothing.
    if (_crowdId < 0 || !_system->Crowd()->CanPlace(_crowdId, position)) return false;
    _system->Crowd()->Place(_crowdId, position, false);
    // Must follow Place, so that the agent already has its new position in the crowd.
    _system->WriteObject(*this);
    return true;
}

float NavAgent::RemainingDistance() const {
    // Off the mesh this is 0 as well, so a small distance alone does not prove arrival.
    return IsOnNavMesh() ? _system->Crowd()->RemainingDistance(_crowdId) : 0.0f;
}

Vec3 NavAgent::Velocity() const { return IsOnNavMesh() ? _system->Crowd()->Velocity(_crowdId) : Vec3(0.0f); }

void NavAgent::SetVelocity(Vec3 velocity) {
    // Checked before the mesh test, so a bad value is logged even when the agent is off the mesh.
    if (!math::IsFinite(velocity)) {
        Log::Error("NavAgent on {}: velocity is not finite", GetObject().Path());
        return;
    }
    if (IsOnNavMesh()) _system->Crowd()->SetVelocity(_crowdId, velocity);
}

// This and the setters below change only the field and do not call the crowd. A refused value is
// logged and the old one stays: with speed 3, SetSpeed(-1) leaves 3.
void NavAgent::SetSpeed(float speed) { SetChecked(*this, _speed, speed, true, "speed"); }
void NavAgent::SetAcceleration(float acceleration) {
    SetChecked(*this, _acceleration, acceleration, true, "acceleration");
}
void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    SetChecked(*this, _angularSpeed, degreesPerSecond, true, "angular speed");
}
void NavAgent::SetStoppingDistance(float distance) {
    SetChecked(*this, _stoppingDistance, distance, true, "stopping distance");
}
void NavAgent::SetRadius(float radius) { SetChecked(*this, _radius, radius, false, "radius"); }
void NavAgent::SetHeight(float height) { SetChecked(*this, _height, height, false, "height"); }
void NavAgent::SetBaseOffset(float offset) {
    // Either sign is accepted, as in CheckFields, but a bad offset here keeps the old value
    // instead of becoming 0.
    if (std::isfinite(offset)) {
        _baseOffset = offset;
        return;
    }
    Log::Error("NavAgent on {}: base offset {} is not finite", GetObject().Path(), offset);
}

}  // namespace engine
