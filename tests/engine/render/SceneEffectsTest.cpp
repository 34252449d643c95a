// Effects built from scene data: particles, lines, sprites, decals, blob shadows, liquids, skins, captures.
#include "SceneRenderFixture.h"
#include "Shapes.h"
#include "engine/core/Log.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"
#include "tests/engine/platform/LogCapture.h"

using namespace engine;
using namespace rendertest;

using SceneEffects = RenderSceneTest;

namespace {
// Passes simulated time in small steps without reading the screen back, which the fixture's Frame
// does after its single step.
void Frames(World& world, int n, float dt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
}
}  // namespace

// The 40 particles start at one point with no speed, so they stay stacked and a single pixel shows
// the colour and place of them all. Gravity alone moves them, and the red to blue ramp tells their
// age.
TEST_F(SceneEffects, ParticlesBurstFallChangeColourAndDieWithTheirChildren) {
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Sparks", "components": {{"ParticleSystem": {{
        "looping": false, "duration": 1, "rate": 0, "bursts": [{{"time": 0, "count": 40}}], "shape": "Point",
        "lifetime": [1, 1], "speed": [0, 0], "size": [0.6, 0.6], "gravity": 0.5, "blend": "Fade",
        "colorOverLife": [[1, 0, 0, 1], [0, 0, 1, 1]]}}}},
        "children": [{{"name": "Embers", "components": {{"ParticleSystem": {{"rate": 5, "speed": [0, 0]}}}}}}]}}]}})",
                          CameraObject));
    auto& sparks = *world->Find("Sparks")->GetComponent<ParticleSystem>();
    ImageData first = Frame();
    // The burst set for time 0 has to fire inside this first step. With a rate of 0, the burst is
    // the whole count.
    EXPECT_EQ(sparks.ParticleCount(), 40);
    glm::u8vec4 born = At(first, {0, 0, 0});
    EXPECT_GT(born.x, 200) << "red at birth";
    EXPECT_LT(born.z, 60);

    // 0.8 s later they have fallen 0.5 * 9.81 * 0.5 * t^2 and turned mostly blue.
    Frames(*world, 8, 0.1f);
    // The age includes the first Frame's 1/60 s as well as the eight steps of 0.1 s. At t = 0.817
    // the drop is 0.5 * 9.81 * 0.5 * 0.667, about 1.64 m, well over the particle size of 0.6, so
    // the birthplace must be empty by then.
    float t = 0.8f + 1.0f / 60;
    // A step of 0.1 ms draws a new picture while hardly ageing the particles, so t still holds.
    ImageData later = Frame(1e-4f);
    glm::u8vec4 fallen = At(later, {0, -0.5f * 9.81f * 0.5f * t * t, 0});
    EXPECT_GT(fallen.z, fallen.x);
    EXPECT_GT(fallen.z, 100);
    EXPECT_EQ(At(later, {0, 0, 0}).z, 0) << "nothing is left where they were born";

    // The age goes from about 0.82 s to 1.12 s, past both the lifetime and the duration of 1 s, so
    // the old particles are gone and no new ones come.
    Frames(*world, 3, 0.1f);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_FALSE(sparks.IsAlive(false));
    EXPECT_TRUE(sparks.IsAlive()) << "its looping child still emits";
    // The parent's Stop has to reach Embers too, or it would go on emitting. The 1.2 s that follow
    // must outlast the embers already in the air, whose lifetime the scene leaves at its default.
    sparks.Stop();
    Frames(*world, 12, 0.1f);
    EXPECT_FALSE(sparks.IsAlive());
    // Played again by name, as a button or a message would, it bursts again.
    ASSERT_TRUE(world->Find("Sparks")->SendMessage("Play"));
    Frame();
    EXPECT_EQ(sparks.ParticleCount(), 40);
    EXPECT_TRUE(world->Find("Sparks/Embers")->GetComponent<ParticleSystem>()->IsPlaying());
}

TEST_F(SceneEffects, LinesAndSpritesShowTheirColours) {
    ImageData dot{4, 4, std::vector<std::uint8_t>(64, 0)};
    for (size_t i = 0; i < dot.pixels.size(); i += 4) dot.pixels[i + 2] = dot.pixels[i + 3] = 255;
    std::filesystem::create_directories(root / "images");
    ASSERT_TRUE(SaveImage(dot, (root / "images/dot.png").string()));
    LoadScene(fmt::format(R"({{"objects": [{},
        {{"name": "Rope", "components": {{"LineRenderer": {{"positions": [[-1, 1, 0], [0, 1.2, 0], [1, 1, 0]],
            "width": 0.3, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}}}}}},
        {{"name": "Sign", "position": [0, -1, 0], "components": {{"SpriteRenderer": {{"image": "images/dot.png", "size": [1, 1]}}}}}}]}})",
                          CameraObject));
    ImageData image = Frame();
    // (-0.5, 1.1) is halfway along the rope's first segment, from (-1, 1) to (0, 1.2). The sign, 1
    // m high around y = -1, ends at -0.5, so y = 0.3 falls in the gap between the two.
    EXPECT_EQ(At(image, {-0.5f, 1.1f, 0}), GreenPixel);
    EXPECT_EQ(At(image, {0, -1, 0}), BluePixel);
    EXPECT_EQ(At(image, {0, 0.3f, 0}), Black);
}

TEST_F(SceneEffects, DecalsAndBlobShadowsLieOnTheGroundOnly) {
    Write("materials/ground.json", R"({"color": [0.8, 0.8, 0.8]})");
    // The ground box is 0.2 high around y = -1, which puts its top at -0.9, the height the ground
    // probes use. The decal turns 90 degrees about x to face the ground. The sun's shadows are
    // off, so the box throws no ordinary shadow that could pass for the blob.
    LoadScene(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 5, -5], "rotation": [45, 0, 0],
         "components": {"Camera": {"clear": "Color"}}},
        {"name": "Sun", "rotation": [60, 30, 0], "components": {"Light": {"kind": "Sun", "shadows": false}}},
        {"name": "Air", "components": {"RenderEnvironment": {"fog": {"enabled": false}}}},
        {"name": "Ground", "position": [0, -1, 0], "scale": [10, 0.2, 10], "components": {
            "MeshFilter": {"model": "models/box.gltf"}, "MeshRenderer": {"material": "materials/ground", "static": true}}},
        {"name": "Scorch", "position": [0, -0.9, 0], "rotation": [90, 0, 0],
         "components": {"DecalProjector": {"size": [1, 1, 0.5], "color": [1, 0, 0, 1]}}},
        {"name": "Floating", "position": [2, 0, 2], "components": {
            "MeshFilter": {"model": "models/box.gltf"}, "MeshRenderer": {"material": "materials/blue"},
            "BlobShadow": {"radius": 0.7, "height": 3, "strength": 0.8}}}]})");
    ImageData image = Frame();
    glm::u8vec4 scorch = At(image, {0, -0.9f, 0}), beside = At(image, {-2, -0.9f, 0});
    EXPECT_GT(scorch.x, 3 * scorch.y) << "red on the ground";
    EXPECT_NEAR(beside.x, beside.y, 8) << "plain ground past the decal's box";
    // The light and air came from the scene.
    const Environment& air = system->LastFrame().environment;
    EXPECT_FALSE(air.fog.enabled);
    Vec3 sunward = world->Find("Sun")->Forward();
    EXPECT_NEAR(glm::dot(air.sun.direction, sunward), 1, 1e-5f);
    Vec3 under = Camera::Main(*world)->WorldToScreenPoint({2, -0.9f, 2});
    Vec3 open = Camera::Main(*world)->WorldToScreenPoint({-2, -0.9f, 2});
    float shadowed = Luma(image, static_cast<int>(under.x), static_cast<int>(under.y));
    EXPECT_LT(shadowed, 0.5f * Luma(image, static_cast<int>(open.x), static_cast<int>(open.y)));
    // The blob lies on the ground, not on its own box.
    EXPECT_EQ(At(image, {2, 0, 1.5f}), BluePixel);

    // Moved, the blob follows; faded, the decal goes.
    world->Find("Floating")->SetPosition({-2, 0, 2});
    world->Find("Scorch")->GetComponent<DecalProjector>()->SetColor({1, 0, 0, 0});
    image = Frame();
    // The camera has not moved, so the two screen points found earlier still serve, with their
    // roles swapped: the box now hangs over the one that was open.
    EXPECT_LT(Luma(image, static_cast<int>(open.x), static_cast<int>(open.y)),
              0.5f * Luma(image, static_cast<int>(under.x), static_cast<int>(under.y)));
    glm::u8vec4 faded = At(image, {0, -0.9f, 0});
    EXPECT_NEAR(faded.x, faded.y, 8);
}

TEST_F(SceneEffects, LiquidFillsToItsLevelAndTilts) {
    Write("materials/juice.json", R"({"shading": "Liquid", "color": [1, 0.5, 0], "fillLevel": 0.5})");
    // The scale makes the bottle 2 m high, from y = -1 to 1, so a fill of 0.5 puts the surface at
    // y = 0. The probes lie on the front face at z = -0.5, where black means that the box is not
    // drawn and the background shows.
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Bottle", "scale": [1, 2, 1], "components": {{
        "MeshFilter": {{"model": "models/box.gltf"}}, "MeshRenderer": {{"material": "materials/juice"}}}}}}]}})",
                          CameraObject));
    ImageData half = Frame();
    EXPECT_GT(At(half, {0, -0.6f, -0.5f}).x, 50) << "below the surface";
    EXPECT_EQ(At(half, {0, 0.6f, -0.5f}), Black) << "above it";
    Material& own = world->Find("Bottle")->GetComponent<MeshRenderer>()->GetMaterial();
    own.SetVector(Material::WobbleName, {1, 0, 0, 0});
    ImageData tilted = Frame();
    // Both probes change sides: the point at y = 0.2 was above the level surface, the one at -0.2
    // below it.
    EXPECT_GT(At(tilted, {0.4f, 0.2f, -0.5f}).x, 50) << "the surface rises along x";
    EXPECT_EQ(At(tilted, {-0.4f, -0.2f, -0.5f}), Black);
    own.SetFloat(Material::FillLevelName, 1);
    // The tilt stays until it is cleared, and the probe at y = 0.9, just under the top, should
    // depend on the fill level alone.
    own.SetVector(Material::WobbleName, {0, 0, 0, 0});
    EXPECT_GT(At(Frame(), {0, 0.9f, -0.5f}).x, 50) << "full";
}

TEST_F(SceneEffects, SkinnedMeshesFollowTheirBonesAndSoDoMeshesHungOnThem) {
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Body"}}, {{"name": "Root", "children": [
        {{"name": "Upper", "children": [{}]}}]}}]}})",
                          CameraObject, Box("Hat", {0, 1.8f, 0}, "green", R"(, "scale": [0.4, 0.4, 0.4])")));
    // Two blocks: the lower follows the root bone, the upper the second bone.
    MeshData body = BevelBox({0.6f, 1, 0.6f}, 0, Color{1, 1, 1});
    size_t lower = body.positions.size();
    Append(body, BevelBox({0.6f, 1, 0.6f}, 0, Color{1, 1, 1}), math::TRS({0, 1, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    for (size_t i = 0; i < body.positions.size(); ++i) {
        // A joint is an index into the bone list given to SetBones: 0 is Root, 1 is Upper. Full
        // weight on a single joint makes each block move rigidly with its bone.
        body.joints.push_back({i < lower ? 0 : 1, 0, 0, 0});
        body.weights.push_back({1, 0, 0, 0});
    }
    Object& holder = *world->Find("Body");
    holder.AddComponent<MeshFilter>().SetMesh(std::make_shared<Mesh>(std::move(body), "body"));
    auto& skin = holder.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMaterial(system->Content(*world).SharedMaterial("materials/red"));
    Object& upper = *world->Find("Root/Upper");
    // Both bones rest at the origin, so identity bind matrices leave the mesh where it was
    // modelled, and any later movement of a bone passes straight to its block.
    skin.SetBones({world->Find("Root"), &upper}, {Mat4{1}, Mat4{1}});

    ImageData rest = Frame();
    EXPECT_EQ(At(rest, {0, 1, -0.3f}), RedPixel);
    upper.SetLocalPosition({1.5f, 0, 0});
    ImageData moved = Frame();
    EXPECT_EQ(At(moved, {0, 1, -0.3f}), Black);
    EXPECT_EQ(At(moved, {1.5f, 1, -0.3f}), RedPixel);
    EXPECT_EQ(At(moved, {0, 0, -0.3f}), RedPixel) << "the lower block stays with its bone";
    EXPECT_EQ(At(moved, {1.5f, 1.8f, -0.2f}), GreenPixel) << "the hat hangs on the upper bone";
    // One bone but no bind matrix: the two lists must have the same length.
    EXPECT_THROW(skin.SetBones({&upper}, {}), std::invalid_argument);
}

TEST_F(SceneEffects, BrokenFilesAreNamedOnceAndTheRestStillDraws) {
    Write("models/broken.glb", "glTF this is not");
    // A PNG cut off after its header.
    Write("images/cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    Write("materials/cut.json", R"({"shading": "Unlit", "texture": "images/cut.png"})");
    // Made before the scene loads, since loading may already report the errors checked below.
    LogCapture log;
    LoadScene(fmt::format(R"({{"objects": [{}, {}, {{"name": "Bad", "components": {{
        "MeshFilter": {{"model": "models/broken.glb"}}, "MeshRenderer": {{"material": "materials/missing"}}}}}},
        {{"name": "Cut", "position": [2, 0, 0], "components": {{"MeshFilter": {{"model": "models/box.gltf"}},
            "MeshRenderer": {{"material": "materials/cut"}}}}}},
        {{"name": "Sign", "position": [-2, 0, 0], "components": {{"SpriteRenderer": {{"image": "images/none.png"}}}}}}]}})",
                          CameraObject, Box("Good", {0, 0, 0}, "red")));
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0, 0, -0.5f}), RedPixel);
    // The material record gives no colour, so plain white shows that the material was kept and
    // just its picture left out.
    EXPECT_EQ(At(image, {2, 0, -0.5f}), (glm::u8vec4{255, 255, 255, 255})) << "drawn without its picture";
    for (const char* file : {"broken.glb", "materials/missing", "cut.png", "none.png"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, file)) << file;
    // A second frame must add nothing, or a lasting failure would fill the log at frame rate.
    int errors = log.Count(LogLevel::Error);
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), errors);
}

TEST_F(SceneEffects, CapturesAreWrittenAtTheEndOfTheFrame) {
    LoadScene(fmt::format(R"({{"objects": [{}, {}]}})", CameraObject, Box("Box", {0, 0, 0}, "red")));
    std::string jpg = ShotPath("scene-capture.jpg"), png = ShotPath("scene-capture.png");
    // ShotPath can name a folder that outlives the run, and an old picture there would fail the
    // check that the file does not exist yet.
    std::filesystem::remove(jpg);
    system->RequestCapture(jpg, 85);
    system->RequestCapture(png);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(jpg)) << "not before the frame is finished";
    EXPECT_TRUE(system->FinishFrame());
    std::optional<ImageData> read = LoadImage(png);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, Size.x);
    // PNG is lossless, so the pixel can be compared exactly; for the JPEG it is enough that it
    // loads.
    EXPECT_EQ(PixelAt(*read, Size.x / 2, Size.y / 2), RedPixel);
    EXPECT_TRUE(LoadImage(jpg));
    LogCapture log;
    system->RequestCapture(ShotPath("scene-capture.bmp"));
    // This file ending makes the call fail, but the request is dropped with it, so the next call
    // has nothing to write and succeeds.
    EXPECT_FALSE(system->FinishFrame());
    EXPECT_TRUE(system->FinishFrame()) << "nothing is left pending";
}

TEST_F(SceneEffects, SkinnedModelsFindTheirBonesByNameUnderTheRoot) {
    // Hips at 0.4 m carry the lower block, the chest at 0.9 m the upper one.
    MeshData body = BevelBox({0.6f, 0.5f, 0.6f}, 0, Color{1, 1, 1});
    size_t lower = body.positions.size();
    Append(body, BevelBox({0.6f, 0.5f, 0.6f}, 0, Color{1, 1, 1}), math::TRS({0, 1, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    for (size_t i = 0; i < body.positions.size(); ++i) {
        body.joints.push_back({i < lower ? 0 : 1, 0, 0, 0});
        body.weights.push_back({1, 0, 0, 0});
    }
    // Chest is placed relative to Hips: 0.4 + 0.5 = 0.9. WriteModel derives the bind matrices from
    // these places, so a scene rig with the same offsets, as Figure has, shows the mesh unchanged
    // at rest.
    WriteModel("models/figure.gltf", body, {{"Hips", -1, {0, 0.4f, 0}}, {"Chest", 0, {0, 0.5f, 0}}});
    LogCapture log;
    LoadScene(fmt::format(R"({{"objects": [{},
        {{"name": "Figure", "components": {{"MeshFilter": {{"model": "models/figure.gltf"}},
            "SkinnedMeshRenderer": {{"material": "materials/red", "rootBone": "@Rig"}}}},
         "children": [{{"name": "Rig", "children": [{{"name": "Hips", "position": [0, 0.4, 0],
            "children": [{{"name": "Chest", "position": [0, 0.5, 0]}}]}}]}}]}},
        {{"name": "Stray", "position": [-1.5, 0, 0], "components": {{"MeshFilter": {{"model": "models/figure.gltf"}},
            "SkinnedMeshRenderer": {{"material": "materials/blue"}}}}}}]}})",
                          CameraObject));
    auto& skin = *world->Find("Figure")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(skin.MissingBones().empty());
    ImageData rest = Frame();
    EXPECT_EQ(At(rest, {0, 1, -0.3f}), RedPixel);
    world->Find("Figure/Rig/Hips/Chest")->SetLocalPosition({1.2f, 0.5f, 0});
    ImageData moved = Frame();
    EXPECT_EQ(At(moved, {1.2f, 1, -0.3f}), RedPixel);
    EXPECT_EQ(At(moved, {0, 0, -0.3f}), RedPixel);
    // With no bones of its own, it makes them from the file's nodes, in its bind pose.
    auto& stray = *world->Find("Stray")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(stray.MissingBones().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // This picture was taken after Figure's chest had moved, so Stray's upper block still in its
    // place shows that the two objects do not share bones.
    EXPECT_EQ(At(moved, {-1.5f, 1, -0.3f}), BluePixel);
    EXPECT_EQ(At(moved, {-1.5f, 0, -0.3f}), BluePixel);
    ASSERT_NE(world->Find("Stray/Hips/Chest"), nullptr);

    // A rig that has only some of the bones says which are missing; those stay in the bind pose.
    world->Find("Figure/Rig/Hips/Chest")->SetName("Neck");
    auto& partial = *world->Find("Figure")->GetComponent<SkinnedMeshRenderer>();
    // Setting the root again makes the renderer look for its bones under the changed names. Hips
    // is still found, so Chest is the one name reported.
    partial.SetRootBone(world->Find("Figure/Rig"));
    EXPECT_EQ(partial.MissingBones(), (std::vector<std::string>{"Chest"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no bone 'Chest'"));
}
