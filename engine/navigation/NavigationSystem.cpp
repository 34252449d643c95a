/*
 * Keeps the current mesh, a crowd simulated on it and the agents that take part, and carries
 * positions between the crowd and the scene's objects. An agent's crowd id is its link to the
 * simulation, and -1 means it has no place there. Animate feeds object moves and settings into the
 * crowd, steps it and then writes the results back. Replacing the mesh makes a new crowd and
 * enters the agents again, while unloading a scene drops both mesh and crowd.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/detail/NavCrowd.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Slower than this the object keeps its heading: it would only twitch.
constexpr float kTurnSpeed = 0.01f;

// Undone by WriteObject: with a base offset of 1, an object at height 5 has its feet at 4, and the
// offset is added again on the way back.
Vec3 Feet(const NavAgent& agent) { return agent.GetObject().Position() - math::Up * agent.BaseOffset(); }

// The speed is passed apart from the agent so that a braking one can be given 0 without losing its
// own setting.
detail::NavAgentParams ParamsOf(const NavAgent& agent, float speed) {
    return {agent.Radius(), agent.Height(), speed, agent.Acceleration(), agent.AreaMask()};
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system, so their links to it are cut here.
    for (auto& ref : _agents)
        if (NavAgent* agent = ref.Get()) {
            agent->_system = nullptr;
            agent->_crowdId = -1;
        }
}

void NavigationSystem::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    struct Kept {
        bool has = false;
        Vec3 destination{0.0f};
    };
    // Destinations are read out before the old crowd goes, since they are asked for by ids that
    // mean nothing in the next one.
    std::vector<Kept> kept(_agents.size());
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent* agent = _agents[i].Get();
        if (agent && _crowd && agent->_crowdId >= 0)
            kept[i].has = _crowd->Destination(agent->_crowdId, kept[i].destination);
        if (agent) agent->_crowdId = -1;
    }
    // The crowd was built on the old mesh's data, so it must go before the mesh is let go.
    _crowd.reset();
    _mesh = std::move(mesh);
    // Without a mesh the agents stay listed with id -1, ready to enter when the next one is set.
    if (!_mesh) return;
    _crowd = std::make_unique<detail::NavCrowd>(_mesh->Data());
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent* agent = _agents[i].Get();
        if (!agent) continue;
        Enter(*agent);
        if (kept[i].has && agent->_crowdId >= 0) agent->SetDestination(kept[i].destination);
    }
}

std::optional<NavHit> NavigationSystem::SamplePosition(Vec3 position, float maxDistance, uint32_t areaMask) const {
    if (!_mesh) return std::nullopt;
    return _mesh->SamplePosition(position, maxDistance, areaMask);
}

bool NavigationSystem::CalculatePath(Vec3 from, Vec3 to, uint32_t areaMask, NavPath& path) const {
    if (!_mesh) {
        // Cleared here as well, so the caller does not read an earlier result after a false
        // return.
        path.Clear();
        return false;
    }
    return _mesh->CalculatePath(from, to, areaMask, path);
}

void NavigationSystem::Add(NavAgent& agent) {
    agent._system = this;
    _agents.emplace_back(agent);
    // An agent added before there is a mesh only waits in the list; SetNavMesh enters it later.
    if (_crowd) Enter(agent);
}

void NavigationSystem::Remove(NavAgent& agent) {
    if (_crowd && agent._crowdId >= 0) _crowd->Remove(agent._crowdId);
    agent._crowdId = -1;
    agent._system = nullptr;
    // Also sweeps out references whose agents are gone.
    std::erase_if(_agents, [&](const Ref<NavAgent>& r) { return r.Get() == &agent || !r; });
}

// Needs a crowd. When the crowd is full the id stays negative, and Animate passes the agent over.
void NavigationSystem::Enter(NavAgent& agent) {
    agent._crowdId = _crowd->Add(Feet(agent), ParamsOf(agent, agent.Speed()));
    if (agent._crowdId < 0) {
        Log::Error("navigation: {} cannot join, the crowd already holds {} agents", agent.GetObject().Path(),
                   detail::NavCrowd::Capacity);
        return;
    }
    // An agent off the mesh leaves its object where it is.
    if (_crowd->OnMesh(agent._crowdId)) WriteObject(agent);
    // Noted even when nothing was written, or the next Animate would take the object's present
    // transform for a move by game code.
    agent._writtenVersion = agent.GetObject().TransformVersion();
}

void NavigationSystem::WriteObject(NavAgent& agent) {
    Object& object = agent.GetObject();
    const Vec3 position = _crowd->Position(agent._crowdId) + math::Up * agent.BaseOffset();
    // A standing agent leaves its transform unwritten, so that nothing listening to it wakes up.
    if (agent.UpdatePosition() && object.Position() != position) object.SetPosition(position);
    agent._writtenVersion = object.TransformVersion();
}

void NavigationSystem::Animate(World& world) {
    // Without a crowd there is nothing to move.
    if (!_crowd) return;
    const float dt = world.Time().DeltaTime();
    std::erase_if(_agents, [](const Ref<NavAgent>& r) { return !r; });
    // Moving an object runs other components' hooks, which may enable or disable agents.
    const std::vector<Ref<NavAgent>> agents = _agents;

    for (const auto& ref : agents) {
        NavAgent* live = ref.Get();
        if (!live || live->_crowdId < 0) continue;
        NavAgent& agent = *live;
        const int id = agent._crowdId;
        // Game code moved the object, or the agent only plans and its object leads.
        if (!agent.UpdatePosition() || agent.GetObject().TransformVersion() != agent._writtenVersion)
            _crowd->Follow(id, Feet(agent));
        // Braking only sets the wanted speed to 0 and keeps the path. With a stopping distance of
        // 2 and 1.5 m of path left the agent brakes; a stopping distance of 0 turns this test off.
        const bool braking =
            agent.IsStopped() || (agent.StoppingDistance() > 0.0f && _crowd->EndsWithin(id, agent.StoppingDistance()));
        // Sent anew each frame, so changed radius, height, acceleration or areas reach the crowd
        // without the setters having to tell it.
        _crowd->SetParams(id, ParamsOf(agent, braking ? 0.0f : agent.Speed()));
    }
    // While time stands still, moves by game code and new settings still go in above, but the
    // crowd does not step and no object is written.
    if (dt <= 0.0f) return;
    _crowd->Update(dt);

    for (const auto& ref : agents) {
        NavAgent* live = ref.Get();
        // Checked again because writing an earlier agent's object may have run hooks that took
        // this one out.
        if (!live || live->_crowdId < 0 || !_crowd->OnMesh(live->_crowdId)) continue;
        NavAgent& agent = *live;
        const int id = agent._crowdId;
        Object& object = agent.GetObject();
        if (agent.UpdatePosition()) {
            WriteObject(agent);
        } else {
            // Planning only: the agent stays where its object is.
            _crowd->Follow(id, Feet(agent));
        }
        const Vec3 velocity = _crowd->Velocity(id);
        // Height is dropped, so an agent on a slope turns without tilting.
        const Vec3 heading(velocity.x, 0.0f, velocity.z);
        // Does not depend on UpdatePosition, so an agent that only plans can still turn its
        // object. At 120 degrees a second and a frame of 0.02 s the step is at most 2.4 degrees.
        if (agent.UpdateRotation() && glm::length(heading) > kTurnSpeed) {
            object.SetRotation(math::RotateTowards(object.Rotation(), math::LookRotation(heading, math::Up),
                                                   agent.AngularSpeed() * dt));
            // The turn changes the version too; unless it is noted, the next frame would take it
            // for a move by game code.
            agent._writtenVersion = object.TransformVersion();
        }
    }
}

void NavigationSystem::SceneLoaded(World& /*world*/, Scene& scene) {
    // The mesh went with the last scene; one standing now was set by this scene's own objects, which know its
    // walkable ground better than its colliders do.
    if (_gatherers.empty() || _mesh) return;
    NavMeshSource source;
    const auto start = std::chrono::steady_clock::now();
    try {
        for (const auto& gather : _gatherers) gather(scene, source);
        // Build throws before SetNavMesh is entered, so a failed build leaves the system without a
        // mesh and ends in the log.
        SetNavMesh(NavMesh::Build(source, _buildSettings));
    } catch (const std::exception& e) {
        Log::Error("navigation: no mesh for scene {}: {}", scene.Name(), e.what());
        return;
    }
    // The time covers gathering, building and entering the agents.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("navigation: mesh of scene {} from {} triangles, {} tiles, {} polygons in {:.0f} ms", scene.Name(),
              source.TriangleCount(), _mesh->TileCount(), _mesh->PolygonCount(), ms);
}

// Clearing the mesh here is also what lets SceneLoaded build one for the next scene.
void NavigationSystem::SceneUnloading(World& /*world*/, Scene& /*scene*/) { SetNavMesh(nullptr); }

}  // namespace engine
