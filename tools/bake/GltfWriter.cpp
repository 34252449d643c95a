/*
 * Packs a baked model into the bytes of one .glb. WriteGlb walks the nodes in order, mirrors them
 * into glTF's axes and hands each mesh's arrays to GlbBuilder, which appends them to one binary
 * buffer and describes them in the JSON. The JSON refers to things by index, so views, accessors,
 * meshes and nodes are numbered in the order they are added. Finish comes last, because it
 * measures the buffer and lays out the chunks.
 */
#include "tools/bake/GltfWriter.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace bake {
namespace {

using Json = nlohmann::ordered_json;

constexpr int ArrayBuffer = 34962;
constexpr int ElementArrayBuffer = 34963;
constexpr int Float = 5126;
constexpr int UnsignedShort = 5123;
constexpr int UnsignedInt = 5125;

// The engine is left-handed with X right; glTF is right-handed with X left. Mirroring X maps one onto the other.
engine::Vec3 MirrorX(engine::Vec3 v) { return {-v.x, v.y, v.z}; }

class GlbBuilder {
public:
    // Appends data to the buffer as a view with one accessor, and returns the accessor's index.
    int AddVec3(const std::vector<engine::Vec3>& values, bool bounds) {
        std::vector<float> flat;
        for (const engine::Vec3& v : values) flat.insert(flat.end(), {v.x, v.y, v.z});
        const int view = AddView(flat.data(), flat.size() * sizeof(float), ArrayBuffer);
        Json a = {{"bufferView", view}, {"componentType", Float}, {"count", values.size()}, {"type", "VEC3"}};
        // glTF requires min and max on the accessor used for POSITION. The search starts from the
        // first value, so the list must not be empty; WriteGlb gets here only for meshes that have
        // indices.
        if (bounds) {
            engine::Vec3 lo = values[0], hi = values[0];
            for (const engine::Vec3& v : values) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            a["min"] = {lo.x, lo.y, lo.z};
            a["max"] = {hi.x, hi.y, hi.z};
        }
        return AddAccessor(std::move(a));
    }

    int AddVec2(const std::vector<engine::Vec2>& values) {
        std::vector<float> flat;
        for (const engine::Vec2& v : values) flat.insert(flat.end(), {v.x, v.y});
        const int view = AddView(flat.data(), flat.size() * sizeof(float), ArrayBuffer);
        return AddAccessor(
            {{"bufferView", view}, {"componentType", Float}, {"count", values.size()}, {"type", "VEC2"}});
    }

    int AddIndices(const std::vector<std::uint32_t>& indices, size_t vertexCount) {
        int view;
        int type;
        // glTF keeps the index 0xffff out of use, as it means primitive restart. With 65535
        // vertices the highest index is 65534 and 16 bits still do; one more vertex switches to 32
        // bits.
        if (vertexCount <= 0xffff) {
            std::vector<std::uint16_t> small(indices.begin(), indices.end());
            view = AddView(small.data(), small.size() * 2, ElementArrayBuffer);
            type = UnsignedShort;
        } else {
            view = AddView(indices.data(), indices.size() * 4, ElementArrayBuffer);
            type = UnsignedInt;
        }
        return AddAccessor(
            {{"bufferView", view}, {"componentType", type}, {"count", indices.size()}, {"type", "SCALAR"}});
    }

    Json& Root() { return _json; }

    std::vector<std::uint8_t> Finish() {
        // A first buffer without a uri is, in a .glb, the binary chunk that follows the JSON.
        if (!_bin.empty()) _json["buffers"] = Json::array({{{"byteLength", _bin.size()}}});
        std::string text = _json.dump();
        while (text.size() % 4 != 0) text += ' ';
        // The file header takes 12 bytes and each chunk header 8. Chunk lengths count their
        // padding, so the text must be padded before this sum: 101 bytes of JSON become 104.
        const auto total = static_cast<std::uint32_t>(12 + 8 + text.size() + (_bin.empty() ? 0 : 8 + _bin.size()));
        std::vector<std::uint8_t> out;
        // GLB words are little-endian; shifting puts the low byte first whatever the host's own
        // order.
        auto word = [&](std::uint32_t w) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        };
        word(0x46546C67);  // "glTF"
        word(2);
        word(total);
        word(static_cast<std::uint32_t>(text.size()));
        word(0x4E4F534A);  // "JSON"
        out.insert(out.end(), text.begin(), text.end());
        // A model of bare marker nodes has no buffer, and the format lets the binary chunk be left
        // out.
        if (_bin.empty()) return out;
        word(static_cast<std::uint32_t>(_bin.size()));
        word(0x004E4942);  // "BIN"
        out.insert(out.end(), _bin.begin(), _bin.end());
        return out;
    }

private:
    int AddView(const void* data, size_t bytes, int target) {
        // The offset is taken before the buffer grows, and byteLength leaves out the padding:
        // three 16-bit indices record 6 bytes, while the next view starts 8 bytes further on.
        const size_t offset = _bin.size();
        _bin.resize(offset + bytes);
        std::memcpy(_bin.data() + offset, data, bytes);
        while (_bin.size() % 4 != 0) _bin.push_back(0);  // keeps every view aligned for any component type
        // Pushing onto a key that does not exist yet creates the array, so a model without meshes
        // gets no empty lists.
        _json["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
        return static_cast<int>(_json["bufferViews"].size()) - 1;
    }

    int AddAccessor(Json accessor) {
        _json["accessors"].push_back(std::move(accessor));
        return static_cast<int>(_json["accessors"].size()) - 1;
    }

    Json _json = {{"asset", {{"version", "2.0"}, {"generator", "Tervansk bake"}}}};
    std::vector<std::uint8_t> _bin;
};

}  // namespace

std::vector<std::uint8_t> WriteGlb(const BakedModel& model) {
    GlbBuilder glb;
    Json& root = glb.Root();
    root["scene"] = 0;
    // glTF leaves extras to the application; an ordinary model, with a distance of 0, carries
    // none.
    if (model.farDistance > 0) root["asset"]["extras"] = {{"farDistance", model.farDistance}};
    root["scenes"] = Json::array({{{"nodes", Json::array()}}});
    root["nodes"] = Json::array();
    bool anyMesh = false;
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const BakedNode& n = model.nodes[i];
        Json node = {{"name", n.name}};
        const engine::Vec3 t = MirrorX(n.position);
        if (t != engine::Vec3{0}) node["translation"] = {t.x, t.y, t.z};
        // The same mirror on a rotation keeps x and negates y and z.
        const engine::Quat q = n.rotation;
        // engine::Quat is built with w first, but glTF stores x, y, z, w. A quarter turn about Y,
        // with w and y both 0.707, is written as [0, -0.707, 0, 0.707].
        if (q != engine::Quat{1, 0, 0, 0}) node["rotation"] = {q.x, -q.y, -q.z, q.w};
        // Scale needs no mirroring: flipping X before and after a scale along the axes cancels
        // out.
        if (n.scale != engine::Vec3{1}) node["scale"] = {n.scale.x, n.scale.y, n.scale.z};
        if (!n.mesh.indices.empty()) {
            const BakedMesh& m = n.mesh;
            std::vector<engine::Vec3> positions, normals;
            for (const auto& p : m.positions) positions.push_back(MirrorX(p));
            for (const auto& v : m.normals) normals.push_back(MirrorX(v));
            // Mirroring turns the winding over; swapping two corners of each triangle turns it back.
            std::vector<std::uint32_t> indices = m.indices;
            for (size_t k = 0; k + 2 < indices.size(); k += 3) std::swap(indices[k + 1], indices[k + 2]);
            Json attributes = {{"POSITION", glb.AddVec3(positions, true)},
                               {"NORMAL", glb.AddVec3(normals, false)},
                               {"COLOR_0", glb.AddVec3(m.colors, false)}};
            if (m.hasUvs) {
                // glTF counts v down from the picture's top.
                std::vector<engine::Vec2> uvs;
                for (const auto& uv : m.uvs) uvs.emplace_back(uv.x, 1 - uv.y);
                attributes["TEXCOORD_0"] = glb.AddVec2(uvs);
            }
            // Material 0 is the one added after the loop, once any mesh has been written.
            Json primitive = {
                {"attributes", attributes}, {"indices", glb.AddIndices(indices, positions.size())}, {"material", 0}};
            root["meshes"].push_back({{"name", n.name}, {"primitives", Json::array({primitive})}});
            node["mesh"] = root["meshes"].size() - 1;
            anyMesh = true;
        }
        root["nodes"].push_back(node);
        if (n.parent < 0) {
            root["scenes"][0]["nodes"].push_back(i);
        } else {
            // Node i of the model is node i of the file. The parent is reached by its index here,
            // so it must already have been pushed; this is where parents before children is
            // needed.
            root["nodes"][static_cast<size_t>(n.parent)]["children"].push_back(i);
        }
    }
    if (anyMesh) {
        // White and rough: the vertex colours carry the palette.
        root["materials"] =
            Json::array({{{"name", "Palette"},
                          {"pbrMetallicRoughness",
                           {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}}}}});
    }
    return glb.Finish();
}

}  // namespace bake
