#include "engine/navigation/detail/NavCrowd.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"

namespace engine::detail {

namespace {

// DetourCrowd keeps this many polygons of an agent's path at once, and plans the rest as it walks.
constexpr int kCorridorPolygons = 256;
// Agents bigger than this still work, but find their neighbours less well.
constexpr float kLargestRadius = 1.0f;
// Corners listed when the whole path is wanted, and when only its near part is.
constexpr int kPathCorners = 256;
// Enough to hold the agent's first two corners after the start.
constexpr int kNearCorners = 3;
// Corners this close are one corner met again.
constexpr float kSameCorner = 1e-3f;
// A followed move may end this far from where the object went, horizontally: an agent's body can stand over the
// mesh's edge by its radius.
constexpr float kFollowSlack = 0.1f;

bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float Horizontal(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

bool Zero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }
// The same bits: a left-out agent must be exactly where its update would find it.
bool Same(const float* a, const float* b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

// On the mesh with no target, no speed wanted and none left: the crowd's update moves it only by pushes from
// agents that overlap it.
bool Idle(const dtCrowdAgent& ag) {
    return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           ag.desiredSpeed == 0.0f && Zero(ag.vel) && Zero(ag.dvel) && Zero(ag.nvel) &&
           Same(ag.corridor.getPos(), ag.npos);
}

// The crowd resolves overlaps in this many rounds, each pushing an agent by at most this share of its deepest overlap.
constexpr int kPushRounds = 4;
constexpr float kPushShare = 0.35f;
// Agents exactly on top of each other are parted by this share of their desired speed a round.
constexpr float kPartShare = 0.01f;

}  // namespace

NavCrowd::NavCrowd(const NavMeshData& mesh) : _mesh(mesh), _crowd(dtAllocCrowd(), dtFreeCrowd), _extra(Capacity) {
    _crowd->init(Capacity, kLargestRadius, _mesh.mesh.get());
    dtObstacleAvoidanceParams avoid = *_crowd->getObstacleAvoidanceParams(0);
    // Medium quality: good enough for pavements, cheap enough for a hundred walkers.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;

dtCrowdAgent& NavCrowd::Agent(int id) const { return *_crowd->getEditableAgent(id); }

const dtQueryFilter& NavCrowd::Filter(int id) const { return *_crowd->getFilter(Agent(id).params.queryFilterType); }

int NavCrowd::FilterIndex(uint32_t areaMask) {
    areaMask &= AllNavAreas;
    auto it = std::find(_filterMasks.begin(), _filterMasks.end(), areaMask);
    if (it != _filterMasks.end()) return static_cast<int>(it - _filterMasks.begin());
    if (static_cast<int>(_filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Error("navigation: more than {} different area masks among agents; mask {:#x} walks all areas",
                   DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask);
        return FilterIndex(AllNavAreas);
    }
    _filterMasks.push_back(areaMask);
    const int index = static_cast<int>(_filterMasks.size()) - 1;
    *_crowd->getEditableFilter(index) = FilterFor(areaMask);
    return index;
}

int NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
    dtCrowdAgentParams p{};
    p.radius = params.radius;
    p.height = params.height;
    p.maxAcceleration = params.acceleration;
    p.maxSpeed = params.speed;
    p.collisionQueryRange = params.radius * 12.0f;
    p.pathOptimizationRange = params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(params.areaMask));
    const int id = _crowd->addAgent(Floats(position), &p);
    if (id < 0) return -1;
    _extra[static_cast<size_t>(id)] = Extra{params};
    Place(id, position, false);
    return id;
}

void NavCrowd::Remove(int id) { _crowd->removeAgent(id); }

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    Extra& extra = _extra[static_cast<size_t>(id)];
    if (params.radius == extra.params.radius && params.height == extra.params.height &&
        params.speed == extra.params.speed && params.acceleration == extra.params.acceleration &&
        params.areaMask == extra.params.areaMask)
        return;
    extra.params = params;
    dtCrowdAgentParams p = Agent(id).params;
    p.radius = params.radius;
    p.height = params.height;
    p.maxSpeed = params.speed;
    p.maxAcceleration = params.acceleration;
    p.collisionQueryRange = params.radius * 12.0f;
    p.pathOptimizationRange = params.radius * 30.0f;
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(params.areaMask));
    _refiltered = _refiltered || p.queryFilterType != Agent(id).params.queryFilterType;
    _crowd->updateAgentParameters(id, &p);
}

bool NavCrowd::OnMesh(int id) const { return Agent(id).active && Agent(id).state == DT_CROWDAGENT_STATE_WALKING; }
Vec3 NavCrowd::Position(int id) const { return ToVec3(Agent(id).npos); }
Vec3 NavCrowd::Velocity(int id) const { return OnMesh(id) ? ToVec3(Agent(id).vel) : Vec3(0.0f); }

void NavCrowd::SetVelocity(int id, Vec3 velocity) {
    if (!OnMesh(id) || !math::IsFinite(velocity)) return;
    dtVcopy(Agent(id).vel, Floats(velocity));
}

bool NavCrowd::Place(int id, Vec3 position, bool keepTarget) {
    dtCrowdAgent& ag = Agent(id);
    Vec3 nearest;
    const dtPolyRef ref = NearestPolygon(_mesh, position, NearMeshExtents, Filter(id), nearest);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    ag.ncorners = 0;
    if (!ref) {
        if (math::IsFinite(position)) dtVcopy(ag.npos, Floats(position));
        ag.corridor.reset(0, ag.npos);
        ag.state = DT_CROWDAGENT_STATE_INVALID;
        _crowd->resetMoveTarget(id);
        // Kept, an off-mesh agent's destination is planned to again once it is back on the mesh.
        if (!keepTarget) _extra[static_cast<size_t>(id)].hasDestination = false;
        return false;
    }
    ag.corridor.reset(ref, Floats(nearest));
    dtVcopy(ag.npos, Floats(nearest));
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    Extra& extra = _extra[static_cast<size_t>(id)];
    Vec3 placed;
    if (!keepTarget || !extra.hasDestination || !RequestTarget(id, extra.destination, placed)) ResetTarget(id);
    return true;
}

bool NavCrowd::CanPlace(int id, Vec3 position) const {
    Vec3 nearest;
    return NearestPolygon(_mesh, position, NearMeshExtents, Filter(id), nearest) != 0;
}

void NavCrowd::Follow(int id, Vec3 position) {
    if (!math::IsFinite(position)) return;
    dtCrowdAgent& ag = Agent(id);
    if (!OnMesh(id)) {
        Place(id, position, true);
        return;
    }
    const Vec3 now = ToVec3(ag.npos);
    if (glm::distance(now, position) < 1e-4f) return;
    const float slack = std::max(ag.params.radius, kFollowSlack);
    // A step of a few bodies slides along the surface; farther is a jump, and is planned anew.
    if (Horizontal(now, position) <= 4.0f * slack &&
        ag.corridor.movePosition(Floats(position), _mesh.query.get(), &Filter(id))) {
        const Vec3 moved = ToVec3(ag.corridor.getPos());
        if (Horizontal(moved, position) <= slack && std::abs(moved.y - position.y) <= NearMeshExtents.y) {
            dtVcopy(ag.npos, Floats(moved));
            return;
        }
    }
    Place(id, position, true);
}

bool NavCrowd::RequestTarget(int id, Vec3 target, Vec3& placed) {
    if (!OnMesh(id)) return false;
    const dtPolyRef ref = NearestPolygon(_mesh, target, NearMeshExtents, Filter(id), placed);
    if (!ref || !_crowd->requestMoveTarget(id, ref, Floats(placed))) return false;
    Extra& extra = _extra[static_cast<size_t>(id)];
    extra.hasDestination = true;
    extra.destination = placed;
    return true;
}

bool NavCrowd::SetPath(int id, const NavPath& path) {
    if (!OnMesh(id) || path.status == NavPathStatus::Invalid || path.polygons.empty() || path.corners.empty())
        return false;
    for (uint64_t ref : path.polygons)
        if (!_mesh.mesh->isValidPolyRef(static_cast<dtPolyRef>(ref))) return false;
    dtCrowdAgent& ag = Agent(id);
    Vec3 end = path.corners.back();
    const auto here = std::find(path.polygons.begin(), path.polygons.end(), ag.corridor.getFirstPoly());
    // A path that does not pass where the agent stands is planned anew to its end.
    if (here == path.polygons.end()) return RequestTarget(id, end, end);

    std::vector<dtPolyRef> polys;
    for (auto it = here; it != path.polygons.end() && polys.size() < kCorridorPolygons; ++it)
        polys.push_back(static_cast<dtPolyRef>(*it));
    Vec3 corridorEnd = end;
    // Longer than the corridor holds: walk to its last polygon, and the crowd plans on from there.
    if (polys.size() < static_cast<size_t>(path.polygons.end() - here))
        _mesh.query->closestPointOnPoly(polys.back(), Floats(end), Floats(corridorEnd), nullptr);
    ag.corridor.setCorridor(Floats(corridorEnd), polys.data(), static_cast<int>(polys.size()));
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetRef = static_cast<dtPolyRef>(path.polygons.back());
    dtVcopy(ag.targetPos, Floats(end));
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    ag.partial = path.status == NavPathStatus::Partial;
    ag.topologyOptTime = 0;
    Extra& extra = _extra[static_cast<size_t>(id)];
    extra.hasDestination = true;
    extra.destination = end;
    return true;
}

void NavCrowd::ResetTarget(int id) {
    _crowd->resetMoveTarget(id);
    _extra[static_cast<size_t>(id)].hasDestination = false;
}

bool NavCrowd::PathPending(int id) const { return OnMesh(id) && IsPending(Agent(id).targetState); }

bool NavCrowd::Destination(int id, Vec3& destination) const {
    const Extra& extra = _extra[static_cast<size_t>(id)];
    if (extra.hasDestination) destination = extra.destination;
    return extra.hasDestination;
}

bool NavCrowd::HasTarget(int id) const {
    const unsigned char state = Agent(id).targetState;
    return OnMesh(id) && (state == DT_CROWDAGENT_TARGET_VALID || IsPending(state));
}

float NavCrowd::RemainingDistance(int id) const {
    if (!HasTarget(id)) return 0.0f;
    if (PathPending(id)) return INFINITY;
    dtCrowdAgent& ag = Agent(id);
    // Listing a path's first corners stops early; only a path that ends farther is measured whole, and once.
    std::array<Vec3, kNearCorners> corners;
    std::array<unsigned char, kNearCorners> flags;
    std::array<dtPolyRef, kNearCorners> polys;
    const int count = ag.corridor.findCorners(Floats(corners.front()), flags.data(), polys.data(), kNearCorners,
                                              _mesh.query.get(), &Filter(id));
    if (count == 0) return glm::distance(ToVec3(ag.npos), ToVec3(ag.corridor.getTarget()));
    if (!(flags[static_cast<size_t>(count - 1)] & DT_STRAIGHTPATH_END))
        return LongRemainingDistance(id, corners.front());
    Vec3 from = ToVec3(ag.npos);
    float length = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        length += glm::distance(from, corners[i]);
        from = corners[i];
    }
    return length;
}

float NavCrowd::LongRemainingDistance(int id, Vec3 firstCorner) const {
    dtCrowdAgent& ag = Agent(id);
    PathLengths& cache = _extra[static_cast<size_t>(id)].lengths;
    const Vec3 here = ToVec3(ag.npos);
    const Vec3 target = ToVec3(ag.corridor.getTarget());
    const dtPolyRef* path = ag.corridor.getPath();
    const auto count = static_cast<size_t>(ag.corridor.getPathCount());
    // The corridor only loses polygons at its start as the agent walks on.
    const bool sameCorridor = cache.target == target && count <= cache.polygons.size() &&
                              std::equal(path, path + count, cache.polygons.end() - static_cast<ptrdiff_t>(count));
    if (sameCorridor)
        for (size_t i = 0; i < cache.corners.size(); ++i)
            if (glm::distance(cache.corners[i], firstCorner) < kSameCorner)
                return glm::distance(here, firstCorner) + cache.rest[i];

    std::vector<Vec3> corners(kPathCorners);
    std::vector<unsigned char> flags(kPathCorners);
    std::vector<dtPolyRef> polys(kPathCorners);
    const int found = ag.corridor.findCorners(Floats(corners.front()), flags.data(), polys.data(), kPathCorners,
                                              _mesh.query.get(), &Filter(id));
    corners.resize(static_cast<size_t>(found));
    cache.polygons.assign(path, path + count);
    cache.target = target;
    cache.rest.assign(corners.size(), 0.0f);
    // Past the listed corners the rest is taken as straight.
    const bool reachesEnd = found > 0 && (flags[static_cast<size_t>(found - 1)] & DT_STRAIGHTPATH_END);
    float rest = corners.empty() || reachesEnd ? 0.0f : glm::distance(corners.back(), target);
    for (size_t i = corners.size(); i-- > 0;) {
        cache.rest[i] = rest;
        if (i > 0) rest += glm::distance(corners[i - 1], corners[i]);
    }
    cache.corners = std::move(corners);
    if (cache.corners.empty()) return glm::distance(here, target);
    return glm::distance(here, cache.corners.front()) + cache.rest.front();
}

bool NavCrowd::EndsWithin(int id, float distance) const {
    if (!HasTarget(id) || PathPending(id)) return false;
    const dtCrowdAgent& ag = Agent(id);
    // The path is never shorter than the straight line: most agents are ruled out without listing corners.
    if (glm::distance(ToVec3(ag.npos), ToVec3(ag.corridor.getTarget())) > distance) return false;
    return RemainingDistance(id) <= distance;
}

void NavCrowd::Corners(int id, NavPath& path) const {
    path.Clear();
    if (!HasTarget(id)) return;
    dtCrowdAgent& ag = Agent(id);
    std::vector<Vec3> corners(kPathCorners);
    std::vector<unsigned char> flags(kPathCorners);
    std::vector<dtPolyRef> polys(kPathCorners);
    const int count = ag.corridor.findCorners(Floats(corners.front()), flags.data(), polys.data(), kPathCorners,
                                              _mesh.query.get(), &Filter(id));
    path.corners.push_back(ToVec3(ag.npos));
    path.corners.insert(path.corners.end(), corners.begin(), corners.begin() + count);
    const dtPolyRef* corridor = ag.corridor.getPath();
    path.polygons.assign(corridor, corridor + ag.corridor.getPathCount());
    const bool complete = ag.targetState == DT_CROWDAGENT_TARGET_VALID && !ag.partial;
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    path.meshSerial = _mesh.serial;
}

void NavCrowd::Update(float dt) {
    _active.resize(Capacity);
    _active.resize(static_cast<size_t>(_crowd->getActiveAgents(_active.data(), Capacity)));
    // Obstacle avoidance only ever picks a velocity within the agent's desired speed of its desired velocity: an
    // agent with no target whose both are nought gets nought from it, as without it, and its samples are skipped.
    for (dtCrowdAgent* ag : _active) {
        const bool still = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0.0f && Zero(ag->dvel);
        if (still)
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        else
            ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    LeaveOutQuiet(dt);
    _crowd->update(dt, nullptr);
    NoteSettled();
}

void NavCrowd::LeaveOutQuiet(float dt) {
    _near.clear();
    const dtCrowdAgent* first = _crowd->getAgent(0);
    float largest = 0.0f;
    for (dtCrowdAgent* ag : _active) {
        const int id = static_cast<int>(ag - first);
        Extra& extra = _extra[static_cast<size_t>(id)];
        extra.untouched = extra.leftOut = false;
        const bool idle = Idle(*ag);
        largest = std::max(largest, ag->params.radius);
        const bool walking = ag->state == DT_CROWDAGENT_STATE_WALKING;
        // Its own step: its speed eases toward a new one, by at most a frame's acceleration, and the new one keeps
        // within the speed it may walk. An agent off the mesh keeps still.
        float step = 0.0f;
        if (walking && !idle) {
            const float speed = dtVlen(ag->vel);
            float wanted = std::max({ag->params.maxSpeed, ag->desiredSpeed, speed});
            if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) wanted = std::max(wanted, dtVlen(ag->targetPos));
            step = std::min(speed + ag->params.maxAcceleration * dt, wanted) * dt;
        }
        const float part = kPartShare * std::max(ag->params.maxSpeed, dtVlen(ag->dvel));
        _near.push_back({ag->npos[0], ag->npos[2], ag->params.radius, step, 0.0f, part, ag, id, walking, idle});
    }
    // The crowd first re-places an agent whose polygon its filter no longer walks, as far as its search reaches:
    // no one is left out then. The mesh never changes under a crowd; a filter may.
    if (_refiltered) {
        _refiltered = false;
        return;
    }
    // How far each agent may have gone by each round of pushes: a round pushes an agent by a share of its deepest
    // overlap, which is at most as deep as the two bodies and the ways they may have gone allow.
    float farthest = 0.0f;
    for (const Near& n : _near) farthest = std::max(farthest, n.moved);
    std::sort(_near.begin(), _near.end(), [](const Near& a, const Near& b) { return a.x < b.x; });
    for (int round = 0; round < kPushRounds; ++round) {
        bool pushed = false;
        for (size_t i = 0; i < _near.size(); ++i) {
            Near& a = _near[i];
            // No one farther along than the two bodies and their ways can reach it.
            const float window = a.radius + a.moved + largest + farthest;
            for (size_t j = i + 1; j < _near.size() && _near[j].x - a.x <= window; ++j) {
                Near& b = _near[j];
                const float bodies = a.radius + b.radius;
                const float reach = bodies + a.moved + b.moved;
                const float dx = a.x - b.x, dz = a.z - b.z;
                if (std::abs(dz) > reach) continue;
                const float d2 = dx * dx + dz * dz;
                if (d2 > reach * reach) continue;
                const float deepest = std::min(reach - std::sqrt(d2), bodies);
                if (a.walking) a.push = std::max(a.push, std::max(kPushShare * deepest, a.part));
                if (b.walking) b.push = std::max(b.push, std::max(kPushShare * deepest, b.part));
                pushed = pushed || a.walking || b.walking;
            }
        }
        // A round that pushes no one leaves the next as it found it.
        if (!pushed) break;
        for (Near& n : _near) {
            n.moved += n.push;
            n.push = 0.0f;
            farthest = std::max(farthest, n.moved);
        }
    }
    for (const Near& n : _near) {
        if (!n.idle || n.moved != 0.0f) continue;
        Extra& extra = _extra[static_cast<size_t>(n.id)];
        extra.untouched = true;
        dtCrowdAgent& ag = *n.agent;
        if (extra.settled && Same(ag.npos, extra.at) && ag.corridor.getFirstPoly() == extra.on) {
            extra.leftOut = true;
            // What the update would have done to it: the time since it last planned grows.
            ag.targetReplanTime += dt;
            ag.state = DT_CROWDAGENT_STATE_INVALID;
        } else {
            dtVcopy(extra.at, ag.npos);
            extra.on = ag.corridor.getFirstPoly();
        }
    }
}

void NavCrowd::NoteSettled() {
    for (const Near& n : _near) {
        dtCrowdAgent& ag = *n.agent;
        Extra& extra = _extra[static_cast<size_t>(n.id)];
        if (extra.leftOut) {
            ag.state = DT_CROWDAGENT_STATE_WALKING;
            continue;
        }
        extra.settled =
            extra.untouched && Idle(ag) && Same(ag.npos, extra.at) && ag.corridor.getFirstPoly() == extra.on;
    }
}

}  // namespace engine::detail
