#pragma once
// Runs the navigation agents of the world on its mesh, once a frame after the frame hooks.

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

class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // Agents are put on the new mesh where they stand and plan again to their destinations. Null takes them off.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* Mesh() const { return _mesh.get(); }

    // The mesh's queries; nothing is found without a mesh.
    std::optional<NavHit> SamplePosition(Vec3 position, float maxDistance, uint32_t areaMask = AllNavAreas) const;
    bool CalculatePath(Vec3 from, Vec3 to, uint32_t areaMask, NavPath& path) const;

    int AgentCount() const { return static_cast<int>(_agents.size()); }

    void Animate(World& world) override;
    // A mesh belongs to its scene.
    void SceneUnloading(World& world, Scene& scene) override;

private:
    friend class NavAgent;
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // Puts the agent in the crowd, on the mesh where its object stands.
    void Enter(NavAgent& agent);
    void WriteObject(NavAgent& agent);
    detail::NavCrowd* Crowd() const { return _crowd.get(); }

    std::shared_ptr<const NavMesh> _mesh;
    std::unique_ptr<detail::NavCrowd> _crowd;
    // In the order they were enabled, so that runs repeat.
    std::vector<Ref<NavAgent>> _agents;
};

}  // namespace engine
