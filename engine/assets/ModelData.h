#pragma once
// A model as the engine uses it: nodes with names and local transforms, meshes and skins, in engine space.
// Files in glTF's right-handed space are mirrored on X when read, so that X is right as in the rest of the engine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Image.h"
#include "engine/math/Math.h"

namespace engine {

// How a texture's coordinates outside 0 to 1 read it, along one axis.
enum class ModelWrap { Repeat, Clamp, Mirror };

// An image with the way it is sampled; the file's default is to repeat, filtered.
struct ModelTexture {
    int image = -1;  // index into ModelData::images, or -1
    ModelWrap wrapU = ModelWrap::Repeat;
    ModelWrap wrapV = ModelWrap::Repeat;
    bool nearest = false;  // magnified pixel by pixel rather than blended
};

// How the material's alpha is used: ignored, as a cut-out at the cutoff, or blended with what is behind.
enum class ModelAlpha { Opaque, Mask, Blend };

// One drawable piece: a list of triangles with one material.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
struct ModelMesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;         // unit length, one per position
    std::vector<Vec4> colors;          // linear RGBA; empty when the file has none
    std::vector<Vec2> uvs;             // (0, 0) is the image's bottom left; empty when the file has none
    std::vector<glm::u16vec4> joints;  // indices into the skin's joints; empty when not skinned
    std::vector<Vec4> weights;         // sum to 1 where present
    std::vector<std::uint32_t> indices;
    Color baseColor;  // the material's factor, linear; multiplies the vertex colours
    ModelTexture baseColorTexture;
    Vec3 emissive{0};  // linear light given off; multiplies the emissive texture
    ModelTexture emissiveTexture;
    bool doubleSided = false;
    ModelAlpha alphaMode = ModelAlpha::Opaque;
    float alphaCutoff = 0.5f;  // with Mask, alpha below this is not drawn
    float metallic = 0;
    float roughness = 1;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::vector<int> meshes;  // indices into ModelData::meshes
    int skin = -1;            // index into ModelData::skins, or -1
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;                // node indices
    std::vector<Mat4> inverseBindMatrices;  // one per joint
    int skeleton = -1;                      // the common root node, or -1
};

// One animation of the file as a clip; its tracks name the nodes it moves (see ModelData::NodeObjectName).
struct ModelAnimation {
    std::string name;
    AnimationClip clip;
};

struct ModelData {
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the nodes of the file's scene without a parent, in file order
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<ImageData> images;
    std::vector<ModelAnimation> animations;
    // For a model that is another's far look: from how far off it is shown (the file's asset extras'
    // "farDistance"); 0 when the file gives none.
    float farDistance = 0;

    // The first node of that name, or -1.
    int FindNode(std::string_view name) const;
    // The name an object made for the node takes: its own, or "node 3" when the file gives it none.
    std::string NodeObjectName(int node) const;
    // The node's transform relative to the model's origin.
    Mat4 WorldMatrix(int node) const;
    // Every mesh of every node as triangles, placed by transform, added after what the lists hold.
    void AppendTriangles(const Mat4& transform, std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;
};

}  // namespace engine
