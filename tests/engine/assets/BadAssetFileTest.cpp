// Models and images as other tools write them: damaged or oversized ones are refused with one error naming the
// file, reserving little, and what loads next is unharmed; the rest keep what the file says.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "engine/assets/Image.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/GltfText.h"

using namespace engine;

namespace {

// One triangle: three positions, then three 16-bit indices, in a buffer held in the file.
constexpr const char* TriangleBuffer = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIA";

std::string Triangle(int indexCount = 3, int bufferLength = 42, const std::string& uri = "") {
    std::string data = uri.empty() ? std::string("data:application/octet-stream;base64,") + TriangleBuffer : uri;
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "buffers": [{"byteLength": )" +
           std::to_string(bufferLength) + R"(, "uri": ")" + data + R"("}]})";
}

// Two by two pixels, red on the left and green on the right.
const std::vector<std::uint8_t> Png = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x10, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0a, 0x21, 0x14, 0x00, 0x45, 0xcc, 0x07, 0xf9,
    0x66, 0xcb, 0xff, 0x39, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class BadAssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tervansk-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        listener = Log::AddListener([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path Put(const std::string& name, const std::string& bytes) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return Put(name, std::string(bytes.begin(), bytes.end()));
    }
    // Exactly one error, and it names the file.
    void ExpectOneErrorNaming(const std::filesystem::path& path) {
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
        errors.clear();
    }

    std::filesystem::path dir;
    std::vector<std::string> errors;
    int listener = 0;
};

}  // namespace

TEST_F(BadAssetFiles, ModelsAreRefusedWithTheirFileNamed) {
    const std::string good = Triangle();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut.gltf", good.substr(0, good.size() / 2)},
        {"garbage.glb", std::string(300, '\x5a')},
        {"empty.gltf", ""},
        {"cut-header.glb", std::string("glTF\x02\x00\x00\x00", 8)},
        {"index-past-buffer.gltf", Triangle(30)},
        {"short-buffer.gltf", Triangle(3, 80)},
        {"missing-buffer.gltf", Triangle(3, 42, "gone.bin")},
    };
    for (const auto& c : cases) {
        auto path = Put(c.name, c.bytes);
        EXPECT_FALSE(LoadModel(path).has_value()) << c.name;
        ExpectOneErrorNaming(path);
    }
    EXPECT_FALSE(LoadModel(dir / "absent.glb").has_value());
    ExpectOneErrorNaming(dir / "absent.glb");

    // The game goes on: the next model reads as it should.
    auto model = LoadModel(Put("triangle.gltf", good));
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(model->meshes.size(), 1u);
    EXPECT_EQ(model->meshes[0].indices.size(), 3u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BadAssetFiles, ImagesAreRefusedWithTheirFileNamed) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut.png", std::vector<std::uint8_t>(Png.begin(), Png.begin() + 40)},
        {"header-only.png", std::vector<std::uint8_t>(Png.begin(), Png.begin() + 8)},
        {"garbage.png", std::vector<std::uint8_t>(200, 0x5a)},
        {"empty.png", {}},
    };
    for (const auto& c : cases) {
        auto path = Put(c.name, c.bytes);
        EXPECT_FALSE(LoadImage(path).has_value()) << c.name;
        ExpectOneErrorNaming(path);
    }
    EXPECT_FALSE(LoadImage(dir / "absent.png").has_value());
    ExpectOneErrorNaming(dir / "absent.png");

    auto image = LoadImage(Put("ok.png", Png));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->Pixel(0, 0)[0], 255);  // red on the left
    EXPECT_EQ(image->Pixel(1, 0)[1], 255);  // green on the right
    EXPECT_TRUE(errors.empty());
}

namespace {

// What the loader asks of the heap while a test watches: the most it holds at once, and a limit above which a
// single request fails as the system's would.
struct HeapWatch {
    static inline std::atomic<bool> watching{false};
    static inline std::atomic<long long> held{0};
    static inline std::atomic<long long> reserved{0};  // the peak of held
    static inline std::atomic<size_t> failAbove{SIZE_MAX};

    static void Change(long long bytes) {
        const long long now = held += bytes;
        long long peak = reserved;
        while (now > peak && !reserved.compare_exchange_weak(peak, now)) {
        }
    }

    explicit HeapWatch(size_t limit = SIZE_MAX) {
        held = 0;
        reserved = 0;
        failAbove = limit;
        watching = true;
    }
    ~HeapWatch() {
        watching = false;
        failAbove = SIZE_MAX;
    }
};

}  // namespace

void* operator new(size_t size) {
    if (HeapWatch::watching && size > HeapWatch::failAbove) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (HeapWatch::watching) HeapWatch::Change(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
// Kept out of line: inlined, the compiler takes free() after new for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p && HeapWatch::watching) HeapWatch::Change(-static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { operator delete(p); }
// The library's temporary buffers ask for memory without exceptions: that too must come from the watched heap,
// or it is freed by the delete above and not by the allocator that gave it.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

constexpr long long FewMegabytes = 8 << 20;

using gltftest::GltfText;

// One triangle without names, and what else the case writes around it.
std::string TriangleWith(GltfText& file, const std::string& extraMembers, const std::string& nodeExtra = "") {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int p = file.Add(positions, "VEC3", GltfText::Float, 3, R"(, "min": [0, 0, 0], "max": [1, 1, 0])");
    return fmt::format(R"("scene": 0, "scenes": [{{"nodes": [0]}}], "nodes": [{{"mesh": 0{}}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": {}}}}}]}}]{})",
                       nodeExtra, p, extraMembers);
}

}  // namespace

TEST_F(BadAssetFiles, OversizedAndShortDataIsRefusedBeforeAnythingIsReserved) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    std::vector<Case> cases;
    {
        // Valid glTF: an accessor without a view is zeros, here 200 million of them.
        GltfText f;
        std::string members = TriangleWith(f, "");
        f.AddAccessor(-1, "VEC3", GltfText::Float, 200'000'000);
        members.replace(members.find(R"("POSITION": 0)"), 13, R"("POSITION": 1)");
        cases.push_back({"zeros.gltf", f.Text(members), "claims 200000000 elements"});
    }
    {
        // 268,435,455 bind matrices said to lie in 64 bytes.
        GltfText f;
        std::string members =
            TriangleWith(f, R"(, "skins": [{"joints": [0], "inverseBindMatrices": 1}])", R"(, "skin": 0)");
        f.buffer.append(64, '\0');
        const int view = f.View(0, 64);
        f.AddAccessor(view, "MAT4", GltfText::Float, 268'435'455);
        cases.push_back({"binds.gltf", f.Text(members), "run past the end of buffer view"});
    }
    {
        // An embedded buffer one byte shorter than it says, quoted whole by the reader it fails in.
        GltfText f;
        std::string members = TriangleWith(f, "");
        f.buffer.append(460'000, '\x11');
        f.byteLengthExtra = 1;
        cases.push_back({"short.gltf", f.Text(members), "not a readable glTF"});
    }
    for (const Case& c : cases) {
        auto path = Put(c.name, c.text);
        std::optional<ModelData> model;
        size_t reserved = 0;
        {
            HeapWatch watch;
            model = LoadModel(path);
            reserved = HeapWatch::reserved;
        }
        EXPECT_FALSE(model.has_value()) << c.name;
        EXPECT_LT(reserved, FewMegabytes) << c.name;
        std::cout << c.name << ": " << reserved / 1024 << " KB reserved for a file of " << c.text.size() / 1024
                  << " KB\n";
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_LT(errors[0].size(), 1200u) << c.name;
        ExpectOneErrorNaming(path);
    }

    // Running out of memory anyway is the same one error, not an escape.
    GltfText f;
    std::string members = TriangleWith(f, "");
    f.buffer.append(300'000, '\0');
    auto path = Put("big.gltf", f.Text(members));
    {
        HeapWatch watch(200'000);
        EXPECT_FALSE(LoadModel(path).has_value());
    }
    ExpectOneErrorNaming(path);
    EXPECT_TRUE(LoadModel(path).has_value()) << "with memory to spare it reads";
}

TEST_F(BadAssetFiles, WhatTheEngineCannotShowIsOneErrorSayingWhat) {
    auto image = Put("bad.png", std::string(200, '\x5a'));
    struct Case {
        const char* name;
        std::string members;
        const char* version;
        const char* says;
    };
    GltfText f;
    const std::string triangle = TriangleWith(f, "");
    const std::string textured = R"(, "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}], "images": [{"uri": ")";
    const Case cases[] = {
        {"draco.gltf", triangle + R"(, "extensionsUsed": ["KHR_draco_mesh_compression"],
            "extensionsRequired": ["KHR_draco_mesh_compression"])",
         "2.0", "requires the extension KHR_draco_mesh_compression"},
        {"old.gltf", triangle, "1.0", "asset version '1.0' is not 2.x"},
        {"no-texture.gltf", triangle + textured + R"(gone.png"}])", "2.0", "the file 'gone.png' cannot be read"},
        {"bad-texture.gltf", triangle + textured + R"(bad.png"}])", "2.0", "images[0]: not a readable image"},
    };
    for (const Case& c : cases) {
        auto path = Put(c.name, f.Text(c.members, c.version));
        EXPECT_FALSE(LoadModel(path).has_value()) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        ExpectOneErrorNaming(path);
    }
    // The long message of any part of the engine is cut, also for what listens (the play-test driver's answer).
    Log::Error("{}", std::string(700'000, 'A'));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 1100u);
    EXPECT_NE(errors[0].find("more characters"), std::string::npos);
    errors.clear();
}

TEST_F(BadAssetFiles, ModelsFromOtherExportersKeepSamplersMaterialsSkinsAndAnimations) {
    GltfText f;
    const std::string quad = gltftest::Quad(f, 2, 0);
    // Rotation keys (a quarter turn about y), step translation keys and cubic spline scale keys.
    const int times = f.Add(std::vector<float>{0, 1}, "SCALAR", GltfText::Float, 2, R"(, "min": [0], "max": [1])");
    const int turns = f.Add(std::vector<float>{0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}, "VEC4", GltfText::Float, 2);
    const int moves = f.Add(std::vector<float>{0, 0, 0, 1, 2, 3}, "VEC3", GltfText::Float, 2);
    const int scales =
        f.Add(std::vector<float>{0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0}, "VEC3", GltfText::Float, 6);
    const int binds =
        f.Add(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "MAT4", GltfText::Float, 1);
    auto path = Put("foreign.gltf", f.Text(fmt::format(R"("scene": 0, "scenes": [{{"nodes": [0, 1]}}],
        "nodes": [{{"mesh": 0}}, {{"children": [2], "rotation": [-0.70710678, 0, 0, 0.70710678]}}, {{}}],
        "skins": [{{"joints": [2], "inverseBindMatrices": {}}}],
        "meshes": [{}],
        "materials": [{{"doubleSided": true, "alphaMode": "MASK", "alphaCutoff": 0.3, "emissiveFactor": [0, 0, 1],
            "emissiveTexture": {{"index": 1}}, "pbrMetallicRoughness": {{"baseColorTexture": {{"index": 0}}}}}}],
        "samplers": [{{"wrapS": 10497, "wrapT": 33648, "magFilter": 9728}}, {{"wrapS": 33071, "wrapT": 33071}}],
        "textures": [{{"source": 0, "sampler": 0}}, {{"source": 0, "sampler": 1}}],
        "images": [{{"uri": "ok.png"}}],
        "animations": [{{"channels": [{{"sampler": 0, "target": {{"node": 2, "path": "rotation"}}}},
                                      {{"sampler": 1, "target": {{"node": 2, "path": "translation"}}}},
                                      {{"sampler": 2, "target": {{"node": 1, "path": "scale"}}}}],
            "samplers": [{{"input": {}, "output": {}}}, {{"input": {}, "output": {}, "interpolation": "STEP"}},
                         {{"input": {}, "output": {}, "interpolation": "CUBICSPLINE"}}]}}])",
                                                       binds, quad, times, turns, times, moves, times, scales)));
    Put("ok.png", Png);
    auto model = LoadModel(path);
    ASSERT_TRUE(model.has_value());
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(model->meshes.size(), 1u);
    const ModelMesh& mesh = model->meshes[0];
    EXPECT_EQ(mesh.baseColorTexture.image, 0);
    EXPECT_EQ(mesh.baseColorTexture.wrapU, ModelWrap::Repeat);
    EXPECT_EQ(mesh.baseColorTexture.wrapV, ModelWrap::Mirror);
    EXPECT_TRUE(mesh.baseColorTexture.nearest);
    EXPECT_EQ(mesh.emissiveTexture.wrapU, ModelWrap::Clamp);
    EXPECT_FALSE(mesh.emissiveTexture.nearest);
    EXPECT_EQ(mesh.emissive, Vec3(0, 0, 1));
    EXPECT_TRUE(mesh.doubleSided);
    EXPECT_EQ(mesh.alphaMode, ModelAlpha::Mask);
    EXPECT_FLOAT_EQ(mesh.alphaCutoff, 0.3f);
    EXPECT_FLOAT_EQ(mesh.uvs[2].x, 2) << "coordinates past 1 are kept for the sampler";

    // Joints are nodes by index; nodes without names take names of their index.
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, std::vector<int>{2});
    EXPECT_EQ(model->NodeObjectName(2), "node 2");

    ASSERT_EQ(model->animations.size(), 1u);
    const AnimationClip& clip = model->animations[0].clip;
    EXPECT_EQ(model->animations[0].name, "animation 0");
    EXPECT_FLOAT_EQ(clip.Duration(), 1);
    ASSERT_EQ(clip.tracks.size(), 2u);
    const AnimationTrack& joint = clip.tracks[0];
    EXPECT_EQ(joint.bone, "node 2");
    // Mirrored as the nodes are: a quarter turn about y turns the other way in engine space.
    const Quat half = animation::Sample(joint.rotation, 1);
    EXPECT_NEAR(half.y, -0.7071f, 1e-3f);
    // Step keys hold until the next key's time.
    EXPECT_EQ(animation::Sample(joint.position, 0.99f), Vec3(0));
    EXPECT_EQ(animation::Sample(joint.position, 1), Vec3(-1, 2, 3));
    EXPECT_EQ(clip.tracks[1].bone, "node 1");
    EXPECT_EQ(animation::Sample(clip.tracks[1].scale, 1), Vec3(2));
}
