#pragma once
// The renderer's view of the content folder: models, images and material records read once by resource path
// and shared by every component that names them. A file that cannot be read logs an error naming it once,
// and its users draw nothing (or a plain material) while the game goes on.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources;
struct ModelData;

// One mesh of a model and what it is drawn with.
struct RenderModelPart {
    std::shared_ptr<Mesh> mesh;
    // The model's own material (its pictures, emission, sides and alpha); null for a plain part, drawn with its
    // renderer's material.
    std::shared_ptr<Material> material;
};

// A node of the model's file, for bone objects made where the scene gives none.
struct RenderModelNode {
    std::string name;  // the object's name: the file's, or "node 3" when it gives none
    int parent = -1;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// A model in the model's own space, as few meshes as its materials allow; skinned models keep their bones: the
// file's nodes that are joints, with their names and bind poses, and the node tree they hang in.
struct RenderModel {
    // The plain part first, then one for each material of the file's own.
    std::vector<RenderModelPart> parts;
    std::vector<std::string> boneNames;
    std::vector<int> boneNodes;  // indices into nodes
    std::vector<Mat4> inverseBindMatrices;
    std::vector<RenderModelNode> nodes;
};

// Merges the meshes of the model's node tree by material, colours baked into the vertices. Null for a model
// with no triangles. Throws std::invalid_argument when the model has more than one skin.
std::shared_ptr<RenderModel> MakeRenderModel(const ModelData& model, const std::string& name);

class RenderContent final {
public:
    explicit RenderContent(Resources& resources) : _resources(resources) {}

    // "models/crate.glb": null after a logged error when missing or bad. Its far look, when the content has one,
    // is "models/crate.far.glb", whose parts are drawn in place of the model's from its farDistance on; a bad far
    // look is logged and left out.
    std::shared_ptr<const RenderModel> Model(std::string_view path);
    // The model with its edges split to at most maxEdge (see MeshData::Subdivided), worked out once for each length
    // and shared like the model; null where Model is. Its meshes are to be copied, not changed: every car of a kind
    // dents a copy of the same split.
    std::shared_ptr<const RenderModel> SplitModel(std::string_view path, float maxEdge);
    // "images/smoke.png".
    std::shared_ptr<const Texture> Image(std::string_view path);
    // A material record ("materials/glass"), shared by all that name it. Null after a logged error.
    std::shared_ptr<Material> SharedMaterial(std::string_view path);
    // The model and image paths asked for so far, found or not: what a picture was drawn from.
    std::vector<std::string> LoadedAssetPaths() const;
    // Lit, white: vertex colours as they are.
    const std::shared_ptr<Material>& DefaultMaterial();

private:
    void AddFarLook(RenderModel& model, std::string_view path);

    Resources& _resources;
    std::map<std::string, std::shared_ptr<const RenderModel>, std::less<>> _models;
    std::map<std::pair<std::string, float>, std::shared_ptr<const RenderModel>> _splitModels;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> _images;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::shared_ptr<Material> _default;
};

}  // namespace engine
