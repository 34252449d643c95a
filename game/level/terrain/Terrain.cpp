/*
 * Puts the painted trees and rocks of a terrain record into the scene and gives the rocks
 * collision. Terrain loads its record in Awake and places a template copy for each instance whose
 * prototype can be found. The extractor works in Start, because it needs that loaded data: it
 * places a second set of copies, rocks only, merges their triangles into one mesh collider on the
 * ground layer and destroys the copies. Both sets go through Terrain::Place and so get the same
 * poses.
 */
#include "game/level/terrain/Terrain.h"

#include <optional>

#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "framework/common/SceneHelpers.h"
#include "framework/common/Utils.h"

namespace {
constexpr float RadiansToDegrees = 57.29578f;

// Rocks are looked for in the part after the last slash only, so a folder name cannot cause a
// match: "Rocks/Pine" gives "Pine", which does not hold RockWord.
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void TerrainTreeInstance::Describe(engine::Fields<TerrainTreeInstance>& f) {
    f.Add("position", &TerrainTreeInstance::position)
        .Add("widthScale", &TerrainTreeInstance::widthScale)
        .Add("heightScale", &TerrainTreeInstance::heightScale)
        .Add("rotation", &TerrainTreeInstance::rotation)
        .Add("prototypeIndex", &TerrainTreeInstance::prototypeIndex);
}

void TerrainData::Describe(engine::Fields<TerrainData>& f) {
    f.Add("position", &TerrainData::position)
        .Add("size", &TerrainData::size)
        .Add("treePrototypes", &TerrainData::treePrototypes)
        .Add("treeInstances", &TerrainData::treeInstances);
}

void Terrain::Describe(engine::Fields<Terrain>& f) { f.Add("_data", &Terrain::_data); }

void Terrain::Awake() {
    if (_data.empty()) return;
    _loaded = GetWorld().Resources().LoadRecord<TerrainData>(_data);
    if (!_loaded) return;
    for (const TerrainTreeInstance& tree : _loaded->treeInstances) Place(tree, GetObject());
}

engine::Object* Terrain::Place(const TerrainTreeInstance& tree, engine::Object& parent) const {
    const TerrainData* data = Data();
    if (!data || tree.prototypeIndex < 0 || static_cast<size_t>(tree.prototypeIndex) >= data->treePrototypes.size())
        return nullptr;
    const std::string& path = data->treePrototypes[static_cast<size_t>(tree.prototypeIndex)];
    engine::World& world = GetWorld();
    if (!world.Resources().Exists(path)) return nullptr;
    engine::Object* copy = world.Instantiate(path, &parent);
    if (!copy) return nullptr;
    // The template's own scale is read before it is overwritten and then multiplied in; the width
    // covers both x and z. A template scaled 2, 1, 2 with widthScale 1.5 and heightScale 3 ends at
    // 3, 3, 3.
    const engine::Vec3 own = copy->LocalScale();
    copy->SetPosition(data->WorldPosition(tree));
    copy->SetLocalScale({tree.widthScale * own.x, tree.heightScale * own.y, tree.widthScale * own.z});
    // A stored 1.5708 becomes 90 degrees. This replaces the template's own rotation and does not
    // add to it.
    copy->SetRotation(engine::math::Euler({0, tree.rotation * RadiansToDegrees, 0}));
    return copy;
}

void TerrainTreeExtractor::Describe(engine::Fields<TerrainTreeExtractor>& f) {
    f.Add("terrain", &TerrainTreeExtractor::terrain);
}

void TerrainTreeExtractor::Start() {
    if (!terrain.Get()) return;
    if (engine::Object* rocks = Extract()) Combine(*rocks);
}

engine::Object* TerrainTreeExtractor::Extract() {
    const Terrain* source = terrain.Get();
    const TerrainData* data = source ? source->Data() : nullptr;
    if (!data) return nullptr;
    engine::Object& self = GetObject();
    Vexmor::Utils::ClearChildObjectsNow(self);
    engine::Object& detail = GetWorld().CreateObject(DetailName, &self);
    int count = 0;
    for (const TerrainTreeInstance& tree : data->treeInstances) {
        // Checked here as well as in Place, because the prototype's name is looked up before Place
        // runs.
        if (tree.prototypeIndex < 0 || static_cast<size_t>(tree.prototypeIndex) >= data->treePrototypes.size())
            continue;
        if (NameOf(data->treePrototypes[static_cast<size_t>(tree.prototypeIndex)]).find(RockWord) == std::string::npos)
            continue;
        if (source->Place(tree, detail)) ++count;
    }
    engine::Log::Info("Detail count: {}", count);
    return &detail;
}

void TerrainTreeExtractor::Combine(engine::Object& o) {
    engine::World& world = GetWorld();
    std::vector<engine::MeshFilter*> filters;
    o.GetComponentsInChildren<engine::MeshFilter>(filters, false);
    std::vector<engine::Vec3> vertices;
    std::vector<uint32_t> indices;
    for (const engine::MeshFilter* filter : filters) {
        // A mesh whose file is missing or does not load is left out, and the others still merge.
        auto file = world.Resources().FileFor(filter->ModelPath());
        std::optional<engine::ModelData> model = file ? engine::LoadModel(*file) : std::nullopt;
        if (model) model->AppendTriangles(filter->GetObject().LocalToWorld(), vertices, indices);
    }
    const int ground = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Ground);
    engine::Object& merged = world.CreateObject(CollisionName, &GetObject());
    // The merged vertices are already in world space, so their object sits at the origin
    // unrotated; a pose of its own would move them a second time.
    merged.SetPosition(engine::Vec3{0});
    merged.SetRotation(engine::Quat(1, 0, 0, 0));
    // A collider without a body takes its layer when it is made.
    merged.SetLayer(ground);
    if (!indices.empty()) merged.AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
    Vexmor::GameObjectHelper::SetLayerRecursively(GetObject(), ground);
    // The filters belong to objects under o, so o may go only after the loop above has read them.
    world.Destroy(o);
    engine::Log::Info("Combined mesh created.");
}
