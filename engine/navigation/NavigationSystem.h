#pragma once
// Runs the navigation agents of the world on its mesh, once a frame after the frame hooks.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/System.h"

namespace engine {

class NavAgent;

namespace detail {
class NavCrowd;
}

// Adds a loaded scene's static geometry to the source its mesh is cut from: physics colliders, render meshes.
using NavGeometryGatherer = std::function<void(const Scene&, NavMeshSource&)>;

class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // Each loaded scene's mesh is built from what the gatherers give, with these settings, unless the scene's own
    // objects set one while it was built.
    void AddGeometryGatherer(NavGeometryGatherer gather) { _gatherers.push_back(std::move(gather)); }
    void SetBuildSettings(const NavBuildSettings& settings) { _buildSettings = settings; }

    // Agents are put on the new mesh where they stand and plan again to their destinations. Null takes them off.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* Mesh() const { return _mesh.get(); }

    // The mesh's queries; nothing is found without a mesh.
    std::optional<NavHit> SamplePosition(Vec3 position, float maxDistance, uint32_t areaMask = AllNavAreas) const;
    bool CalculatePath(Vec3 from, Vec3 to, uint32_t areaMask, NavPath& path) const;

    int AgentCount() const { return static_cast<int>(_agents.size()); }

    void Animate(World& world) override;
    // A mesh belongs to its scene: built when it has loaded, dropped when it goes.
    void SceneLoaded(World& world, Scene& scene) override;
    void SceneUnloading(World& world, Scene& scene) override;

private:
    friend class NavAgent;
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // Puts the agent in the crowd, on the mesh where its object stands.
    void Enter(NavAgent& agent);
    void WriteObject(NavAgent& agent);
    detail::NavCrowd* Crowd() const { return _crowd.get(); }

    std::vector<NavGeometryGatherer> _gatherers;
    NavBuildSettings _buildSettings;
    std::shared_ptr<const NavMesh> _mesh;
    std::unique_ptr<detail::NavCrowd> _crowd;
    // In the order they were enabled, so that runs repeat.
    std::vector<Ref<NavAgent>> _agents;
};

}  // namespace engine
