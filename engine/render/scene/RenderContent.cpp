#include "engine/render/scene/RenderContent.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/Image.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/render/scene/MaterialRecord.h"
#include "engine/scene/Resources.h"

namespace engine {

std::shared_ptr<RenderModel> MakeRenderModel(const ModelData& model, const std::string& name) {
    int skin = -1;
    for (const ModelNode& node : model.nodes) {
        if (node.skin < 0 || node.meshes.empty()) continue;
        if (skin >= 0 && node.skin != skin) throw std::invalid_argument(fmt::format("{}: more than one skin", name));
        skin = node.skin;
    }
    // Meshes with the same picture (or none) merge; -1 is the part without one.
    std::map<int, MeshData> byImage;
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
                Vec4 c = mesh.colors.empty() ? Vec4{1} : mesh.colors[i];
                part.colors.push_back({c.x * f.r, c.y * f.g, c.z * f.b, c.w * f.a});
            }
            if (skin >= 0) {
                part.joints = mesh.joints.empty() ? std::vector<glm::u16vec4>(mesh.positions.size()) : mesh.joints;
                part.weights =
                    mesh.weights.empty() ? std::vector<Vec4>(mesh.positions.size(), Vec4{1, 0, 0, 0}) : mesh.weights;
            }
            bool pictured = mesh.baseColorImage >= 0 &&
                            static_cast<size_t>(mesh.baseColorImage) < model.images.size() &&
                            model.images[static_cast<size_t>(mesh.baseColorImage)].width > 0;
            byImage[pictured ? mesh.baseColorImage : -1].Append(part, world);
        }
    }
    auto out = std::make_shared<RenderModel>();
    for (auto& [image, data] : byImage) {
        if (data.indices.empty()) continue;
        RenderModelPart part;
        std::string partName = image < 0 ? name : fmt::format("{} picture {}", name, image);
        part.mesh = std::make_shared<Mesh>(std::move(data), partName);
        if (image >= 0) {
            const ImageData& picture = model.images[static_cast<size_t>(image)];
            part.material = std::make_shared<Material>(Shading::Lit, partName);
            part.material->SetTexture(Material::TextureName,
                                      std::make_shared<Texture>(picture.width, picture.height, picture.pixels));
        }
        out->parts.push_back(std::move(part));
    }
    if (out->parts.empty()) return nullptr;
    if (skin >= 0) {
        const ModelSkin& s = model.skins[static_cast<size_t>(skin)];
        for (size_t j = 0; j < s.joints.size(); ++j) {
            out->boneNames.push_back(model.nodes[static_cast<size_t>(s.joints[j])].name);
            out->inverseBindMatrices.push_back(j < s.inverseBindMatrices.size() ? s.inverseBindMatrices[j] : Mat4{1});
        }
    }
    return out;
}

std::shared_ptr<const RenderModel> RenderContent::Model(std::string_view path) {
    if (auto it = _models.find(path); it != _models.end()) return it->second;
    std::shared_ptr<const RenderModel> result;
    std::optional<std::string> file = _resources.FileFor(path);
    if (!file) {
        Log::Error("Model '{}' is not in the content folder", path);
    } else if (std::optional<ModelData> model = LoadModel(*file)) {
        try {
            result = MakeRenderModel(*model, std::string(path));
            if (!result) Log::Error("{}: the model has no triangles", *file);
        } catch (const std::invalid_argument& e) {
            Log::Error("{}", e.what());
        }
    }
    _models.emplace(std::string(path), result);
    return result;
}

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

std::shared_ptr<Material> RenderContent::SharedMaterial(std::string_view path) {
    if (auto it = _materials.find(path); it != _materials.end()) return it->second;
    std::shared_ptr<Material> result;
    if (std::shared_ptr<const MaterialRecord> record = _resources.LoadRecord<MaterialRecord>(path)) {
        result = std::make_shared<Material>(record->Make(std::string(path)));
        if (!record->texture.empty()) {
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
