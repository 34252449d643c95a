#include "SceneRenderFixture.h"

#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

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

void RenderSceneTest::WriteModel(const std::string& path, const MeshData& mesh) {
    // glTF is right-handed: mirror x, and with it the winding.
    std::string buffer;
    const size_t n = mesh.positions.size();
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
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Put(buffer, mesh.indices[i]);
        Put(buffer, mesh.indices[i + 2]);
        Put(buffer, mesh.indices[i + 1]);
    }
    const size_t v3 = n * 12, v4 = n * 16, idx = mesh.indices.size() * 4;
    std::string text = fmt::format(
        R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}], "nodes": [{{"mesh": 0}}],
  "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}}, "indices": 3}}]}}],
  "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}],
  "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": {}}}, {{"buffer": 0, "byteOffset": {}, "byteLength": {}}},
                  {{"buffer": 0, "byteOffset": {}, "byteLength": {}}}, {{"buffer": 0, "byteOffset": {}, "byteLength": {}}}],
  "accessors": [
    {{"bufferView": 0, "componentType": 5126, "count": {}, "type": "VEC3", "min": [{}, {}, {}], "max": [{}, {}, {}]}},
    {{"bufferView": 1, "componentType": 5126, "count": {}, "type": "VEC3"}},
    {{"bufferView": 2, "componentType": 5126, "count": {}, "type": "VEC4"}},
    {{"bufferView": 3, "componentType": 5125, "count": {}, "type": "SCALAR"}}]}})",
        buffer.size(), Base64(buffer), v3, v3, v3, 2 * v3, v4, 2 * v3 + v4, idx, n, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z,
        n, n, mesh.indices.size());
    Write(path, text);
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
