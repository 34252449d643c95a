/*
 * Reads a glTF file, text or binary, through tinygltf and turns it into a ModelData in engine
 * space. LoadModel parses the bytes while DecodeGltfImage fills the image list, then Unsupported
 * turns away what cannot be shown, and a Converter builds meshes, nodes, skins and animations in
 * that order. Accessor data passes through range checks in ViewBytes and Elements before
 * ReadFloats or ReadIndices copies it out. A fault found while converting is thrown as Fault and
 * ends in LoadModel as one logged error and an empty result, so callers never get half a model.
 */
#include "engine/assets/ModelLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A fault in the file; the message names the place in it.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so code after a failed check can rely on what was checked. LoadModel catches the
// Fault and puts the file's name in front.
template <class... A>
[[noreturn]] void Fail(fmt::format_string<A...> f, A&&... a) {
    throw Fault(fmt::format(f, std::forward<A>(a)...));
}

// Every index from the file that goes through here is either valid or ends the load; -1 fails like
// one past the end. The reference points into the list and lasts only as long as the element stays
// there.
template <class T>
const T& At(const std::vector<T>& list, int index, std::string_view what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) Fail("{} {} does not exist", what, index);
    return list[static_cast<size_t>(index)];
}

// glTF is right-handed with X to the left; the engine has X to the right. Mirroring X maps one onto the other.
Vec3 MirrorX(Vec3 v) { return {-v.x, v.y, v.z}; }
// A mirror keeps the rotation axis's part along X and reverses the parts across it: a turn about X
// stays as it is, while 90 degrees about Y becomes -90 degrees.
Quat MirrorX(Quat q) { return {q.w, q.x, -q.y, -q.z}; }
// The mirror is its own inverse, so one on each side makes the matrix take and return mirrored
// points. A translation by (2, 0, 0) becomes one by (-2, 0, 0).
Mat4 MirrorX(const Mat4& m) {
    const Mat4 s = glm::scale(Mat4{1}, Vec3{-1, 1, 1});
    return s * m * s;
}

// Bytes per component, or 0 for a type this loader does not read; ReadFloats turns that 0 into a
// Fault before dividing by the element size.
int ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// One component as a float; normalised integers map to [0, 1] or [-1, 1] as glTF defines.
float ReadComponent(const unsigned char* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<float>(*reinterpret_cast<const int8_t*>(p));
            // A signed byte reaches -128, and -128 / 127 is just below -1; the clamp makes it -1,
            // the same as -127.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *p / 255.0f : static_cast<float>(*p);
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            // Copied rather than read through a cast pointer, because an offset from the file need
            // not be aligned for the type.
            std::memcpy(&s, p, 2);
            return normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            return normalized ? s / 65535.0f : static_cast<float>(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, p, 4);
            // Whole numbers above 2^24 may be rounded here, and the normalized flag has no effect
            // on this type.
            return static_cast<float>(u);
        }
        // Only FLOAT gets here: ReadFloats has already refused the types that ComponentSize does
        // not know.
        default: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
    }
}

// Any type but the two tested is read as four bytes, so the caller must have made sure that the
// element is that wide.
uint32_t ReadIndex(const unsigned char* p, int type) {
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return *p;
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        return s;
    }
    uint32_t u;
    std::memcpy(&u, p, 4);
    return u;
}

// The bytes of one buffer view, checked against its buffer.
std::span<const unsigned char> ViewBytes(const tinygltf::Model& m, int viewIndex) {
    const auto& view = At(m.bufferViews, viewIndex, "buffer view");
    const auto& buffer = At(m.buffers, view.buffer, "buffer");
    // The length is compared with what is left after the offset, since adding the two could wrap
    // around. For 100 bytes, offset 40 and length 70, 70 > 60 fails. The first test keeps the
    // subtraction from going below zero.
    if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
        Fail("buffer view {} runs past the end of buffer {} ({} bytes)", viewIndex, view.buffer, buffer.data.size());
    }
    return {buffer.data.data() + view.byteOffset, view.byteLength};
}

// The limit ReadFloats sets on accessors that have no data of their own.
size_t BufferBytes(const tinygltf::Model& m) {
    size_t total = 0;
    for (const auto& b : m.buffers) total += b.data.size();
    return total;
}

// Where each element of an accessor lies, checked against its view.
struct ElementReader {
    // Borrowed from the tinygltf model's buffer; a reader must not outlive the model.
    std::span<const unsigned char> bytes;
    size_t offset = 0;
    size_t stride = 0;
    // Does no check of its own: i must be below the count that was given to Elements.
    const unsigned char* operator[](size_t i) const { return bytes.data() + offset + i * stride; }
};

// Makes a reader only once all count elements are known to lie inside the view, so that the loops
// over it need no checks. The offset counts from the start of the view, not of the buffer.
ElementReader Elements(const tinygltf::Model& m, int viewIndex, size_t offset, size_t count, size_t elementSize,
                       std::string_view what) {
    // Elements are packed tightly, one elementSize apart, unless the view gives a stride.
    ElementReader r{ViewBytes(m, viewIndex), offset, elementSize};
    const auto& view = m.bufferViews[static_cast<size_t>(viewIndex)];
    if (view.byteStride != 0) {
        if (view.byteStride < elementSize)
            Fail("{}: buffer view {} has a stride shorter than one element", what, viewIndex);
        r.stride = view.byteStride;
    }
    // The last element needs only its own size, not a full stride: 10 elements of 12 bytes at
    // offset 4 with stride 16 need 4 + 9 * 16 + 12 = 160 bytes. The division comes first so that a
    // huge count is refused before the multiplication could overflow. With no elements nothing is
    // read, so any offset passes.
    if (count > 0 && (offset > r.bytes.size() || (count - 1) > (r.bytes.size() - offset) / r.stride ||
                      offset + (count - 1) * r.stride + elementSize > r.bytes.size())) {
        Fail("{}: {} elements run past the end of buffer view {}", what, count, viewIndex);
    }
    return r;
}

// An accessor's values as floats, components per element as its type says; sparse values applied.
std::vector<float> ReadFloats(const tinygltf::Model& m, int accessorIndex, std::initializer_list<int> types,
                              std::string_view what) {
    const auto& a = At(m.accessors, accessorIndex, "accessor");
    if (std::find(types.begin(), types.end(), a.type) == types.end())
        Fail("{}: accessor {} has the wrong type", what, accessorIndex);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int size = ComponentSize(a.componentType);
    if (components <= 0 || size == 0) Fail("{}: accessor {} has an unknown component type", what, accessorIndex);
    const size_t count = a.count;
    const size_t elementSize = static_cast<size_t>(components) * size;
    // The bytes are checked before anything is reserved: a count in the file is only a claim.
    std::optional<ElementReader> r;
    if (a.bufferView >= 0) {
        r = Elements(m, a.bufferView, a.byteOffset, count, elementSize, what);
    } else if (count > BufferBytes(m) / elementSize) {
        // Without a view the values start as zeros; more of them than the file has bytes is no real model.
        Fail("{}: accessor {} claims {} elements without data, more than the file's {} bytes of buffers hold", what,
             accessorIndex, count, BufferBytes(m));
    }
    // Zeros are the values glTF gives an accessor without a view; the sparse part below may then
    // replace some of them.
    std::vector<float> out(count * components, 0.0f);
    if (r) {
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < components; ++c) {
                out[i * components + c] =
                    ReadComponent((*r)[i] + static_cast<size_t>(c) * size, a.componentType, a.normalized);
            }
        }
    }
    // Sparse values overwrite the base values, so they have to come after them. Each pair of index
    // and value replaces one whole element: index 5 of a VEC3 accessor rewrites floats 15 to 17.
    if (a.sparse.isSparse) {
        const auto& s = a.sparse;
        const int indexSize = ComponentSize(s.indices.componentType);
        // The count is signed in tinygltf, so a negative one is refused before the cast to size_t.
        // Signed index types are refused as well.
        if (s.count < 0 || static_cast<size_t>(s.count) > count || indexSize == 0 ||
            s.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
            s.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT) {
            Fail("{}: accessor {} has a bad sparse part", what, accessorIndex);
        }
        const size_t n = static_cast<size_t>(s.count);
        const ElementReader idx = Elements(m, s.indices.bufferView, s.indices.byteOffset, n, indexSize, what);
        const ElementReader val = Elements(m, s.values.bufferView, s.values.byteOffset, n, elementSize, what);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t target = ReadIndex(idx[i], s.indices.componentType);
            // This guards the write below; the earlier checks cover only where the index itself is
            // stored.
            if (target >= count) Fail("{}: accessor {} has a sparse index out of range", what, accessorIndex);
            for (int c = 0; c < components; ++c) {
                out[target * components + c] =
                    ReadComponent(val[i] + static_cast<size_t>(c) * size, a.componentType, a.normalized);
            }
        }
    }
    // Later checks rely on this. A NaN key time, for one, would pass the test for rising times in
    // ConvertAnimation, since every comparison with it is false.
    for (float f : out) {
        if (!std::isfinite(f)) Fail("{}: accessor {} holds a value that is not a number", what, accessorIndex);
    }
    return out;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int accessorIndex, std::string_view what) {
    const auto& a = At(m.accessors, accessorIndex, "accessor");
    const int t = a.componentType;
    if (a.type != TINYGLTF_TYPE_SCALAR ||
        (t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         t != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        Fail("{}: accessor {} is not unsigned integer scalars", what, accessorIndex);
    }
    if (a.sparse.isSparse || a.bufferView < 0) {
        // Rare for indices; the float path handles both exactly up to 2^24.
        std::vector<float> f = ReadFloats(m, accessorIndex, {TINYGLTF_TYPE_SCALAR}, what);
        return {f.begin(), f.end()};
    }
    const ElementReader r = Elements(m, a.bufferView, a.byteOffset, a.count, ComponentSize(t), what);
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) out[i] = ReadIndex(r[i], t);
    return out;
}

// Groups the flat floats into vectors, components floats to each. Components that V lacks are
// dropped and those the file lacks stay 0, so an RGB colour read into a Vec4 gets alpha 0 until
// ConvertPrimitive sets it. components must not be 0.
template <class V>
std::vector<V> ToVectors(const std::vector<float>& f, int components) {
    std::vector<V> out(f.size() / components, V{0});
    for (size_t i = 0; i < out.size(); ++i) {
        for (int c = 0; c < std::min<int>(components, V::length()); ++c) out[i][c] = f[i * components + c];
    }
    return out;
}

int Components(const tinygltf::Model& m, int accessor) {
    return tinygltf::GetNumComponentsInType(static_cast<uint32_t>(At(m.accessors, accessor, "accessor").type));
}

// Triangle lists from lists, strips and fans.
std::vector<uint32_t> Triangles(const std::vector<uint32_t>& in, int mode) {
    // Left-over indices that make no full triangle are dropped: 7 indices give 2 triangles.
    if (mode == TINYGLTF_MODE_TRIANGLES) return {in.begin(), in.end() - static_cast<long>(in.size() % 3)};
    std::vector<uint32_t> out;
    // Each index from the third on closes one triangle, so fewer than three give an empty list.
    for (size_t i = 2; i < in.size(); ++i) {
        if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
            // All triangles of a fan share the first corner.
            out.insert(out.end(), {in[0], in[i - 1], in[i]});
        } else if (i % 2 == 0) {
            out.insert(out.end(), {in[i - 2], in[i - 1], in[i]});
        } else {
            // Every second triangle of a strip runs the other way round, so its first two corners
            // are swapped. The strip 0 1 2 3 gives (0, 1, 2) and (2, 1, 3), both with the same
            // winding.
            out.insert(out.end(), {in[i - 1], in[i - 2], in[i]});
        }
    }
    return out;
}

// Per glTF, a primitive without normals is drawn flat: every triangle gets its own corners.
void MakeFlat(ModelMesh& mesh) {
    // The copy keeps the fields that do not belong to a vertex, such as the material's. Normals
    // are not cleared, so the mesh must come in without any, as it does from ConvertPrimitive.
    ModelMesh flat = mesh;
    flat.positions.clear();
    flat.colors.clear();
    flat.uvs.clear();
    flat.joints.clear();
    flat.weights.clear();
    flat.indices.clear();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]];
        // The cross product follows the winding, so the normal points outwards only once
        // ConvertPrimitive has turned the winding back after mirroring.
        const Vec3 n = math::Normalized(
            glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a));
        // Shared corners are written out once per triangle: a quad of 4 positions and 6 indices
        // ends up with 6 positions and the indices 0 to 5.
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[t + k];
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
            flat.positions.push_back(mesh.positions[v]);
            flat.normals.push_back(n);
            // A list the file left out stays empty, and the others keep one entry per position.
            if (!mesh.colors.empty()) flat.colors.push_back(mesh.colors[v]);
            if (!mesh.uvs.empty()) flat.uvs.push_back(mesh.uvs[v]);
            if (!mesh.joints.empty()) flat.joints.push_back(mesh.joints[v]);
            if (!mesh.weights.empty()) flat.weights.push_back(mesh.weights[v]);
        }
    }
    mesh = std::move(flat);
}

// Fills a ModelData from a parsed model for one load. It keeps the file's order of nodes, skins
// and images, so their glTF indices stay valid in the result. Mesh indices do not carry over,
// since one glTF mesh may become several ModelMeshes or none; _meshPrimitives maps them.
class Converter {
public:
    Converter(const tinygltf::Model& m, ModelData& out, std::string name) : _m(m), _out(out), _name(std::move(name)) {}

    void Run() {
        // Meshes come first because ConvertNodes looks up in _meshPrimitives what was made of each
        // one.
        for (size_t i = 0; i < _m.meshes.size(); ++i) ConvertMesh(static_cast<int>(i));
        ConvertNodes();
        for (size_t i = 0; i < _m.skins.size(); ++i) ConvertSkin(static_cast<int>(i));
        // Needs both the nodes and the skins, whose indices it follows without checking again.
        CheckJoints();
        // Tracks take their names from the converted nodes, so this has to follow ConvertNodes.
        for (size_t i = 0; i < _m.animations.size(); ++i) ConvertAnimation(static_cast<int>(i));
        if (_m.asset.extras.Has("farDistance")) {
            const tinygltf::Value& far = _m.asset.extras.Get("farDistance");
            if (!far.IsNumber()) Fail("its asset's farDistance is not a number");
            _out.farDistance = static_cast<float>(far.GetNumberAsDouble());
        }
        // Warned of here rather than at the channel, so that many such channels give one line.
        if (_weightsLeftOut) Log::Warning("{}: its animations of morph target weights are left out", _name);
    }

private:
    void ConvertMesh(int index) {
        const auto& mesh = _m.meshes[static_cast<size_t>(index)];
        // Added even if every primitive is then left out, so that the list's positions match the
        // glTF mesh indices.
        std::vector<int>& made = _meshPrimitives.emplace_back();
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const auto& prim = mesh.primitives[p];
            const std::string where = fmt::format("meshes[{}].primitives[{}]", index, p);
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                prim.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
                Log::Warning("{}: {} draws points or lines, which are left out", _name, where);
                continue;
            }
            // The index is noted before the mesh is added, when the list's size is still the new
            // mesh's index.
            made.push_back(static_cast<int>(_out.meshes.size()));
            _out.meshes.push_back(ConvertPrimitive(prim, where));
            _out.meshes.back().name = mesh.name;
        }
    }

    // Reads and checks everything in glTF space first, then converts to engine space. The index
    // check has to precede all use of the indices, and the winding has to be turned back before
    // MakeFlat works out normals from it.
    ModelMesh ConvertPrimitive(const tinygltf::Primitive& prim, const std::string& where) {
        auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        ModelMesh mesh;
        const int position = attribute("POSITION");
        if (position < 0) Fail("{} has no POSITION", where);
        mesh.positions = ToVectors<Vec3>(ReadFloats(_m, position, {TINYGLTF_TYPE_VEC3}, where + ".POSITION"), 3);
        const size_t n = mesh.positions.size();
        // An attribute the primitive lacks leaves its list empty. One that is there must have a
        // value for every position, because the lists are all indexed by the same vertex number.
        auto read = [&](const char* name, std::initializer_list<int> types, auto& into) {
            const int a = attribute(name);
            if (a < 0) return;
            using V = typename std::decay_t<decltype(into)>::value_type;
            into = ToVectors<V>(ReadFloats(_m, a, types, where + "." + name), Components(_m, a));
            if (into.size() != n) Fail("{}.{} has {} values for {} positions", where, name, into.size(), n);
        };
        read("NORMAL", {TINYGLTF_TYPE_VEC3}, mesh.normals);
        read("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, mesh.colors);
        // ToVectors left alpha at 0 for RGB colours, which would make them fully transparent.
        if (attribute("COLOR_0") >= 0 && Components(_m, attribute("COLOR_0")) == 3) {
            for (Vec4& c : mesh.colors) c.w = 1;
        }
        read("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, mesh.uvs);
        // Read as floats, which hold every 16-bit joint index exactly, and narrowed once the range
        // is checked.
        std::vector<Vec4> joints;
        read("JOINTS_0", {TINYGLTF_TYPE_VEC4}, joints);
        read("WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, mesh.weights);
        if (joints.empty() != mesh.weights.empty()) Fail("{} has JOINTS_0 or WEIGHTS_0 without the other", where);
        for (const Vec4& j : joints) {
            if (glm::any(glm::lessThan(j, Vec4{0})) || glm::any(glm::greaterThan(j, Vec4{65535}))) {
                Fail("{}.JOINTS_0 holds a joint out of range", where);
            }
            mesh.joints.emplace_back(j);
        }
        // Scales the weights to a sum of 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). If they add
        // up to nothing, the vertex follows its first joint alone, which also avoids dividing by
        // zero.
        for (Vec4& w : mesh.weights) {
            const float sum = w.x + w.y + w.z + w.w;
            w = sum > 0 ? w / sum : Vec4{1, 0, 0, 0};
        }

        std::vector<uint32_t> indices;
        if (prim.indices >= 0) {
            indices = ReadIndices(_m, prim.indices, where + ".indices");
        } else {
            indices.resize(n);
            // Without indices the vertices are used in the order they are stored.
            for (size_t i = 0; i < n; ++i) indices[i] = static_cast<uint32_t>(i);
        }
        // MakeFlat and ModelData::AppendTriangles use these indices unchecked, so a bad one has to
        // be stopped here.
        for (uint32_t i : indices) {
            if (i >= n) Fail("{}.indices: index {} is past the {} positions", where, i, n);
        }
        mesh.indices = Triangles(indices, prim.mode);

        for (Vec3& p : mesh.positions) p = MirrorX(p);
        for (Vec3& v : mesh.normals) v = math::Normalized(MirrorX(v));
        // glTF counts v from the top of the image and ModelMesh from the bottom: 0.25 becomes
        // 0.75.
        for (Vec2& uv : mesh.uvs) uv.y = 1 - uv.y;
        // Mirroring turns the winding over; swapping two corners turns it back.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
        if (mesh.normals.empty()) MakeFlat(mesh);
        ApplyMaterial(prim.material, mesh, where);
        return mesh;
    }

    // A primitive without a material keeps the defaults set in ModelMesh. The mesh gets its own
    // copy of the values, so meshes that share a glTF material are independent afterwards.
    void ApplyMaterial(int index, ModelMesh& mesh, const std::string& where) {
        if (index < 0) return;
        if (static_cast<size_t>(index) >= _m.materials.size()) Fail("{}: material {} does not exist", where, index);
        const auto& material = _m.materials[static_cast<size_t>(index)];
        const auto& pbr = material.pbrMetallicRoughness;
        const auto& f = pbr.baseColorFactor;
        if (f.size() == 4) mesh.baseColor = Color(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
        mesh.metallic = static_cast<float>(pbr.metallicFactor);
        mesh.roughness = static_cast<float>(pbr.roughnessFactor);
        mesh.baseColorTexture = TextureOf(pbr.baseColorTexture.index);
        const auto& e = material.emissiveFactor;
        if (e.size() == 3) mesh.emissive = Vec3(e[0], e[1], e[2]);
        mesh.emissiveTexture = TextureOf(material.emissiveTexture.index);
        mesh.doubleSided = material.doubleSided;
        if (material.alphaMode == "MASK") {
            mesh.alphaMode = ModelAlpha::Mask;
        } else if (material.alphaMode == "BLEND") {
            mesh.alphaMode = ModelAlpha::Blend;
        } else if (material.alphaMode != "OPAQUE") {
            Fail("materials[{}]: alphaMode '{}' is none of OPAQUE, MASK and BLEND", index, material.alphaMode);
        }
        // Copied whatever the mode, though it has a meaning only with Mask.
        mesh.alphaCutoff = static_cast<float>(material.alphaCutoff);
    }

    // Gives a texture with image -1 where there is none to show. Otherwise the glTF image index
    // serves as the index into ModelData::images, because DecodeGltfImage stores each picture
    // under that same number.
    ModelTexture TextureOf(int index) const {
        ModelTexture t;
        if (index < 0) return t;
        const auto& texture = At(_m.textures, index, "texture");
        if (texture.source < 0) return t;
        // Called for its check alone; the image it returns is not needed.
        At(_m.images, texture.source, "image");
        t.image = texture.source;
        // Without a sampler the defaults stay: repeat on both axes, filtered.
        if (texture.sampler >= 0) {
            const auto& sampler = At(_m.samplers, texture.sampler, "sampler");
            t.wrapU = Wrap(sampler.wrapS);
            t.wrapV = Wrap(sampler.wrapT);
            t.nearest = sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
        }
        return t;
    }

    static ModelWrap Wrap(int mode) {
        if (mode == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) return ModelWrap::Clamp;
        if (mode == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) return ModelWrap::Mirror;
        return ModelWrap::Repeat;
    }

    void ConvertNodes() {
        const size_t count = _m.nodes.size();
        // All nodes are made up front: a parent may list a child that comes later in the file, and
        // the references taken in the loop must not be moved by a growing list.
        _out.nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const auto& src = _m.nodes[i];
            ModelNode& node = _out.nodes[i];
            node.name = src.name;
            // A full matrix takes the place of separate translation, rotation and scale.
            if (src.matrix.size() == 16) {
                Mat4 m;
                // Both glTF and glm store matrices column by column, so the 16 numbers are copied
                // in order.
                for (int k = 0; k < 16; ++k)
                    glm::value_ptr(m)[k] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
                Vec3 skew;
                Vec4 perspective;
                // Mirrored before it is taken apart, so that the parts come out in engine space.
                // ModelNode has no place for skew and perspective, so they are dropped.
                glm::decompose(MirrorX(m), node.scale, node.rotation, node.position, skew, perspective);
            } else {
                if (src.translation.size() == 3) {
                    node.position = MirrorX(Vec3(src.translation[0], src.translation[1], src.translation[2]));
                }
                if (src.rotation.size() == 4) {
                    // glTF stores x, y, z, w while Quat takes w first, hence index 3 in front.
                    node.rotation = glm::normalize(MirrorX(Quat(float(src.rotation[3]), float(src.rotation[0]),
                                                                float(src.rotation[1]), float(src.rotation[2]))));
                }
                // Scale runs along the axes and has no side, so mirroring X leaves it as it is.
                if (src.scale.size() == 3) node.scale = Vec3(src.scale[0], src.scale[1], src.scale[2]);
            }
            if (src.mesh >= 0) node.meshes = At(_meshPrimitives, src.mesh, "mesh");
            if (src.skin >= 0) {
                At(_m.skins, src.skin, "skin");
                node.skin = src.skin;
            }
            for (int c : src.children) {
                At(_m.nodes, c, "node");
                ModelNode& child = _out.nodes[static_cast<size_t>(c)];
                // This also catches a child listed twice by the same parent and a node listed as
                // its own child.
                if (child.parent >= 0 || c == static_cast<int>(i)) Fail("node {} has more than one parent", c);
                child.parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // With one parent each, a node whose chain of parents is longer than the node count sits on a loop.
        for (size_t i = 0; i < count; ++i) {
            size_t steps = 0;
            // A chain without a loop has at most count - 1 ancestors, so more than count steps
            // proves a loop. ModelData::WorldMatrix relies on this check to come to an end.
            for (int p = _out.nodes[i].parent; p >= 0; p = _out.nodes[static_cast<size_t>(p)].parent) {
                if (++steps > count) Fail("node {} is its own ancestor", i);
            }
        }
        if (!_m.scenes.empty()) {
            // A file that names no default scene gets its first one.
            const int scene = _m.defaultScene >= 0 ? _m.defaultScene : 0;
            for (int n : At(_m.scenes, scene, "scene").nodes) {
                if (At(_out.nodes, n, "node").parent >= 0) Fail("scene {} lists node {}, which has a parent", scene, n);
                _out.roots.push_back(n);
            }
        } else {
            // Without scenes, every node that has no parent counts as a root.
            for (size_t i = 0; i < count; ++i) {
                if (_out.nodes[i].parent < 0) _out.roots.push_back(static_cast<int>(i));
            }
        }
    }

    void ConvertSkin(int index) {
        const auto& src = _m.skins[static_cast<size_t>(index)];
        const std::string where = fmt::format("skins[{}]", index);
        ModelSkin& skin = _out.skins.emplace_back();
        skin.name = src.name;
        for (int j : src.joints) {
            At(_m.nodes, j, "joint node");
            // The node index is kept as it is, since ConvertNodes keeps the file's order.
            skin.joints.push_back(j);
        }
        // The comma expression runs the check first and then yields the index.
        if (src.skeleton >= 0) skin.skeleton = (At(_m.nodes, src.skeleton, "skeleton node"), src.skeleton);
        if (src.inverseBindMatrices >= 0) {
            auto m = ReadFloats(_m, src.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}, where + ".inverseBindMatrices");
            // Too few matrices would make the copy below read past the end; surplus ones are
            // ignored.
            if (m.size() < skin.joints.size() * 16) Fail("{} has fewer inverse bind matrices than joints", where);
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                Mat4 ibm;
                // The matrix of joint j starts at float 16 * j: joint 2 reads floats 32 to 47.
                std::copy_n(m.begin() + static_cast<long>(j * 16), 16, glm::value_ptr(ibm));
                skin.inverseBindMatrices.push_back(MirrorX(ibm));
            }
        } else {
            // glTF takes missing matrices to be the identity, which mirroring would not change.
            skin.inverseBindMatrices.assign(skin.joints.size(), Mat4{1});
        }
    }

    // Each channel becomes a track of the node it moves. Step keys hold by a second key at the next key's time;
    // of a cubic spline's in-tangent, value and out-tangent, the value is kept.
    void ConvertAnimation(int index) {
        const auto& src = _m.animations[static_cast<size_t>(index)];
        const std::string where = fmt::format("animations[{}]", index);
        ModelAnimation& animation = _out.animations.emplace_back();
        animation.name = src.name.empty() ? fmt::format("animation {}", index) : src.name;
        // Channels that move the same node share one track, whichever of them comes first; -1
        // means the node has no track yet in this animation.
        std::vector<int> trackOfNode(_out.nodes.size(), -1);
        for (size_t c = 0; c < src.channels.size(); ++c) {
            const auto& channel = src.channels[c];
            const std::string at = fmt::format("{}.channels[{}]", where, c);
            if (channel.target_path == "weights") {
                _weightsLeftOut = true;
                continue;
            }
            if (channel.target_node < 0) continue;  // a channel without a node moves nothing
            At(_m.nodes, channel.target_node, "node");
            const bool rotation = channel.target_path == "rotation";
            if (!rotation && channel.target_path != "translation" && channel.target_path != "scale")
                Fail("{}: path '{}' is none of translation, rotation, scale and weights", at, channel.target_path);
            const auto& sampler = At(src.samplers, channel.sampler, "animation sampler");
            const std::vector<float> times = ReadFloats(_m, sampler.input, {TINYGLTF_TYPE_SCALAR}, at + ".input");
            // Times must rise strictly from 0 or later. Two keys at one time are thus free to mean
            // a step, as made below.
            for (size_t k = 0; k < times.size(); ++k) {
                if (times[k] < 0 || (k > 0 && times[k] <= times[k - 1]))
                    Fail("{}.input: key {} is not later than the one before", at, k);
            }
            const int components = rotation ? 4 : 3;
            const std::vector<float> values =
                ReadFloats(_m, sampler.output, {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3}, at + ".output");
            const bool cubic = sampler.interpolation == "CUBICSPLINE";
            const bool step = sampler.interpolation == "STEP";
            // Floats per key: a cubic rotation has 3 * 4 = 12, a linear translation 3.
            const size_t stride = static_cast<size_t>(components) * (cubic ? 3 : 1);
            if (values.size() != times.size() * stride)
                Fail("{}: {} output values for {} keys", at, values.size() / static_cast<size_t>(components),
                     times.size());

            int& track = trackOfNode[static_cast<size_t>(channel.target_node)];
            if (track < 0) {
                track = static_cast<int>(animation.clip.tracks.size());
                // The name comes from NodeObjectName, so an unnamed node's track matches the
                // object made for it, for example "node 3".
                animation.clip.tracks.emplace_back().bone = _out.NodeObjectName(channel.target_node);
            }
            // Taken only now, as adding a track may move the others; for the same reason
            // trackOfNode holds indices rather than pointers.
            AnimationTrack& t = animation.clip.tracks[static_cast<size_t>(track)];
            for (size_t k = 0; k < times.size(); ++k) {
                // For a cubic spline this skips the in-tangent: key 2 of a translation starts at 2
                // * 9, and its value at 18 + 3 = 21.
                const float* v = values.data() + k * stride + (cubic ? components : 0);
                if (rotation) {
                    const Quat q = glm::normalize(MirrorX(Quat(v[3], v[0], v[1], v[2])));
                    // Keys A at 0 and B at 1 become A at 0, A at 1 and B at 1, so that blending
                    // between keys holds A until the jump. The first key has nothing before it to
                    // hold.
                    if (step && k > 0) t.rotation.push_back({times[k], t.rotation.back().value});
                    t.rotation.push_back({times[k], q});
                } else {
                    auto& keys = channel.target_path == "scale" ? t.scale : t.position;
                    const Vec3 value =
                        channel.target_path == "scale" ? Vec3(v[0], v[1], v[2]) : MirrorX(Vec3(v[0], v[1], v[2]));
                    if (step && k > 0) keys.push_back({times[k], keys.back().value});
                    keys.push_back({times[k], value});
                }
            }
            // The clip lasts until the latest key of any of its channels. A channel without keys
            // has no last time to read.
            if (!times.empty()) animation.clip.length = std::max(animation.clip.length, times.back());
        }
    }

    // A vertex may only name a joint that the skin of every node drawing it has.
    void CheckJoints() {
        for (size_t i = 0; i < _out.nodes.size(); ++i) {
            const ModelNode& node = _out.nodes[i];
            for (int mesh : node.meshes) {
                const auto& joints = _out.meshes[static_cast<size_t>(mesh)].joints;
                if (joints.empty()) continue;
                if (node.skin < 0) continue;  // drawn unskinned, as glTF allows
                // The skin index was checked in ConvertNodes, and every glTF skin has been
                // converted by now.
                const size_t have = _out.skins[static_cast<size_t>(node.skin)].joints.size();
                for (const auto& j : joints) {
                    // The largest of the four is enough to test. All four count, even those whose
                    // weight is 0.
                    if (static_cast<size_t>(glm::max(glm::max(j.x, j.y), glm::max(j.z, j.w))) >= have) {
                        Fail("nodes[{}]: its mesh names a joint past the {} of skin {}", i, have, node.skin);
                    }
                }
            }
        }
    }

    const tinygltf::Model& _m;
    ModelData& _out;
    std::string _name;
    // Has one entry per glTF mesh, empty where all primitives were left out.
    std::vector<std::vector<int>> _meshPrimitives;  // glTF mesh to the ModelMesh indices made from it
    bool _weightsLeftOut = false;
};

// tinygltf hands every image's bytes here; stb decodes them the way LoadImage does. The fault goes into the
// loader's message, so that a bad image makes one error.
bool DecodeGltfImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                     const unsigned char* bytes, int size, void* user) {
    // The list LoadModel handed to SetImageLoader, which is the result's own images.
    auto* images = static_cast<std::vector<ImageData>*>(user);
    std::string whyNot;
    // A negative size would turn into a huge one in the cast, so it counts as empty.
    auto decoded = DecodeImage({bytes, static_cast<size_t>(std::max(size, 0))}, whyNot);
    if (!decoded) {
        if (err) *err += fmt::format("images[{}]: {}\n", index, whyNot);
        return false;
    }
    // tinygltf's image is given only the size and format; the pixels go into the engine's list
    // alone, so they are not held twice.
    image->width = decoded->width;
    image->height = decoded->height;
    image->component = 4;
    image->bits = 8;
    // Grown to fit the index rather than appended to, so a skipped image leaves a gap and later
    // ones keep their numbers. Unsupported looks for such gaps.
    if (images->size() <= static_cast<size_t>(index)) images->resize(static_cast<size_t>(index) + 1);
    (*images)[static_cast<size_t>(index)] = std::move(*decoded);
    return true;
}

// One line; a word longer than a person writes (an embedded buffer quoted whole) is cut to its start.
std::string Trimmed(std::string s) {
    constexpr size_t LongestWord = 80;
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    // Done after the line ends at the back are removed, so that the text does not finish on a
    // semicolon.
    std::replace(s.begin(), s.end(), '\n', ';');
    std::string out;
    size_t word = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool space = s[i] == ' ' || s[i] == ';';
        word = space ? 0 : word + 1;
        if (word == LongestWord + 1) {
            size_t rest = i;
            while (rest < s.size() && s[rest] != ' ' && s[rest] != ';') ++rest;
            // The 80 characters already written are added to the count. In a word of 200, i is 80
            // and rest is 200, so it reports 200 - 80 + 80 = 200.
            out += fmt::format("... ({} characters)", rest - i + LongestWord);
            // The loop's own step then lands on the separator after the word, which is kept.
            i = rest - 1;
            word = 0;
            continue;
        }
        if (word <= LongestWord) out += s[i];
    }
    return out;
}

// Faults that tinygltf lets through: a file it read but that this engine cannot show as written.
std::optional<std::string> Unsupported(const tinygltf::Model& model, const std::vector<ImageData>& decoded) {
    // Searching at position 0 only makes this a test of the beginning: "2.0" passes, "20" and
    // "1.0" do not.
    if (model.asset.version.rfind("2.", 0) != 0)
        return fmt::format("asset version '{}' is not 2.x", model.asset.version);
    // Extensions that a file uses but does not require are no reason to refuse it.
    if (!model.extensionsRequired.empty()) {
        return fmt::format("it requires the extension {}, which this engine cannot read",
                           model.extensionsRequired.front());
    }
    for (size_t i = 0; i < model.images.size(); ++i) {
        // The decoded list can be shorter than the model's when the last images never reached
        // DecodeGltfImage, so the index is tested first.
        if (i < decoded.size() && decoded[i].width > 0) continue;
        const auto& image = model.images[i];
        if (!image.uri.empty()) return fmt::format("images[{}]: the file '{}' cannot be read", i, Trimmed(image.uri));
        return fmt::format("images[{}] holds no picture", i);
    }
    return std::nullopt;
}

}  // namespace

// Gives the model, or nothing when it could not be read in full. Warnings do not stop a load.
std::optional<ModelData> LoadModel(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Any failure of the reader, out of memory too, is the one error naming the file.
    try {
        auto bytes = ReadAssetFile(path);
        if (!bytes) return std::nullopt;
        // tinygltf takes the size as an unsigned int; a larger one would be cut short by the casts
        // below.
        if (bytes->size() > UINT_MAX) {
            Log::Error("{}: model file too large", name);
            return std::nullopt;
        }
        ModelData out;
        tinygltf::TinyGLTF reader;
        // The reader keeps a pointer to out.images, so out is declared first and outlives it.
        reader.SetImageLoader(DecodeGltfImage, &out.images);
        tinygltf::Model model;
        std::string err, warn;
        const std::string base = path.parent_path().string();
        // Binary glTF starts with these four bytes. The content decides, not the file's extension,
        // and the size is tested first so that a tiny file is not read past its end.
        const bool binary = bytes->size() >= 4 && std::memcmp(bytes->data(), "glTF", 4) == 0;
        const bool ok =
            binary ? reader.LoadBinaryFromMemory(&model, &err, &warn, bytes->data(),
                                                 static_cast<unsigned>(bytes->size()), base)
                   : reader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<unsigned>(bytes->size()), base);
        if (!ok) {
            Log::Error("{}: not a readable glTF 2.0 file: {}", name, err.empty() ? "unknown fault" : Trimmed(err));
            return std::nullopt;
        }
        // Comes before the conversion, so that TextureOf may take any image index the model has as
        // one with a picture.
        if (auto fault = Unsupported(model, out.images)) {
            Log::Error("{}: {}", name, *fault);
            return std::nullopt;
        }
        if (!warn.empty()) Log::Warning("{}: {}", name, Trimmed(warn));
        Converter(model, out, name).Run();
        // Leaves exactly one entry per glTF image, so that the indices in ModelTexture fit the
        // list.
        out.images.resize(model.images.size());
        return out;
    } catch (const Fault& e) {
        // Fault and bad_alloc both derive from std::exception, so their handlers have to stand
        // before the general one.
        Log::Error("{}: {}", name, e.what());
    } catch (const std::bad_alloc&) {
        Log::Error("{}: too large to read: out of memory", name);
    } catch (const std::exception& e) {
        Log::Error("{}: not a readable glTF 2.0 file: {}", name, Trimmed(e.what()));
    }
    return std::nullopt;
}

}  // namespace engine
