/*
 * Turns loaded model data into a few merged meshes, and keeps models, images and materials by path
 * so that each is worked out once. MakeRenderModel bakes colours into vertices and groups meshes
 * in a map ordered by Look; AddFarLook then pairs the parts of two models by position, relying on
 * that order. Model, Image and SharedMaterial search their map, try to load, and store the result
 * even when it is null, so a failure is neither retried nor logged again. SplitModel takes its
 * source from Model, and SharedMaterial its picture from Image.
 */
#include "engine/render/scene/RenderContent.h"

#include <map>
#include <stdexcept>
#include <tuple>

#include <fmt/format.h>

#include "engine/assets/Image.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/render/scene/MaterialRecord.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// What a mesh's material asks beyond the colours baked into its vertices; meshes that ask the same merge.
struct Look {
    ModelTexture picture;
    ModelTexture emissionPicture;
    Vec3 emission{0};
    bool doubleSided = false;
    ModelAlpha alpha = ModelAlpha::Opaque;
    float alphaCutoff = 0;

    // Each field must be in this tuple: meshes that differ only in a field left out would merge
    // and be drawn with the look of the first. The order here also sets the order of a model's
    // parts, the picture's index first.
    auto Key() const {
        return std::tuple(picture.image, picture.wrapU, picture.wrapV, picture.nearest, emissionPicture.image,
                          emissionPicture.wrapU, emissionPicture.wrapV, emissionPicture.nearest, emission.x, emission.y,
                          emission.z, doubleSided, alpha, alphaCutoff);
    }
    bool operator<(const Look& o) const { return Key() < o.Key(); }
    bool operator==(const Look& o) const { return Key() == o.Key(); }
};

// A negative index, one past the list and a picture of zero width all count as none, so
// ModelTextures::Get can index the images without a check of its own.
bool HasPicture(const ModelData& model, const ModelTexture& t) {
    return t.image >= 0 && static_cast<size_t>(t.image) < model.images.size() &&
           model.images[static_cast<size_t>(t.image)].width > 0;
}

// Leaves out what would not show, so that meshes differing only there get equal keys and merge. An
// opaque mesh, for one, keeps a cutoff of 0 whatever its file says.
Look LookOf(const ModelData& model, const ModelMesh& mesh) {
    Look look;
    if (HasPicture(model, mesh.baseColorTexture)) look.picture = mesh.baseColorTexture;
    if (HasPicture(model, mesh.emissiveTexture)) look.emissionPicture = mesh.emissiveTexture;
    // Without its picture, a factor is all the light given off.
    if (look.emissionPicture.image >= 0 || mesh.emissiveTexture.image < 0) look.emission = mesh.emissive;
    look.doubleSided = mesh.doubleSided;
    look.alpha = mesh.alphaMode;
    if (look.alpha == ModelAlpha::Mask) look.alphaCutoff = mesh.alphaCutoff;
    return look;
}

TextureWrap WrapOf(ModelWrap w) {
    if (w == ModelWrap::Repeat) return TextureWrap::Repeat;
    return w == ModelWrap::Mirror ? TextureWrap::Mirror : TextureWrap::Clamp;
}

// One texture for each picture and way of sampling it, shared by the parts that use it.
class ModelTextures {
public:
    explicit ModelTextures(const ModelData& model) : _model(model) {}
    // The index must have passed HasPicture, as those in a Look have. A picture used once repeated
    // and once clamped gives two textures, since the wrap is set on the texture itself.
    std::shared_ptr<Texture> Get(const ModelTexture& t) {
        auto key = std::tuple(t.image, t.wrapU, t.wrapV, t.nearest);
        auto& made = _made[key];
        if (!made) {
            const ImageData& picture = _model.images[static_cast<size_t>(t.image)];
            made = std::make_shared<Texture>(picture.width, picture.height, picture.pixels,
                                             t.nearest ? TextureFilter::Nearest : TextureFilter::Linear);
            made->SetWrap(WrapOf(t.wrapU), WrapOf(t.wrapV));
        }
        return made;
    }

private:
    const ModelData& _model;
    std::map<std::tuple<int, ModelWrap, ModelWrap, bool>, std::shared_ptr<Texture>> _made;
};

std::shared_ptr<Material> MakeMaterial(const Look& look, ModelTextures& textures, const std::string& name) {
    // Only Blend takes the blended shading; Mask stays Lit and gets its cutoff below. The base
    // colour is not set, as the vertices carry it.
    auto material = std::make_shared<Material>(look.alpha == ModelAlpha::Blend ? Shading::Blended : Shading::Lit, name);
    if (look.picture.image >= 0) material->SetTexture(Material::TextureName, textures.Get(look.picture));
    if (look.emissionPicture.image >= 0)
        material->SetTexture(Material::EmissionTextureName, textures.Get(look.emissionPicture));
    if (look.emission != Vec3{0})
        material->SetColor(Material::EmissionName, Color{look.emission.x, look.emission.y, look.emission.z});
    material->SetDoubleSided(look.doubleSided);
    if (look.alpha == ModelAlpha::Mask) material->SetFloat(Material::AlphaCutoffName, look.alphaCutoff);
    return material;
}

}  // namespace

// Works in three passes: find the one skin, merge the meshes by look, then make a part from each
// group. Bones and nodes are filled in only for a skinned model.
std::shared_ptr<RenderModel> MakeRenderModel(const ModelData& model, const std::string& name) {
    int skin = -1;
    for (const ModelNode& node : model.nodes) {
        if (node.skin < 0 || node.meshes.empty()) continue;
        // The result has a single bone list that the merged vertices index; the joint numbers of a
        // second skin would pick the wrong bones.
        if (skin >= 0 && node.skin != skin) throw std::invalid_argument(fmt::format("{}: more than one skin", name));
        skin = node.skin;
    }
    // Meshes of the same look merge; the plain look draws with the renderer's own material.
    std::map<Look, MeshData> byLook;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const ModelNode& node = model.nodes[n];
        // A skinned mesh is posed by its bones, which carry the node's place themselves.
        Mat4 world = node.skin >= 0 ? Mat4{1} : model.WorldMatrix(static_cast<int>(n));
        for (int m : node.meshes) {
            const ModelMesh& mesh = model.meshes[static_cast<size_t>(m)];
            MeshData part;
            part.positions = mesh.positions;
            part.normals = mesh.normals;
            part.uvs = mesh.uvs;
            part.indices = mesh.indices;
            // The material's colour is baked into the vertices, so that every model can share one material.
            const Color& f = mesh.baseColor;
            part.colors.reserve(mesh.positions.size());
            for (size_t i = 0; i < mesh.positions.size(); ++i) {
                // A mesh without vertex colours counts as white, which leaves the factor alone.
                // With a factor of 0.4, white gives 0.4 and a vertex value of 0.5 gives 0.2.
                Vec4 c = mesh.colors.empty() ? Vec4{1} : mesh.colors[i];
                part.colors.push_back({c.x * f.r, c.y * f.g, c.z * f.b, c.w * f.a});
            }
            // Asks for the model's skin, not this node's: merged meshes need joints and weights
            // for each position, so a mesh that has none gets joint 0 at full weight.
            if (skin >= 0) {
                part.joints = mesh.joints.empty() ? std::vector<glm::u16vec4>(mesh.positions.size()) : mesh.joints;
                part.weights =
                    mesh.weights.empty() ? std::vector<Vec4>(mesh.positions.size(), Vec4{1, 0, 0, 0}) : mesh.weights;
            }
            byLook[LookOf(model, mesh)].Append(part, world);
        }
    }
    auto out = std::make_shared<RenderModel>();
    ModelTextures textures(model);
    const Look plain;
    int count = 0;
    for (auto& [look, data] : byLook) {
        if (data.indices.empty()) continue;
        RenderModelPart part;
        std::string partName = look == plain ? name : fmt::format("{} material {}", name, ++count);
        part.mesh = std::make_shared<Mesh>(std::move(data), partName);
        if (!(look == plain)) part.material = MakeMaterial(look, textures, partName);
        // The plain part comes first.
        if (look == plain) {
            // The map may hold the plain look anywhere, so it is put in front; the others keep the
            // map's order.
            out->parts.insert(out->parts.begin(), std::move(part));
        } else {
            out->parts.push_back(std::move(part));
        }
    }
    if (out->parts.empty()) return nullptr;
    if (skin >= 0) {
        const ModelSkin& s = model.skins[static_cast<size_t>(skin)];
        for (size_t j = 0; j < s.joints.size(); ++j) {
            out->boneNames.push_back(model.NodeObjectName(s.joints[j]));
            out->boneNodes.push_back(s.joints[j]);
            // A joint without a matrix in the file gets the identity, which keeps the three bone
            // lists equally long.
            out->inverseBindMatrices.push_back(j < s.inverseBindMatrices.size() ? s.inverseBindMatrices[j] : Mat4{1});
        }
        // Every node is copied, joint or not, since parent and boneNodes are indices into this
        // list.
        for (size_t n = 0; n < model.nodes.size(); ++n) {
            const ModelNode& node = model.nodes[n];
            out->nodes.push_back(
                {model.NodeObjectName(static_cast<int>(n)), node.parent, node.position, node.rotation, node.scale});
        }
    }
    return out;
}

namespace {
// "models/crate.glb" has its far look in "models/crate.far.glb", when there is one.
std::string FarLookPath(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A last dot before the last slash belongs to a folder: "v1.2/crate" has no extension, and the
    // empty result means no far look.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return fmt::format("{}.far{}", path.substr(0, dot), path.substr(dot));
}
}  // namespace

// Runs before Model stores the model. Having no far file is the normal case and ends quietly; each
// early return leaves the near meshes as they were, since only the last loop changes them.
void RenderContent::AddFarLook(RenderModel& model, std::string_view path) {
    const std::string farPath = FarLookPath(path);
    std::optional<std::string> file = farPath.empty() ? std::nullopt : _resources.FileFor(farPath);
    if (!file) return;
    std::optional<ModelData> data = LoadModel(*file);
    if (!data) return;
    // Drawn in the near look's place, part by part: the same materials in the same order.
    std::shared_ptr<RenderModel> far;
    try {
        far = MakeRenderModel(*data, farPath);
    } catch (const std::invalid_argument& e) {
        // The model itself is good: it keeps one look.
        Log::Error("{}", e.what());
        return;
    }
    if (!far || far->parts.size() != model.parts.size()) {
        Log::Error("{}: the far look needs the {} parts of '{}', one for each of its materials", *file,
                   model.parts.size(), path);
        return;
    }
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    if (!(data->farDistance > 0)) {
        Log::Error("{}: the far look gives no farDistance to be shown from", *file);
        return;
    }
    // Only the far meshes are handed over; each near part keeps its own material, and the far ones
    // go unused.
    for (size_t i = 0; i < far->parts.size(); ++i)
        model.parts[i].mesh->SetFarLook(far->parts[i].mesh, data->farDistance);
}

std::shared_ptr<const RenderModel> RenderContent::Model(std::string_view path) {
    // A stored null is returned as well: a path that failed once stays failed.
    if (auto it = _models.find(path); it != _models.end()) return it->second;
    std::shared_ptr<const RenderModel> result;
    std::optional<std::string> file = _resources.FileFor(path);
    if (!file) {
        Log::Error("Model '{}' is not in the content folder", path);
    } else if (std::optional<ModelData> model = LoadModel(*file)) {
        try {
            std::shared_ptr<RenderModel> made = MakeRenderModel(*model, std::string(path));
            if (!made) Log::Error("{}: the model has no triangles", *file);
            if (made) AddFarLook(*made, path);
            result = std::move(made);
        } catch (const std::invalid_argument& e) {
            Log::Error("{}", e.what());
        }
    }
    _models.emplace(std::string(path), result);
    return result;
}

std::shared_ptr<const RenderModel> RenderContent::SplitModel(std::string_view path, float maxEdge) {
    std::pair<std::string, float> key{path, maxEdge};
    if (auto it = _splitModels.find(key); it != _splitModels.end()) return it->second;
    const std::shared_ptr<const RenderModel> model = Model(path);
    if (!model) return nullptr;
    // A shallow copy: the bone lists are its own, but its parts still point to the model's meshes
    // and materials. Each mesh is therefore replaced below, not changed, while the materials stay
    // shared.
    auto split = std::make_shared<RenderModel>(*model);
    for (RenderModelPart& part : split->parts) {
        auto mesh = std::make_shared<Mesh>(part.mesh->Data().Subdivided(maxEdge), part.mesh->Name());
        // Too far off to show a change, the far look stays the model's.
        mesh->SetFarLook(part.mesh->SharedFarLook(), part.mesh->FarDistance());
        part.mesh = std::move(mesh);
    }
    _splitModels.emplace(std::move(key), split);
    return split;
}

// Paths that failed to load are in the maps too. Pictures inside a model file are not listed,
// while a material's texture is, because SharedMaterial fetches it through Image.
std::vector<std::string> RenderContent::LoadedAssetPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, model] : _models) paths.push_back(path);
    for (const auto& [path, image] : _images) paths.push_back(path);
    return paths;
}

std::shared_ptr<const Texture> RenderContent::Image(std::string_view path) {
    if (auto it = _images.find(path); it != _images.end()) return it->second;
    std::shared_ptr<const Texture> result;
    std::optional<std::string> file = _resources.FileFor(path);
    if (!file) {
        Log::Error("Image '{}' is not in the content folder", path);
    } else if (std::optional<ImageData> image = LoadImage(*file)) {
        result = std::make_shared<Texture>(image->width, image->height, std::move(image->pixels));
    }
    _images.emplace(std::string(path), result);
    return result;
}

// Hands out the one object itself, not a copy, so a change made through it reaches everyone who
// names the path.
std::shared_ptr<Material> RenderContent::SharedMaterial(std::string_view path) {
    if (auto it = _materials.find(path); it != _materials.end()) return it->second;
    std::shared_ptr<Material> result;
    if (std::shared_ptr<const MaterialRecord> record = _resources.LoadRecord<MaterialRecord>(path)) {
        result = std::make_shared<Material>(record->Make(std::string(path)));
        if (!record->texture.empty()) {
            // A missing image costs the material only its texture; the material itself is still
            // stored and returned.
            if (auto texture = Image(record->texture)) result->SetTexture(Material::TextureName, texture);
        }
    }
    _materials.emplace(std::string(path), result);
    return result;
}

const std::shared_ptr<Material>& RenderContent::DefaultMaterial() {
    if (!_default) _default = std::make_shared<Material>(Shading::Lit, "default");
    return _default;
}

}  // namespace engine
