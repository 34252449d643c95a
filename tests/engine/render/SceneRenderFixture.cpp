#include "SceneRenderFixture.h"

#include <fstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <unistd.h>

#include "Shapes.h"
#include "engine/render/scene/Camera.h"
#include "engine/runtime/EngineTypes.h"

namespace rendertest {
using namespace engine;

namespace {
std::string Base64(const std::string& bytes) {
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

template <class T>
void Put(std::string& buffer, const T& value) {
    buffer.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
}  // namespace

void RenderSceneTest::SetUp() {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    root = std::filesystem::temp_directory_path() / ("tervansk-render-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    RegisterEngineTypes();
    world = std::make_unique<World>(WorldSettings{root.string(), 1});
    system = &world->AddSystem<RenderSystem>(RenderSettings{.quality = Quality::Low});
    system->SetScreenSize(Size);
    WriteModel("models/box.gltf", BevelBox({1, 1, 1}, 0, Color{1, 1, 1}));
    Write("materials/red.json", R"({"shading": "Unlit", "color": [1, 0, 0]})");
    Write("materials/blue.json", R"({"shading": "Unlit", "color": "#0000ff"})");
    Write("materials/green.json", R"({"shading": "Unlit", "color": [0, 1, 0]})");
}

std::string RenderSceneTest::Box(const std::string& name, Vec3 at, const std::string& material,
                                 const std::string& extra) {
    return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}]{}, "components": {{
        "MeshFilter": {{"model": "models/box.gltf"}}, "MeshRenderer": {{"material": "materials/{}"}}}}}})",
                       name, at.x, at.y, at.z, extra, material);
}

glm::u8vec4 RenderSceneTest::At(const ImageData& image, Vec3 point) const {
    Vec3 s = Camera::Main(*world)->WorldToScreenPoint(point);
    return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
}

void RenderSceneTest::TearDown() {
    world.reset();
    std::filesystem::remove_all(root);
}

void RenderSceneTest::Write(const std::string& path, const std::string& text) {
    auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void RenderSceneTest::WriteModel(const std::string& path, const MeshData& mesh, const std::vector<TestBone>& bones) {
    // glTF is right-handed: mirror x, and with it the winding. Its uvs count from the image's top.
    std::string buffer;
    const size_t n = mesh.positions.size();
    const bool uvs = !mesh.uvs.empty();
    Vec3 lo{1e9f}, hi{-1e9f};
    for (Vec3 p : mesh.positions) {
        Vec3 q{-p.x, p.y, p.z};
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        Put(buffer, q);
    }
    for (size_t i = 0; i < n; ++i) {
        Vec3 v = mesh.normals.empty() ? math::Up : mesh.normals[i];
        Put(buffer, Vec3{-v.x, v.y, v.z});
    }
    for (size_t i = 0; i < n; ++i) {
        Color c = mesh.colors.empty() ? Color{} : mesh.colors[i];
        Put(buffer, Vec4{c.r, c.g, c.b, c.a});
    }
    for (size_t i = 0; uvs && i < n; ++i) Put(buffer, Vec2{mesh.uvs[i].x, 1 - mesh.uvs[i].y});
    const size_t indexStart = buffer.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Put(buffer, mesh.indices[i]);
        Put(buffer, mesh.indices[i + 2]);
        Put(buffer, mesh.indices[i + 1]);
    }
    const size_t v3 = n * 12, v4 = n * 16;
    std::string views = fmt::format(
        R"({{"buffer": 0, "byteOffset": 0, "byteLength": {}}}, {{"buffer": 0, "byteOffset": {}, "byteLength": {}}},
           {{"buffer": 0, "byteOffset": {}, "byteLength": {}}}, {{"buffer": 0, "byteOffset": {}, "byteLength": {}}})",
        v3, v3, v3, 2 * v3, v4, indexStart, buffer.size() - indexStart);
    std::string accessors = fmt::format(
        R"({{"bufferView": 0, "componentType": 5126, "count": {}, "type": "VEC3", "min": [{}, {}, {}], "max": [{}, {}, {}]}},
           {{"bufferView": 1, "componentType": 5126, "count": {}, "type": "VEC3"}},
           {{"bufferView": 2, "componentType": 5126, "count": {}, "type": "VEC4"}},
           {{"bufferView": 3, "componentType": 5125, "count": {}, "type": "SCALAR"}})",
        n, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, n, n, mesh.indices.size());
    std::string attributes = R"("POSITION": 0, "NORMAL": 1, "COLOR_0": 2)";
    int next = 4;
    auto add = [&](const std::string& type, int component, size_t count, size_t bytes, size_t start) {
        views += fmt::format(R"(, {{"buffer": 0, "byteOffset": {}, "byteLength": {}}})", start, bytes);
        accessors += fmt::format(R"(, {{"bufferView": {}, "componentType": {}, "count": {}, "type": "{}"}})", next,
                                 component, count, type);
        return next++;
    };
    if (uvs) attributes += fmt::format(R"(, "TEXCOORD_0": {})", add("VEC2", 5126, n, n * 8, 2 * v3 + v4));
    std::string nodes = R"({"mesh": 0)", roots = "0", skins;
    if (!bones.empty()) {
        size_t start = buffer.size();
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) Put(buffer, static_cast<std::uint16_t>(mesh.joints[i][k]));
        }
        attributes += fmt::format(R"(, "JOINTS_0": {})", add("VEC4", 5123, n, n * 8, start));
        start = buffer.size();
        for (size_t i = 0; i < n; ++i) Put(buffer, mesh.weights[i]);
        attributes += fmt::format(R"(, "WEIGHTS_0": {})", add("VEC4", 5126, n, n * 16, start));
        // Bind poses undo each bone's place in the model, mirrored as the positions are.
        start = buffer.size();
        std::vector<Vec3> world(bones.size());
        for (size_t b = 0; b < bones.size(); ++b) {
            world[b] =
                bones[b].position + (bones[b].parent >= 0 ? world[static_cast<size_t>(bones[b].parent)] : Vec3{0});
            Mat4 inverseBind = glm::translate(Mat4{1}, -Vec3{-world[b].x, world[b].y, world[b].z});
            Put(buffer, inverseBind);
        }
        int binds = add("MAT4", 5126, bones.size(), bones.size() * 64, start);
        std::string joints;
        nodes += R"(, "skin": 0})";
        for (size_t b = 0; b < bones.size(); ++b) {
            std::string children;
            for (size_t c = 0; c < bones.size(); ++c) {
                if (bones[c].parent == static_cast<int>(b))
                    children += (children.empty() ? "" : ", ") + std::to_string(c + 1);
            }
            Vec3 p = bones[b].position;
            nodes += fmt::format(R"(, {{"name": "{}", "translation": [{}, {}, {}], "children": [{}]}})", bones[b].name,
                                 -p.x, p.y, p.z, children);
            if (bones[b].parent < 0) roots += ", " + std::to_string(b + 1);
            joints += (b ? ", " : "") + std::to_string(b + 1);
        }
        skins = fmt::format(R"(, "skins": [{{"joints": [{}], "inverseBindMatrices": {}}}])", joints, binds);
    } else {
        nodes += "}";
    }
    Write(path, fmt::format(R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [{}]}}],
  "nodes": [{}], "meshes": [{{"primitives": [{{"attributes": {{{}}}, "indices": 3}}]}}]{},
  "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}],
  "bufferViews": [{}], "accessors": [{}]}})",
                            roots, nodes, attributes, skins, buffer.size(), Base64(buffer), views, accessors));
}

ImageData RenderSceneTest::Frame(float dt) {
    world->Frame(dt);
    return system->CaptureScreen();
}

void RenderSceneTest::LoadScene(const std::string& json) {
    Write("Scenes/Test.json", json);
    ASSERT_TRUE(world->LoadSceneNow("Test"));
}

}  // namespace rendertest
