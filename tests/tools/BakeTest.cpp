// Recipes baked to standard files and read back by the engine's own loaders.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/assets/ModelLoader.h"
#include "engine/audio/AudioClip.h"
#include "tools/bake/Bake.h"
#include "tools/bake/Palette.h"
#include "tools/bake/RecipeFile.h"

using namespace engine;

namespace {

class Baking : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("tervansk-bake-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        palette = Write("palette.json", R"({"red": "#c8363a", "blue": "#3d6fa8"})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Bakes a recipe given as text into a file of that name's kind; gives the output's path.
    std::string Bake(const std::string& recipeName, const std::string& text, const std::string& output) {
        std::string out = (dir / output).string();
        bake::Bake(Write(recipeName, text), out, palette);
        return out;
    }
    std::shared_ptr<const AudioClip> BakeSound(const std::string& text) {
        return AudioClip::Load(Bake("sound.json", text, "sound.wav"), "sound");
    }

    std::filesystem::path dir;
    std::string palette;
};

Vec3 Linear(const char* hex) {
    unsigned v = std::stoul(std::string(hex + 1), nullptr, 16);
    return {bake::SrgbToLinear(((v >> 16) & 0xff) / 255.0f), bake::SrgbToLinear(((v >> 8) & 0xff) / 255.0f),
            bake::SrgbToLinear((v & 0xff) / 255.0f)};
}

// Crossings of zero per second: a rough measure of how high a sound is.
float Crossings(const std::vector<int16_t>& s, int rate) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(n) * static_cast<float>(rate) / static_cast<float>(s.size());
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))) / 32768;
}

}  // namespace

TEST_F(Baking, ModelsKeepTheirNodesColoursMirrorsAndRepeats) {
    auto glb = Bake("lamp.json", R"({
        // Two blocks mirrored across X, and an arm of three cubes stacked by repetition.
        "color": "red",
        "parts": [{ "box": [1, 1, 1], "position": [2, 0, 0], "mirror": "x" }],
        "children": [{ "name": "Arm", "position": [0, 0, 1], "color": "blue",
                       "parts": [{ "box": [0.2, 0.2, 0.2], "repeat": { "count": 3, "offset": [0, 1, 0] } }] }]
    })",
                    "lamp.glb");
    auto model = LoadModel(glb);
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->nodes[0].name, "lamp");
    const int arm = model->FindNode("Arm");
    ASSERT_GE(arm, 0);
    EXPECT_EQ(model->nodes[static_cast<size_t>(arm)].parent, 0);
    EXPECT_NEAR(model->nodes[static_cast<size_t>(arm)].position.z, 1, 1e-5f);

    const ModelMesh& blocks = model->meshes[static_cast<size_t>(model->nodes[0].meshes.at(0))];
    const ModelMesh& cubes = model->meshes[static_cast<size_t>(model->nodes[static_cast<size_t>(arm)].meshes.at(0))];
    // One box's triangles: twice over in the mirrored pair, three times in the arm.
    EXPECT_EQ(blocks.indices.size() * 3, cubes.indices.size() * 2);

    Vec3 lo{1e9f}, hi{-1e9f};
    for (Vec3 p : blocks.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_NEAR(lo.x, -2.5f, 1e-5f);
    EXPECT_NEAR(hi.x, 2.5f, 1e-5f);
    // The mirrored copy still faces outwards: each face points away from the centre of its own block.
    for (size_t t = 0; t < blocks.indices.size(); t += 3) {
        Vec3 a = blocks.positions[blocks.indices[t]], b = blocks.positions[blocks.indices[t + 1]],
             c = blocks.positions[blocks.indices[t + 2]];
        Vec3 centre{(a.x + b.x + c.x) > 0 ? 2.0f : -2.0f, 0, 0};
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
    }
    float cubeTop = -1e9f;
    for (Vec3 p : cubes.positions) cubeTop = std::max(cubeTop, p.y);
    EXPECT_NEAR(cubeTop, 2.1f, 1e-5f);

    // Palette colours arrive as linear vertex colours.
    const Vec3 red = Linear("#c8363a"), blue = Linear("#3d6fa8");
    ASSERT_FALSE(blocks.colors.empty());
    for (const Vec4& c : blocks.colors) EXPECT_NEAR(glm::distance(Vec3(c), red), 0, 1e-3f);
    for (const Vec4& c : cubes.colors) EXPECT_NEAR(glm::distance(Vec3(c), blue), 0, 1e-3f);
}

// A far look's recipe says from how far off it stands in, and the file carries it to the engine.
TEST_F(Baking, AFarLookCarriesTheDistanceItIsShownFrom) {
    const std::string parts = R"("color": "red", "parts": [{"box": [1, 1, 1]}]})";
    auto far = LoadModel(Bake("crate.far.json", R"({"farDistance": 30, )" + parts, "crate.far.glb"));
    auto near = LoadModel(Bake("crate.json", "{" + parts, "crate.glb"));
    ASSERT_TRUE(far && near);
    EXPECT_EQ(far->farDistance, 30);
    EXPECT_EQ(near->farDistance, 0);
}

TEST_F(Baking, PartsThatAskForUvsSpanTheirFrontWithThePicture) {
    // A thin board carries a picture on its front; the block beside it asks for none, so the node still has one
    // coordinate per corner, all at zero.
    auto glb = Bake("board.json", R"({
        "color": "red",
        "parts": [{ "box": [2, 1, 0.1], "uv": true }, { "box": [1, 1, 1], "position": [5, 0, 0] }]
    })",
                    "board.glb");
    auto model = LoadModel(glb);
    ASSERT_TRUE(model.has_value());
    const ModelMesh& mesh = model->meshes.at(0);
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    int front = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec2 uv = mesh.uvs[i];
        if (p.x > 2) {
            EXPECT_EQ(uv, Vec2{0}) << "vertex " << i;
            continue;
        }
        // Seen from the front (+Z), the picture's left edge is at +X and its bottom at -Y, upright and unmirrored.
        EXPECT_NEAR(uv.x, (1 - p.x) / 2, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(uv.y, p.y + 0.5f, 1e-5f) << "vertex " << i;
        front += p.z > 0 ? 1 : 0;
    }
    EXPECT_GE(front, 4);

    // Without a part that asks, nothing is written.
    auto plain = LoadModel(Bake("plain.json", R"({"color": "blue", "parts": [{ "box": [1, 1, 1] }]})", "plain.glb"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->meshes.at(0).uvs.empty());
}

// A window: a frame open at the back, where it meets the wall, and a pane seen from the front only, turned the
// other way on the mirrored side of the building.
TEST_F(Baking, AQuadFacesForwardAndABoxLeavesOpenTheFacesAskedFor) {
    auto model = LoadModel(Bake("window.json", R"({
        "color": "red",
        "parts": [{ "box": [2, 1, 0.2], "open": "-z", "bevel": 0.02, "position": [0, 0, 5], "mirror": "z" },
                  { "quad": [1.5, 0.8], "position": [0, 0, 5.15], "color": "blue", "mirror": "z" }]
    })",
                                "window.glb"));
    ASSERT_TRUE(model.has_value());
    const ModelMesh& mesh = model->meshes.at(0);
    const Vec3 blue = Linear("#3d6fa8");
    int paneTriangles = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const float side = a.z > 0 ? 1.0f : -1.0f;
        // Nothing faces the wall: no face of either copy looks back towards z = 0.
        EXPECT_GT(n.z * side, -0.99f) << "triangle " << t / 3;
        if (glm::distance(Vec3(mesh.colors[mesh.indices[t]]), blue) < 1e-3f) {
            ++paneTriangles;
            EXPECT_NEAR(n.z * side, 1, 1e-5f) << "pane triangle " << t / 3;
            EXPECT_NEAR(std::abs(a.z), 5.15f, 1e-5f);
        }
    }
    // Two triangles a pane; a bevelled box of 44 triangles less its two-triangle back, twice.
    EXPECT_EQ(paneTriangles, 4);
    EXPECT_EQ(mesh.indices.size() / 3, 4u + 2 * 42u);
}

TEST_F(Baking, BadRecipesNameTheFileAndThePlace) {
    struct Case {
        const char* output;
        const char* recipe;
        const char* place;
        const char* says;
    };
    const Case cases[] = {
        {"m.glb", R"({"parts": [{"box": [1, 1, 1]}]})", "/parts/0", "no colour"},
        {"m.glb", R"({"color": "mauve", "parts": [{"box": [1, 1, 1]}]})", "/color", "not a colour of the palette"},
        {"m.glb", R"({"color": "red", "parts": [{"box": [1, 1, 1], "spin": 2}]})", "/parts/0", "spin"},
        {"m.glb", R"({"color": "red", "parts": [{"box": [1, 0, 1]}]})", "/parts/0/box", "above zero"},
        {"m.glb", R"({"color": "red", "parts": [{"extrude": [[0, 0], [1, 1], [1, 0], [0, 1]], "depth": 0.1}]})",
         "/parts/0/extrude", "crosses itself"},
        {"m.glb", R"({"color": "red", "parts": [{"use": "bolt"}]})", "/parts/0/use", "define"},
        {"m.glb", R"({"color": "red", "parts": [{"box": [1, 1, 1], "mirror": "w"}]})", "/parts/0/mirror", "axes"},
        {"m.glb", R"({"color": "red", "parts": [{"box": [1, 1, 1], "open": "-w"}]})", "/parts/0/open", "faces"},
        {"m.glb", R"({"color": "red", "parts": [{"sphere": 1, "open": "-z"}]})", "/parts/0/open", "only a box"},
        {"m.glb", R"({"color": "red", "parts": [{"quad": [1, 0]}]})", "/parts/0/quad", "above zero"},
        {"m.glb", R"({"farDistance": 0, "color": "red", "parts": [{"box": [1, 1, 1]}]})", "/farDistance", "outside"},
        {"s.wav", R"({"length": 0.5, "layers": [{"noise": "purple"}]})", "/layers/0/noise", "one of"},
        {"s.wav", R"({"length": 0.5, "layers": [{"noise": "white", "tone": "sine"}]})", "/layers/0", "one of"},
        {"s.wav", R"({"length": 0.5, "layers": [{"noise": "white", "filter": {"type": "lowpass"}}]})",
         "/layers/0/filter", "cutoff"},
        {"s.wav", R"({"length": 0.5, "layers": [{"tone": "sine", "pitch": 440, "gain": 0}]})", "/layers", "no sound"},
        {"m.glb", "{\"color\": \"red\",\n  \"parts\": [}", "line 2", ""},
    };
    for (const auto& c : cases) {
        std::string recipe = Write("bad.json", c.recipe);
        std::filesystem::remove(dir / c.output);
        try {
            bake::Bake(recipe, (dir / c.output).string(), palette);
            ADD_FAILURE() << "baked: " << c.recipe;
        } catch (const bake::RecipeError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(recipe), std::string::npos) << m;
            EXPECT_NE(m.find(c.place), std::string::npos) << c.recipe << " -> " << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << c.recipe << " -> " << m;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / c.output)) << c.recipe;
    }
}

TEST_F(Baking, SoundsLayerNoiseTonesEnvelopesAndFilters) {
    auto hit = BakeSound(R"({
        "length": 1,
        "layers": [
            { "noise": "white", "envelope": { "attack": 0.001, "decay": 0.15 }, "filter": { "type": "lowpass", "cutoff": 2000 } },
            { "tone": "sine", "pitch": [220, 110], "sweep": 0.3, "envelope": { "attack": 0.005, "decay": 0.4 }, "gain": 0.5 }
        ]
    })");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Channels(), 1);
    EXPECT_EQ(hit->Frames(), hit->SampleRate());
    const auto& s = hit->Samples();
    const auto rate = static_cast<size_t>(hit->SampleRate());
    // Loud at the strike, fading to nearly nothing; levelled under the ceiling of -1 dB.
    EXPECT_GT(Rms(s, 0, rate / 20), 20 * Rms(s, rate * 7 / 10, rate));
    const int16_t peak =
        *std::max_element(s.begin(), s.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(peak), static_cast<int>(32768 * std::pow(10.0, -1.0 / 20)) + 1);
    EXPECT_GT(std::abs(peak), 16000);

    // Filters shape the noise: a low pass leaves it far duller than a high pass.
    auto low =
        BakeSound(R"({"length": 0.5, "layers": [{"noise": "white", "filter": {"type": "lowpass", "cutoff": 300}}]})");
    auto high =
        BakeSound(R"({"length": 0.5, "layers": [{"noise": "white", "filter": {"type": "highpass", "cutoff": 6000}}]})");
    EXPECT_LT(Crossings(low->Samples(), low->SampleRate()) * 5, Crossings(high->Samples(), high->SampleRate()));

    // A loop runs its end into its start: no step where it wraps.
    auto hum = BakeSound(
        R"({"length": 0.5, "loop": true, "layers": [{"tone": "saw", "pitch": 97}, {"noise": "pink", "gain": 0.3}]})");
    const auto& h = hum->Samples();
    int wrap = std::abs(h.back() - h.front());
    int typical = 0;
    for (size_t i = 1; i < h.size(); ++i) typical = std::max(typical, std::abs(h[i] - h[i - 1]));
    EXPECT_LT(wrap, typical) << "the wrap jumps further than any step inside the loop";
}
