// Catalogue and map pictures: the framing, the shrinking of the large drawing, and real pictures of the content.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tools/pictures/Studio.h"

using namespace engine;

namespace {

// Where each point lands in the view, -1 to 1 across each axis.
std::vector<Vec2> Projected(const std::vector<Vec3>& points, Vec3 eye, Quat rotation, float fov, float aspect) {
    const float tanV = std::tan(glm::radians(fov) * 0.5f);
    std::vector<Vec2> out;
    for (const Vec3& p : points) {
        const Vec3 d = p - eye;
        const float z = glm::dot(d, rotation * math::Forward);
        out.push_back(
            {glm::dot(d, rotation * math::Right) / (z * tanV * aspect), glm::dot(d, rotation * math::Up) / (z * tanV)});
    }
    return out;
}

TEST(Pictures, TheCameraSeesEveryPointCentredAndFillingTheNarrowerSide) {
    std::vector<Vec3> crate;
    for (int c = 0; c < 8; ++c) crate.push_back({c & 1 ? 0.4f : -0.4f, c & 2 ? 1.6f : 0.8f, c & 4 ? 3.4f : 2.6f});
    const std::vector<Vec3> plank = {{-2, 0, 0}, {2, 0, 0}, {-2, 0.1f, 0.2f}, {2, 0.1f, 0.2f}};
    struct Case {
        const char* what;
        const std::vector<Vec3>& points;
        Vec3 angles;
        float aspect;
    };
    for (const Case& c : {Case{"a box from the front right", crate, {22, 215, 0}, 1},
                          Case{"a box in a wide picture", crate, {22, 215, 0}, 1.8f},
                          Case{"a long plank from above", plank, {60, 10, 0}, 1}}) {
        const Quat rotation = math::Euler(c.angles);
        const Vec3 eye = pictures::FitCamera(c.points, rotation, 30, c.aspect, 0.8f);
        Vec2 lo{10}, hi{-10};
        for (Vec2 p : Projected(c.points, eye, rotation, 30, c.aspect)) lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_GE(lo.x, -0.801f) << c.what;
        EXPECT_GE(lo.y, -0.801f) << c.what;
        EXPECT_LE(hi.x, 0.801f) << c.what;
        EXPECT_LE(hi.y, 0.801f) << c.what;
        // Centred, and tight on the side that limits it.
        EXPECT_NEAR(lo.x + hi.x, 0, 0.01f) << c.what;
        EXPECT_NEAR(lo.y + hi.y, 0, 0.01f) << c.what;
        EXPECT_NEAR(std::max(hi.x, hi.y), 0.8f, 0.01f) << c.what;
    }
}

TEST(Pictures, ShrinkingKeepsTheColourOfAnEdgeAndAveragesItsCover) {
    // Two by two: one opaque mid-grey pixel, one opaque white, two clear black ones.
    ImageData big{2, 2, {188, 188, 188, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
    ImageData small = pictures::Shrink(big, 2);
    ASSERT_EQ(small.width, 1);
    ASSERT_EQ(small.height, 1);
    EXPECT_NEAR(small.pixels[3], 128, 1) << "half covered";
    // The clear pixels do not darken it; grey 188 is 0.5 in linear light, so the mean is 0.75, 225 in sRGB.
    EXPECT_NEAR(small.pixels[0], 225, 2);
    EXPECT_EQ(small.pixels[0], small.pixels[2]);
}

// The built content's crate and yard, drawn by the game's renderer.
class StudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("TERVANSK_CONTENT");
        ASSERT_TRUE(root && *root) << "TERVANSK_CONTENT names the built content";
        pictures::StudioOptions options;
        options.contentRoot = root;
        studio = std::make_unique<pictures::Studio>(options);
    }
    std::unique_ptr<pictures::Studio> studio;
};

TEST_F(StudioTest, AnItemFillsItsPictureOnAClearBackgroundAndNamesWhatItWasDrawnFrom) {
    ImageData picture = studio->DrawItem("Crate", {96, 96});
    ASSERT_EQ(picture.width, 96);
    ASSERT_EQ(picture.height, 96);
    IVec2 lo{96}, hi{-1};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (picture.Pixel(x, y)[3] > 128) lo = glm::min(lo, IVec2{x, y}), hi = glm::max(hi, IVec2{x, y});
    ASSERT_GE(hi.x, 0) << "nothing was drawn";
    EXPECT_EQ(picture.Pixel(0, 0)[3], 0);
    EXPECT_EQ(picture.Pixel(95, 95)[3], 0);
    // Framed from the model's own points: centred, about 86% of the side.
    EXPECT_NEAR(lo.x + hi.x, 95, 3);
    EXPECT_NEAR(lo.y + hi.y, 95, 3);
    EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), 76);
    EXPECT_LE(std::max(hi.x - lo.x, hi.y - lo.y), 86);
    // Lit, not black: the sun reaches the faces the camera sees.
    const std::uint8_t* centre = picture.Pixel(48, 48);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 150);
    const std::vector<std::string> read = studio->ReadPaths();
    for (const char* used : {"Game/Data/Items/Crate", "Game/Prefabs/Level/Items/Probs/Crate", "models/crate.glb"})
        EXPECT_NE(std::find(read.begin(), read.end(), used), read.end()) << used;
}

TEST_F(StudioTest, AMissingItemOrMapIsAnErrorNamingIt) {
    for (auto draw : {&pictures::Studio::DrawItem, &pictures::Studio::DrawMap}) {
        try {
            (studio.get()->*draw)("Nowhere", {32, 32});
            ADD_FAILURE() << "drew a picture of nothing";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("'Nowhere'"), std::string::npos) << e.what();
        }
    }
}

TEST_F(StudioTest, AMapIsSeenFromItsCameraUnderItsSky) {
    ImageData picture = studio->DrawMap("Yard", {80, 48});
    ASSERT_EQ(picture.width, 80);
    for (size_t i = 3; i < picture.pixels.size(); i += 4) ASSERT_EQ(picture.pixels[i], 255) << "a gap in the view";
    // The top is sky, bluer than it is red.
    const std::uint8_t* sky = picture.Pixel(40, 46);
    EXPECT_GT(sky[2], sky[0]);
}

}  // namespace
