// Models as other exporters write them, drawn: samplers, both sides, cut-out and blended alpha, light given off,
// and a skin whose joints have no names.
#include "SceneRenderFixture.h"
#include "engine/assets/Image.h"
#include "engine/render/scene/MeshRenderer.h"
#include "tests/engine/assets/GltfText.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;
using namespace rendertest;
using gltftest::GltfText;

namespace {

class ForeignModels : public RenderSceneTest {
protected:
    // A picture of two pixels side by side, saved beside the models.
    void WritePicture(const std::string& name, glm::u8vec4 left, glm::u8vec4 right) {
        ImageData image{2, 1, {left.x, left.y, left.z, left.w, right.x, right.y, right.z, right.w}};
        ASSERT_TRUE(SaveImage(image, root / "models" / name));
    }
    // One quad (scaled to 1.6 m) with one material of the members given.
    void WriteQuad(const std::string& name, float uvMax, const std::string& material, const std::string& more = "",
                   bool facingCamera = true) {
        GltfText f;
        const std::string mesh = gltftest::Quad(f, uvMax, 0, facingCamera);
        Write("models/" + name, f.Text(fmt::format(R"("scene": 0, "scenes": [{{"nodes": [0]}}],
            "nodes": [{{"mesh": 0, "scale": [1.6, 1.6, 1.6]}}], "meshes": [{}], "materials": [{}]{})",
                                                   mesh, material, more)));
    }
    static std::string Model(const std::string& name, const std::string& model, Vec3 at,
                             const std::string& renderer = R"("MeshRenderer": {})") {
        return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "components": {{
            "MeshFilter": {{"model": "models/{}"}}, {}}}}})",
                           name, at.x, at.y, at.z, model, renderer);
    }
    // The colour seen at a fraction (0 to 1) of the way across the quad at x, left to right on the screen.
    glm::u8vec4 Across(const ImageData& image, float x, float fraction) const {
        return At(image, {x - 0.8f + 1.6f * fraction, 0, 0});
    }
};

bool Reddish(glm::u8vec4 c) { return c.x > c.y + 40 && c.x > c.z + 40; }
bool Greenish(glm::u8vec4 c) { return c.y > c.x + 40 && c.y > c.z + 40; }

}  // namespace

TEST_F(ForeignModels, SamplersRepeatOrClampCoordinatesPastTheEdge) {
    WritePicture("halves.png", {255, 0, 0, 255}, {0, 255, 0, 255});
    const std::string textured = R"({"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}})";
    const std::string image = R"(, "images": [{"uri": "halves.png"}])";
    // Coordinates run 0 to 2 across: repeating shows the two halves twice, clamping stretches the last pixel.
    WriteQuad("repeat.gltf", 2, textured,
              R"(, "samplers": [{"wrapS": 10497, "wrapT": 10497, "magFilter": 9728}],
                 "textures": [{"source": 0, "sampler": 0}])" +
                  image);
    WriteQuad("clamp.gltf", 2, textured,
              R"(, "samplers": [{"wrapS": 33071, "wrapT": 33071, "magFilter": 9728}],
                 "textures": [{"source": 0, "sampler": 0}])" +
                  image);
    LogCapture log;
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {}]}})", CameraObject, Model("Repeat", "repeat.gltf", {-1, 0, 0}),
                          Model("Clamp", "clamp.gltf", {1, 0, 0})));
    ImageData frame = Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Quarters of the repeating quad alternate.
    glm::u8vec4 q[4];
    for (int i = 0; i < 4; ++i) q[i] = Across(frame, -1, 0.125f + 0.25f * static_cast<float>(i));
    EXPECT_TRUE(Reddish(q[0]) != Reddish(q[1]));
    EXPECT_EQ(Reddish(q[0]), Reddish(q[2]));
    EXPECT_EQ(Reddish(q[1]), Reddish(q[3]));
    EXPECT_TRUE(Reddish(q[0]) || Greenish(q[0]));
    // The clamped one shows each colour once: one side has three quarters of the same.
    glm::u8vec4 c[4];
    for (int i = 0; i < 4; ++i) c[i] = Across(frame, 1, 0.125f + 0.25f * static_cast<float>(i));
    const int reds = Reddish(c[0]) + Reddish(c[1]) + Reddish(c[2]) + Reddish(c[3]);
    EXPECT_TRUE(reds == 1 || reds == 3) << reds;
}

TEST_F(ForeignModels, DoubleSidedShowsItsBackAndAlphaCutsOrBlends) {
    const std::string red = R"("pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]})";
    // Both turn their backs on the camera; only the double-sided one shows.
    WriteQuad("two-sided.gltf", 1, "{" + red + R"(, "doubleSided": true})", "", false);
    WriteQuad("one-sided.gltf", 1, "{" + red + "}", "", false);
    // A cut-out: the left pixel of its picture is clear, the right opaque.
    WritePicture("cut.png", {255, 0, 0, 0}, {255, 0, 0, 255});
    WriteQuad(
        "mask.gltf", 1,
        R"({"alphaMode": "MASK", "alphaCutoff": 0.5, "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}})",
        R"(, "samplers": [{"magFilter": 9728}], "textures": [{"source": 0, "sampler": 0}],
                 "images": [{"uri": "cut.png"}])");
    // Half see-through red in front of green.
    WriteQuad("blend.gltf", 1,
              R"({"alphaMode": "BLEND", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 0.5]}})");
    LogCapture log;
    LoadScene(fmt::format(
        R"({{"objects": [{}, {}, {}, {}, {}, {}]}})", CameraObject, Model("Two", "two-sided.gltf", {-2.2f, 1.1f, 0}),
        Model("One", "one-sided.gltf", {0, 1.1f, 0}), Model("Mask", "mask.gltf", {-1.8f, -1, 0}),
        Model("Blend", "blend.gltf", {1, -1, 0}), Box("Behind", {1, -1, 1}, "green", R"(, "scale": [1.6, 1.6, 0.2])")));
    ImageData frame = Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(Reddish(At(frame, {-2.2f, 1.1f, 0}))) << "the back of a double-sided plane is drawn";
    EXPECT_EQ(At(frame, {0, 1.1f, 0}), Black) << "a single-sided plane seen from behind is not";

    // Of the cut-out, one half shows and the other is not drawn at all.
    const glm::u8vec4 left = At(frame, {-1.8f - 0.4f, -1, 0}), right = At(frame, {-1.8f + 0.4f, -1, 0});
    EXPECT_TRUE((left == Black && Reddish(right)) || (right == Black && Reddish(left)));

    const glm::u8vec4 blended = At(frame, {1, -1, 0});
    EXPECT_GT(blended.x, 60) << "the blended quad tints";
    EXPECT_GT(blended.y, 60) << "and lets the green behind through";
}

TEST_F(ForeignModels, EmissionShowsItsColourWithoutLight) {
    WritePicture("glow.png", {255, 255, 255, 255}, {255, 255, 255, 255});
    // Black under any light; all the colour is what it gives off.
    WriteQuad("glow.gltf", 1,
              R"({"emissiveFactor": [0, 0, 1], "emissiveTexture": {"index": 0},
                  "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1]}})",
              R"(, "textures": [{"source": 0}], "images": [{"uri": "glow.png"}])");
    WriteQuad("plain.gltf", 1,
              R"({"emissiveFactor": [0, 1, 0], "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1]}})");
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {}]}})", CameraObject, Model("Glow", "glow.gltf", {-1, 0, 0}),
                          Model("Plain", "plain.gltf", {1, 0, 0})));
    ImageData frame = Frame();
    EXPECT_EQ(At(frame, {-1, 0, 0}), BluePixel);
    EXPECT_EQ(At(frame, {1, 0, 0}), GreenPixel);
}

TEST_F(ForeignModels, SkinWithUnnamedJointsStandsUpOnBonesMadeFromItsNodes) {
    // As exporters from Z-up tools write it: the mesh is lying along z, and an unnamed armature node turns it
    // upright; the joint under it has no name either. A box 0.4 wide and 2 tall.
    GltfText f;
    std::vector<float> positions;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    for (int i = 0; i < 8; ++i) {
        positions.insert(positions.end(), {(i & 1) ? 0.2f : -0.2f, (i & 2) ? 0.2f : -0.2f, (i & 4) ? 2.0f : 0.0f});
        joints.insert(joints.end(), {0, 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
    }
    const std::vector<std::uint16_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    const int p = f.Add(positions, "VEC3", GltfText::Float, 8, R"(, "min": [-0.2, -0.2, 0], "max": [0.2, 0.2, 2])");
    const int j = f.Add(joints, "VEC4", GltfText::UnsignedShort, 8);
    const int w = f.Add(weights, "VEC4", GltfText::Float, 8);
    const int i = f.Add(indices, "SCALAR", GltfText::UnsignedShort, indices.size());
    const int binds =
        f.Add(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "MAT4", GltfText::Float, 1);
    Write("models/lying.gltf", f.Text(fmt::format(R"("scene": 0, "scenes": [{{"nodes": [0, 1]}}],
        "nodes": [{{"mesh": 0, "skin": 0}}, {{"children": [2], "rotation": [-0.70710678, 0, 0, 0.70710678]}}, {{}}],
        "skins": [{{"joints": [2], "inverseBindMatrices": {}}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": {}, "JOINTS_0": {}, "WEIGHTS_0": {}}},
            "indices": {}}}]}}])",
                                                  binds, p, j, w, i)));
    LogCapture log;
    LoadScene(fmt::format(
        R"({{"objects": [{}, {}]}})", CameraObject,
        Model("Figure", "lying.gltf", {0, -1, 0}, R"("SkinnedMeshRenderer": {"material": "materials/red"})")));
    ImageData frame = Frame();
    auto& skin = *world->Find("Figure")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(skin.MissingBones().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(At(frame, {0, 0.7f, 0}), RedPixel) << "upright: its top stands 2 m up";
    EXPECT_EQ(At(frame, {0, -0.8f, 0}), RedPixel);
    // The bones are objects of their own, named by their node, that the game may move.
    Object* joint = world->Find("Figure/node 1/node 2");
    ASSERT_NE(joint, nullptr);
    joint->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(At(Frame(), {0, 0.7f, 0}), Black);
}
