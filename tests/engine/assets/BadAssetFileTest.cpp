// Damaged models and images: each is refused with one error naming the file, and what loads next is unharmed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Image.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"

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
