#pragma once
// glTF files written by hand in tests, the way other exporters write them: nodes without names, samplers,
// materials of every kind, the data in one embedded buffer.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace gltftest {

inline std::string Base64(std::string_view bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += table[(v >> (k * 6)) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// One buffer with its views and accessors; the rest of the file is given as JSON members.
class GltfText {
public:
    static constexpr int Float = 5126, UnsignedShort = 5123, UnsignedInt = 5125;

    // Appends the values (floats, or integers of the component type's size) as a view and an accessor of
    // count elements; returns the accessor's index.
    template <class T>
    int Add(const std::vector<T>& values, std::string_view type, int componentType, size_t count,
            const std::string& extra = "") {
        while (buffer.size() % 4) buffer.push_back('\0');
        const size_t start = buffer.size();
        buffer.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        return AddAccessor(View(start, buffer.size() - start), type, componentType, count, extra);
    }
    // A view of bytes already in the buffer.
    int View(size_t start, size_t length) {
        _views.push_back(fmt::format(R"({{"buffer": 0, "byteOffset": {}, "byteLength": {}}})", start, length));
        return static_cast<int>(_views.size()) - 1;
    }
    int AddAccessor(int view, std::string_view type, int componentType, size_t count, const std::string& extra = "") {
        _accessors.push_back(fmt::format(R"({{{}"componentType": {}, "count": {}, "type": "{}"{}}})",
                                         view >= 0 ? fmt::format(R"("bufferView": {}, )", view) : "", componentType,
                                         count, type, extra));
        return static_cast<int>(_accessors.size()) - 1;
    }

    // The whole .gltf text: members such as R"("nodes": [...], "meshes": [...])" after the buffer's own.
    std::string Text(const std::string& members, std::string_view version = "2.0") const {
        return fmt::format(R"({{"asset": {{"version": "{}", "generator": "Another exporter"}}, {},
            "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}],
            "bufferViews": [{}], "accessors": [{}]}})",
                           version, members, buffer.size() + byteLengthExtra, Base64(buffer), fmt::join(_views, ", "),
                           fmt::join(_accessors, ", "));
    }

    std::string buffer;
    // Added to the buffer's stated length, for files that claim more than they hold.
    size_t byteLengthExtra = 0;

private:
    std::vector<std::string> _views, _accessors;
};

// A unit quad across x and y, its uvs running 0 to uvMax: its front faces -z (a camera there) or +z.
// Returns one mesh of the quad with the material, if any.
inline std::string Quad(GltfText& file, float uvMax = 1, int material = -1, bool frontToMinusZ = true) {
    const float z = frontToMinusZ ? -1.0f : 1.0f;
    const std::vector<float> positions = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    const std::vector<float> normals = {0, 0, z, 0, 0, z, 0, 0, z, 0, 0, z};
    const std::vector<float> uvs = {0, uvMax, uvMax, uvMax, uvMax, 0, 0, 0};
    // Counter-clockwise seen from the front, as glTF winds.
    const std::vector<std::uint16_t> indices =
        frontToMinusZ ? std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2} : std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3};
    const int p = file.Add(positions, "VEC3", GltfText::Float, 4, R"(, "min": [-0.5, -0.5, 0], "max": [0.5, 0.5, 0])");
    const int n = file.Add(normals, "VEC3", GltfText::Float, 4);
    const int t = file.Add(uvs, "VEC2", GltfText::Float, 4);
    const int i = file.Add(indices, "SCALAR", GltfText::UnsignedShort, 6);
    return fmt::format(R"({{"primitives": [{{"attributes": {{"POSITION": {}, "NORMAL": {}, "TEXCOORD_0": {}}},
        "indices": {}{}}}]}})",
                       p, n, t, i, material >= 0 ? fmt::format(R"(, "material": {})", material) : "");
}

}  // namespace gltftest
