#pragma once
// A model on a scene object: MeshFilter names the mesh (a model file in content, or one built at run time),
// MeshRenderer draws it with a material; SkinnedMeshRenderer poses it by bone objects. A mesh renderer on a child
// of a bone object follows that bone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/RenderComponent.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"

namespace engine {

class MeshFilter final : public Component {
public:
    static void Describe(Fields<MeshFilter>& fields);

    // The content path of a model file ("models/crate.glb"); loaded on first use.
    const std::string& ModelPath() const { return _model; }
    void SetModelPath(std::string path);
    // The model's first part, or the run-time mesh; null when there is none or it could not be read (then logged
    // once).
    const Mesh* GetMesh() const;
    // The mesh set at run time, which replaces the model's parts; null when there is none.
    const Mesh* RuntimeMesh() const { return _mesh.get(); }
    // A mesh made at run time; shared meshes are changed for all that show them.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // This object's own copy of the (first) mesh, made on first call, for changing at run time.
    Mesh& MutableMesh();
    const RenderModel* Model() const;
    // This object's own copy of every part of its model, made on first call, for changing at run time (a dent
    // must not reach the other cars of the model); each part keeps its material. Its edges are split to at most
    // maxEdge metres of the model's own space, when that is above 0, so that it bends between its corners.
    // Null without a model.
    RenderModel* MutableModel(float maxEdge = 0);

private:
    void Load() const;

    std::string _model;
    mutable bool _loaded = false;
    mutable std::shared_ptr<const RenderModel> _modelData;
    std::shared_ptr<RenderModel> _ownModel;
    std::shared_ptr<Mesh> _mesh;
};

class MeshRenderer : public RenderComponent {
public:
    static void Describe(Fields<MeshRenderer>& fields);

    // The material shared with all that name the same record; null reads as the plain lit one.
    // Parts of a model that bring their own picture keep their own material.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first call; changes touch only this object.
    Material& GetMaterial();

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    // Never moves: merged with its neighbours into one mesh per area, which takes no outline. Read when drawn;
    // moving one anyway merges the area again.
    bool IsStatic() const { return _static; }
    void SetStatic(bool on) { _static = on; }
    // Takes decals and blob shadows.
    bool ReceivesDecals() const { return _receiveDecals; }

    // The world box of what is drawn; empty when nothing is.
    Bounds WorldBounds() const;
    const Mesh* GetMesh() const;
    // Calls f(mesh, material) for each mesh drawn: the run-time mesh, or each part of the model.
    template <class F>
    void ForEachPiece(F&& f) const;

    // Set by an Outline for the frame being collected.
    void SetFrameOutline(RenderGather& gather, Color color, float width);

    void Gather(RenderGather& gather) override;
    // Appends the draw item; false when there is nothing to draw.
    bool AppendItem(RenderGather& gather);

protected:
    virtual void FillItem(DrawItem&) {}

private:
    std::string _material;
    bool _castShadows = true;
    bool _static = false;
    bool _receiveDecals = true;
    mutable bool _resolved = false;
    mutable std::shared_ptr<Material> _shared;
    std::shared_ptr<Material> _own;
    // Where this frame's items are, and which frame that was.
    int _frameItem = -1;
    int _frameItemCount = 0;
    std::uint64_t _frameNumber = 0;
};

class SkinnedMeshRenderer final : public MeshRenderer {
public:
    static void Describe(Fields<SkinnedMeshRenderer>& fields);

    // The object under which the bones are found by name. Where none of the model's bones is found there, they
    // are made from the file's nodes as children of this renderer's object, in their bind places.
    void SetRootBone(Object* root);
    // Bones of the model that have no object under the root; empty when all are found.
    std::vector<std::string> MissingBones();
    // For a mesh made at run time: its joint i follows bones[i], bound where inverseBinds[i] undoes.
    // Throws std::invalid_argument when the lists differ in length.
    void SetBones(const std::vector<Object*>& bones, std::vector<Mat4> inverseBinds);

protected:
    void FillItem(DrawItem& item) override;

private:
    void FindBones();
    void MakeBones(const RenderModel& model);

    Ref<Object> _rootBone;
    std::vector<Ref<Object>> _bones;
    std::vector<Mat4> _pose;
    std::vector<Mat4> _inverseBinds;
    const RenderModel* _boundModel = nullptr;
    bool _setByCode = false;
};

template <class F>
void MeshRenderer::ForEachPiece(F&& f) const {
    const MeshFilter* filter = GetObject().GetComponent<MeshFilter>();
    if (!filter) return;
    std::shared_ptr<Material> material = SharedMaterial();
    if (const Mesh* mesh = filter->RuntimeMesh()) {
        if (material) f(*mesh, material);
        return;
    }
    const RenderModel* model = filter->Model();
    if (!model) return;
    for (const RenderModelPart& part : model->parts) {
        const std::shared_ptr<Material>& use = part.material ? part.material : material;
        if (use) f(*part.mesh, use);
    }
}

}  // namespace engine
