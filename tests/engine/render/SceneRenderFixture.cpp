/*
 * Gives each test a throwaway content folder and a world that draws from it, so that scenes,
 * materials and models pass through the engine's real loaders. SetUp fills the folder with a box
 * and three plain materials. A test then writes what else it needs, calls LoadScene, and steps and
 * reads the picture with Frame, whose pixels At looks up by world position. WriteModel turns
 * engine meshes into glTF text with the binary data embedded. The world owns the render system, so
 * the system pointer is valid only while the world lives.
 */
#include "SceneRenderFixture.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <unistd.h>

#include "Shapes.h"
#include "engine/render/scene/Camera.h"
#include "engine/runtime/EngineTypes.h"
#include "tests/engine/assets/GltfText.h"

namespace rendertest {
using namespace engine;

namespace {
// Appends the value's bytes as they lie in memory, so T must be a plain value without padding or
// pointers. A Vec3 of three floats adds 12 bytes.
template <class T>
void Put(std::string& buffer, const T& value) {
    buffer.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
}  // namespace

void RenderSceneTest::SetUp() {
    RenderTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it is checked here
    // before anything uses the renderer.
    if (HasFatalFailure()) return;
    // The process id and test name keep test processes that run side by side out of each other's
    // folders.
    root = std::filesystem::temp_directory_path() / ("tervansk-render-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    RegisterEngineTypes();
    world = std::make_unique<World>(WorldSettings{root.string(), 1});
    system = &world->AddSystem<RenderSystem>(RenderSettings{.quality = Quality::Low});
    system->SetScreenSize(Size);
    // White vertex colours leave a material's colour as it is, which the exact pixel comparisons
    // need.
    WriteModel("models/box.gltf", BevelBox({1, 1, 1}, 0, Color{1, 1, 1}));
    Write("materials/red.json", R"({"shading": "Unlit", "color": [1, 0, 0]})");
    Write("materials/blue.json", R"({"shading": "Unlit", "color": "#0000ff"})");
    Write("materials/green.json", R"({"shading": "Unlit", "color": [0, 1, 0]})");
}

// The extra text is pasted right after the position, so it must bring its own leading comma, as in
// ', "layer": 3'. Doubled braces come out of fmt as single ones.
std::string RenderSceneTest::Box(const std::string& name, Vec3 at, const std::string& material,
                                 const std::string& extra) {
    return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}]{}, "components": {{
        "MeshFilter": {{"model": "models/box.gltf"}}, "MeshRenderer": {{"material": "materials/{}"}}}}}})",
                       name, at.x, at.y, at.z, extra, material);
}

// Needs a loaded scene with a main camera. The result is the colour of whatever is drawn at that
// pixel, so a point hidden behind something gives the colour of the thing in front.
glm::u8vec4 RenderSceneTest::At(const ImageData& image, Vec3 point) const {
    Vec3 s = Camera::Main(*world)->WorldToScreenPoint(point);
    return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
}

// The world goes first, while its folder and the renderer still exist. After a SetUp that stopped
// early it is null, which reset accepts.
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
    WriteModel(path, std::vector<TestModelPiece>{{mesh, ""}}, bones);
}

void RenderSceneTest::WriteModel(const std::string& path, const std::vector<TestModelPiece>& pieces,
                                 const std::vector<TestBone>& bones) {
    // glTF is right-handed: mirror x, and with it the winding. Its uvs count from the image's top.
    std::string buffer, views, accessors, primitives, materials, textures, images;
    // Views and accessors are added in pairs, so this one number is the next index in both lists.
    int count = 0;
    // Appends what put wrote as a view and an accessor of it; returns the accessor's index.
    auto add = [&](const std::string& type, int component, size_t items, const auto& put,
                   const std::string& extra = "") {
        while (buffer.size() % 4) buffer.push_back('\0');
        // Taken after the padding, so the view starts on a multiple of four and covers just the
        // bytes that put writes.
        size_t start = buffer.size();
        put();
        views += fmt::format(R"({}{{"buffer": 0, "byteOffset": {}, "byteLength": {}}})", count ? ", " : "", start,
                             buffer.size() - start);
        accessors += fmt::format(R"({}{{"bufferView": {}, "componentType": {}, "count": {}, "type": "{}"{}}})",
                                 count ? ", " : "", count, component, items, type, extra);
        return count++;
    };
    for (const TestModelPiece& piece : pieces) {
        const MeshData& mesh = piece.mesh;
        const size_t n = mesh.positions.size();
        Vec3 lo{1e9f}, hi{-1e9f};
        for (Vec3 p : mesh.positions) {
            // The bounds must be those of the mirrored positions that are written: x from 0 to 2
            // in the engine becomes -2 to 0 in the file.
            lo = glm::min(lo, Vec3{-p.x, p.y, p.z});
            hi = glm::max(hi, Vec3{-p.x, p.y, p.z});
        }
        std::string attributes = fmt::format(
            R"("POSITION": {})",
            add(
                "VEC3", 5126, n,
                [&] {
                    for (Vec3 p : mesh.positions) Put(buffer, Vec3{-p.x, p.y, p.z});
                },
                fmt::format(R"(, "min": [{}, {}, {}], "max": [{}, {}, {}])", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z)));
        attributes += fmt::format(R"(, "NORMAL": {})", add("VEC3", 5126, n, [&] {
                                      for (size_t i = 0; i < n; ++i) {
                                          Vec3 v = mesh.normals.empty() ? math::Up : mesh.normals[i];
                                          Put(buffer, Vec3{-v.x, v.y, v.z});
                                      }
                                  }));
        attributes += fmt::format(R"(, "COLOR_0": {})", add("VEC4", 5126, n, [&] {
                                      for (size_t i = 0; i < n; ++i) {
                                          Color c = mesh.colors.empty() ? Color{} : mesh.colors[i];
                                          Put(buffer, Vec4{c.r, c.g, c.b, c.a});
                                      }
                                  }));
        if (!mesh.uvs.empty()) {
            attributes += fmt::format(R"(, "TEXCOORD_0": {})", add("VEC2", 5126, n, [&] {
                                          // Flips v between the two conventions: 0 becomes 1.
                                          for (Vec2 uv : mesh.uvs) Put(buffer, Vec2{uv.x, 1 - uv.y});
                                      }));
        }
        if (!bones.empty()) {
            attributes += fmt::format(R"(, "JOINTS_0": {})", add("VEC4", 5123, n, [&] {
                                          for (const glm::u16vec4& j : mesh.joints) {
                                              for (int k = 0; k < 4; ++k) Put(buffer, static_cast<std::uint16_t>(j[k]));
                                          }
                                      }));
            attributes += fmt::format(R"(, "WEIGHTS_0": {})", add("VEC4", 5126, n, [&] {
                                          for (Vec4 w : mesh.weights) Put(buffer, w);
                                      }));
        }
        int indices = add("SCALAR", 5125, mesh.indices.size(), [&] {
            // Swapping the last two corners turns 0, 1, 2 into 0, 2, 1, which undoes the reversed
            // winding. The accessor's count is the full index count, so the mesh must consist of
            // whole triangles.
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Put(buffer, mesh.indices[i]);
                Put(buffer, mesh.indices[i + 2]);
                Put(buffer, mesh.indices[i + 1]);
            }
        });
        std::string material;
        if (!piece.picture.empty()) {
            // An image entry holds exactly one opening brace, so counting them gives the next
            // index: 1 after the first picture. A file name must therefore contain no '{'. Image,
            // texture and material of a piece share this index; a piece without a picture names no
            // material.
            int image = images.empty() ? 0 : static_cast<int>(std::count(images.begin(), images.end(), '{'));
            images += fmt::format(R"({}{{"uri": "{}"}})", image ? ", " : "", piece.picture);
            textures += fmt::format(R"({}{{"source": {}}})", image ? ", " : "", image);
            materials += fmt::format(R"({}{{"pbrMetallicRoughness": {{"baseColorTexture": {{"index": {}}}}}}})",
                                     image ? ", " : "", image);
            material = fmt::format(R"(, "material": {})", image);
        }
        primitives += fmt::format(R"({}{{"attributes": {{{}}}, "indices": {}{}}})", primitives.empty() ? "" : ", ",
                                  attributes, indices, material);
    }
    // The mesh node is left open here, because its skin can be added only once it is known whether
    // there are bones.
    std::string nodes = R"({"mesh": 0)", roots = "0", skins;
    if (!bones.empty()) {
        // Bind poses undo each bone's place in the model, mirrored as the positions are.
        std::vector<Vec3> world(bones.size());
        // One pass is enough because a parent must come before its children in the list. With Hips
        // at 0.4 and Chest 0.5 above it, Chest's place is 0.9 and its bind matrix moves by -0.9.
        int binds = add("MAT4", 5126, bones.size(), [&] {
            for (size_t b = 0; b < bones.size(); ++b) {
                world[b] =
                    bones[b].position + (bones[b].parent >= 0 ? world[static_cast<size_t>(bones[b].parent)] : Vec3{0});
                Put(buffer, glm::translate(Mat4{1}, -Vec3{-world[b].x, world[b].y, world[b].z}));
            }
        });
        std::string joints;
        nodes += R"(, "skin": 0})";
        // Node 0 is the mesh, so bone b becomes node b + 1. The skin lists the joints in the order
        // of the bones, which lets the mesh's joint numbers index them directly.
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
    // The material lists share the skins' slot in the text below, and both are left out when there
    // is nothing to list.
    if (!images.empty())
        skins += fmt::format(R"(, "materials": [{}], "textures": [{}], "images": [{}])", materials, textures, images);
    Write(path,
          fmt::format(R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [{}]}}],
  "nodes": [{}], "meshes": [{{"primitives": [{}]}}]{},
  "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}],
  "bufferViews": [{}], "accessors": [{}]}})",
                      roots, nodes, primitives, skins, buffer.size(), gltftest::Base64(buffer), views, accessors));
}

ImageData RenderSceneTest::Frame(float dt) {
    world->Frame(dt);
    return system->CaptureScreen();
}

// A second call overwrites the first scene's file. A failed load ends just this function, not the
// test that called it, so the test's next lines still run.
void RenderSceneTest::LoadScene(const std::string& json) {
    Write("Scenes/Test.json", json);
    ASSERT_TRUE(world->LoadSceneNow("Test"));
}

}  // namespace rendertest
