/*
 * Turns a scene object's mesh and material into draw items. MeshFilter supplies either a run-time
 * mesh or a model loaded on first use; MeshRenderer pairs each piece with a material and appends
 * one item per piece, remembering where they lie so that SetFrameOutline can mark them later in
 * the same frame. SkinnedMeshRenderer hooks in through FillItem, binding bone objects to the
 * model's joints and adding their matrices. Loaded content is shared until MutableModel,
 * MutableMesh or GetMaterial makes a private copy.
 */
#include "engine/render/scene/MeshRenderer.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// Null while the world has no RenderSystem; Load and SharedMaterial then leave their flags unset
// and try again on the next call.
RenderContent* ContentOf(const Component& c) {
    RenderSystem* system = c.GetWorld().GetSystem<RenderSystem>();
    return system ? &system->Content(c.GetWorld()) : nullptr;
}

// Depth first and starting with the root itself, so of several objects with one name the first in
// child order is taken.
Object* FindByName(Object& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Object* found = FindByName(root.Child(i), name)) return found;
    }
    return nullptr;
}
}  // namespace

// ---- MeshFilter ----

void MeshFilter::Describe(Fields<MeshFilter>& fields) { fields.Add("model", &MeshFilter::_model); }

void MeshFilter::SetModelPath(std::string path) {
    _model = std::move(path);
    _loaded = false;
    _modelData = nullptr;
    _ownModel = nullptr;
    _mesh = nullptr;
}

void MeshFilter::Load() const {
    if (_loaded || _mesh) return;
    RenderContent* content = ContentOf(*this);
    if (!content) return;
    // Set before the read, so this filter does not ask again for a model that failed to load until
    // SetModelPath.
    _loaded = true;
    if (!_model.empty()) _modelData = content->Model(_model);
}

const Mesh* MeshFilter::GetMesh() const {
    if (_mesh) return _mesh.get();
    Load();
    return _modelData ? _modelData->parts.front().mesh.get() : nullptr;
}

const RenderModel* MeshFilter::Model() const {
    Load();
    return _mesh ? nullptr : _modelData.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _modelData = nullptr;
    _ownModel = nullptr;
}

// The first call fixes the copy: a later one returns it as it is, whatever its maxEdge.
RenderModel* MeshFilter::MutableModel(float maxEdge) {
    if (_ownModel) return _ownModel.get();
    RenderContent* content = ContentOf(*this);
    if (!Model() || !content) return nullptr;
    // Splitting is the dear part, and every object of the model splits it alike: it is shared, and copied here.
    const std::shared_ptr<const RenderModel> split = content->SplitModel(_model, maxEdge);
    if (!split) return nullptr;
    // Copying the model copies only pointers to its meshes, so each part needs a mesh of its own
    // before anyone changes it.
    auto own = std::make_shared<RenderModel>(*split);
    for (RenderModelPart& part : own->parts) {
        auto copy = std::make_shared<Mesh>(part.mesh->Data(), part.mesh->Name());
        copy->SetFarLook(part.mesh->SharedFarLook(), part.mesh->FarDistance());
        part.mesh = std::move(copy);
    }
    // Both pointers name the same copy, so Model and GetMesh show the changes made through the
    // mutable one.
    _ownModel = own;
    _modelData = std::move(own);
    return _ownModel.get();
}

Mesh& MeshFilter::MutableMesh() {
    const Mesh* current = GetMesh();
    // A run-time mesh held by anyone else is copied too. Only the model's first part is carried
    // over, and the run-time mesh then stands for the whole model.
    if (!_mesh || _mesh.use_count() > 1) {
        auto own = std::make_shared<Mesh>(GetObject().Name());
        if (current) own->SetData(current->Data());
        _mesh = std::move(own);
        _modelData = nullptr;
        _ownModel = nullptr;
    }
    return *_mesh;
}

// ---- MeshRenderer ----

void MeshRenderer::Describe(Fields<MeshRenderer>& fields) {
    fields.Add("material", &MeshRenderer::_material);
    fields.Add("castShadows", &MeshRenderer::_castShadows);
    fields.Add("static", &MeshRenderer::_static);
    fields.Add("receiveDecals", &MeshRenderer::_receiveDecals);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    if (_own) return _own;
    if (!_resolved) {
        if (RenderContent* content = ContentOf(*this)) {
            _resolved = true;
            if (!_material.empty()) _shared = content->SharedMaterial(_material);
            if (!_shared) _shared = content->DefaultMaterial();
        }
    }
    return _shared;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    // Marked resolved so that the named record does not replace it; the private copy goes, since
    // SharedMaterial would return it first.
    _resolved = true;
    _own = nullptr;
}

Material& MeshRenderer::GetMaterial() {
    if (!_own) {
        std::shared_ptr<Material> shared = SharedMaterial();
        _own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    }
    return *_own;
}

const Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetObject().GetComponent<MeshFilter>();
    return filter ? filter->GetMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds bounds = Bounds::Empty();
    const Mat4& world = GetObject().LocalToWorld();
    ForEachPiece([&](const Mesh& mesh, const std::shared_ptr<Material>&) {
        bounds.Encapsulate(mesh.LocalBounds().Transformed(world));
    });
    return bounds;
}

void MeshRenderer::SetFrameOutline(RenderGather& gather, Color color, float width) {
    // Does nothing unless this renderer appended its items in this very frame. Indices are kept
    // rather than pointers, which growth of the item list would break.
    if (_frameNumber != gather.frameNumber || _frameItem < 0) return;
    for (int i = _frameItem; i < _frameItem + _frameItemCount; ++i) {
        DrawItem& item = gather.frame.items.at(static_cast<size_t>(i));
        item.outline = color;
        item.outlineWidth = width;
    }
}

bool MeshRenderer::AppendItem(RenderGather& gather) {
    _frameNumber = gather.frameNumber;
    _frameItem = static_cast<int>(gather.frame.items.size());
    _frameItemCount = 0;
    const Object& o = GetObject();
    ForEachPiece([&](const Mesh& mesh, const std::shared_ptr<Material>& material) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = material.get();
        item.world = o.LocalToWorld();
        item.layer = o.Layer();
        item.castShadows = _castShadows;
        item.farMesh = mesh.FarLook();
        item.farDistance = mesh.FarDistance();
        // Must run before the decal test below, which leaves out items that have bones.
        FillItem(item);
        if (_receiveDecals && item.bones.empty() && !material->IsTransparent())
            gather.receivers.push_back({&mesh, &o, item.world, mesh.LocalBounds().Transformed(item.world)});
        gather.frame.items.push_back(item);
        ++_frameItemCount;
    });
    return _frameItemCount > 0;
}

void MeshRenderer::Gather(RenderGather& gather) { AppendItem(gather); }

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& fields) {
    fields.Add("rootBone", &SkinnedMeshRenderer::_rootBone);
}

void SkinnedMeshRenderer::SetRootBone(Object* root) {
    _rootBone = Ref<Object>(root);
    // Forgetting the model makes the next FindBones search again under the new root.
    _boundModel = nullptr;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Object*>& bones, std::vector<Mat4> inverseBinds) {
    if (bones.size() != inverseBinds.size())
        throw std::invalid_argument(
            fmt::format("{}: {} bones but {} bind poses", GetObject().Path(), bones.size(), inverseBinds.size()));
    // From here on FindBones leaves the lists alone, whatever model or root is set.
    _setByCode = true;
    _bones.assign(bones.begin(), bones.end());
    _inverseBinds = std::move(inverseBinds);
}

void SkinnedMeshRenderer::FindBones() {
    if (_setByCode) return;
    const MeshFilter* filter = GetObject().GetComponent<MeshFilter>();
    const RenderModel* model = filter ? filter->Model() : nullptr;
    // The model's address tells whether the binding still holds, so the search by name runs on a
    // change of model and not each frame.
    if (model == _boundModel) return;
    _boundModel = model;
    _bones.clear();
    _inverseBinds.clear();
    if (!model) return;
    _inverseBinds = model->inverseBindMatrices;
    Object& root = _rootBone ? *_rootBone : GetObject();
    std::vector<Object*> found;
    for (const std::string& name : model->boneNames) found.push_back(FindByName(root, name));
    // With no match at all the skeleton is made; with some matches the gaps are logged and kept as
    // null entries, so that bone i still meets inverse bind i.
    if (std::none_of(found.begin(), found.end(), [](Object* o) { return o != nullptr; })) {
        MakeBones(*model);
        return;
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (!found[i]) Log::Error("{}: no bone '{}' under '{}'", GetObject().Path(), model->boneNames[i], root.Path());
        _bones.emplace_back(found[i]);
    }
}

void SkinnedMeshRenderer::MakeBones(const RenderModel& model) {
    // Each joint takes the object made for its node; ancestors that are not joints are made too, so that the
    // file's whole chain of places holds.
    std::vector<Object*> made(model.nodes.size(), nullptr);
    std::function<Object*(int)> make = [&](int node) -> Object* {
        // The reference stays valid through the recursion because the list never grows. If joint 5
        // has parent 2 and that has none, 2 is made under this object first, then 5 under it.
        Object*& object = made.at(static_cast<size_t>(node));
        if (object) return object;
        const RenderModelNode& n = model.nodes[static_cast<size_t>(node)];
        Object* parent = n.parent >= 0 ? make(n.parent) : &GetObject();
        object = &GetWorld().CreateObject(n.name, parent);
        object->SetLocalPositionAndRotation(n.position, n.rotation);
        object->SetLocalScale(n.scale);
        return object;
    };
    for (int node : model.boneNodes) _bones.emplace_back(make(node));
}

std::vector<std::string> SkinnedMeshRenderer::MissingBones() {
    FindBones();
    std::vector<std::string> missing;
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (!_bones[i]) missing.push_back(_boundModel ? _boundModel->boneNames[i] : std::to_string(i));
    }
    return missing;
}

void SkinnedMeshRenderer::FillItem(DrawItem& item) {
    FindBones();
    if (_bones.empty()) return;
    // Skin matrices live in the renderer object's space: bone pose times inverse bind, seen from the object.
    Mat4 toObject = GetObject().WorldToLocal();
    _pose.resize(_bones.size());
    // A bone bound at height 1 and now at 3 takes a vertex from 1.5 to 3.5: the inverse bind gives
    // 0.5, the bone adds 3.
    for (size_t i = 0; i < _bones.size(); ++i) {
        // A missing bone leaves its vertices in the bind pose.
        _pose[i] = _bones[i] ? toObject * _bones[i]->LocalToWorld() * _inverseBinds[i] : Mat4{1};
    }
    item.bones = _pose;
}

}  // namespace engine
