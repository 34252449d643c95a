// A small town corner built from scene data with every facility of the picture, for a person to look at.
// The checks here are only that the pictures were drawn and written; what they show is judged by eye.
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "SceneRenderFixture.h"
#include "Shapes.h"
#include "engine/render/Texture.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/scene/Object.h"

using namespace engine;
using namespace rendertest;

namespace {
// Meshes and two images are made in code and written, with a few materials, as files under the
// fixture's root. Objects gather as JSON text that names those files, and the joined text is
// loaded as one scene, so the files have to exist first. The screen's camera texture and the two
// skinned bodies are attached to the live objects after the load. The world then runs for some
// frames to let particles build up, and four views are drawn in turn, each starting from the
// camera pose, quality and lights that the step before left behind.
constexpr Color Grass{0.22f, 0.42f, 0.12f}, Asphalt{0.09f, 0.09f, 0.1f}, Kerb{0.55f, 0.55f, 0.52f},
    Cream{0.85f, 0.72f, 0.5f}, Brick{0.55f, 0.2f, 0.12f}, Teal{0.1f, 0.42f, 0.45f}, Roof{0.45f, 0.12f, 0.08f},
    DarkRoof{0.15f, 0.17f, 0.2f}, Leaves{0.12f, 0.35f, 0.1f}, Wood{0.5f, 0.3f, 0.12f}, Stone{0.6f, 0.58f, 0.54f},
    Yellow{0.9f, 0.65f, 0.08f}, Red{0.58f, 0.05f, 0.04f}, Steel{0.27f, 0.29f, 0.31f}, Skin{0.8f, 0.45f, 0.27f},
    Navy{0.03f, 0.05f, 0.15f}, Paper{0.9f, 0.86f, 0.78f};

Mat4 Place(Vec3 p, Vec3 euler = Vec3{0}, Vec3 scale = Vec3{1}) { return math::TRS(p, math::Euler(euler), scale); }

// The layers are nested boxes centred on the origin, told apart by height: grass tops out at 0.5,
// asphalt at 0.51, the dashes at 0.52 and the kerbs at 0.6. The small steps keep the surfaces from
// lying in one plane and flickering. The scene places the model at y -0.5, which brings the grass
// to world height 0.
MeshData Ground() {
    MeshData ground = BevelBox({120, 1, 120}, 0, Grass);
    Append(ground, BevelBox({8, 1.02f, 120}, 0, Asphalt), Mat4{1});
    Append(ground, BevelBox({120, 1.02f, 8}, 0, Asphalt), Place({0, 0, 14}));
    // A road is 8 wide, so its edge is 4 from the middle; a kerb 0.3 wide centred at 4.15 spans
    // 4.0 to 4.3 and starts just where the asphalt ends.
    for (float side : {-1.0f, 1.0f}) {
        Append(ground, BevelBox({0.3f, 1.2f, 120}, 0.05f, Kerb), Place({side * 4.15f, 0, 0}));
        Append(ground, BevelBox({120, 1.2f, 0.3f}, 0.05f, Kerb), Place({0, 0, 14 + side * 4.15f}));
    }
    // Dashes are centred 4 apart from z -32 to z 28, with a gap at z 12.
    for (int i = -8; i < 8; ++i) {
        if (i == 3) continue;
        Append(ground, BevelBox({0.15f, 1.04f, 1.5f}, 0, Paper), Place({0, 0, static_cast<float>(i) * 4.0f}));
    }
    return ground;
}

// Cylinders stand on y 0 rather than being centred, so the barrel rests on its object's position.
// The hoops are 0.02 wider in radius than the body, which keeps them outside its surface.
MeshData Barrel() {
    MeshData m = Cylinder(0.4f, 1.1f, 14, Red);
    for (float y : {0.2f, 0.9f}) Append(m, Cylinder(0.42f, 0.06f, 14, Steel), Place({0, y, 0}));
    return m;
}

// The arm is centred at z 0.5 and reaches z 1.05; the head under it spans y 3.98 to 4.1, meeting
// the arm's lower side. The scene hangs each bulb at y 3.86, z 1.0 to match, so move the two
// together.
MeshData LampPost() {
    MeshData m = Cylinder(0.09f, 4.2f, 8, Steel);
    Append(m, BevelBox({0.1f, 0.1f, 1.1f}, 0.02f, Steel), Place({0, 4.15f, 0.5f}));
    Append(m, Cylinder(0.16f, 0.12f, 8, Steel), Place({0, 3.98f, 1.0f}));
    return m;
}

MeshData Figure(Color shirt) {
    // Legs and hips follow the first bone, the chest and head the second.
    MeshData m = BevelBox({0.36f, 0.8f, 0.22f}, 0.05f, Navy);
    Append(m, BevelBox({0.5f, 0.65f, 0.3f}, 0.08f, shirt), Place({0, 0.75f, 0}));
    // The index of the first chest vertex, found by taking the shirt box's vertex count off the
    // total. The box built for counting needs the same bevel as the real one, as a bevelled box
    // has 96 vertices and a plain one 24. Here 192 - 96 gives 96.
    size_t lower = m.positions.size() - BevelBox({0.5f, 0.65f, 0.3f}, 0.08f, shirt).positions.size();
    Append(m, Ball(0.17f, Skin), Place({0, 1.25f, 0}));
    Append(m, BevelBox({0.36f, 0.08f, 0.36f}, 0.02f, Navy), Place({0, 1.4f, 0}));
    for (size_t i = 0; i < m.positions.size(); ++i) {
        // Joint numbers are positions in the bone list given to SetBones, where the hips are 0 and
        // the chest 1. Full weight on one bone keeps each part rigid, and each vertex needs its
        // own entry in both arrays.
        m.joints.push_back({i < lower ? 0 : 1, 0, 0, 0});
        m.weights.push_back({1, 0, 0, 0});
    }
    return m;
}

// A round blue parking sign with a white P, and a sooty blotch for scorch marks.
ImageData Sign() {
    const int n = 64;
    // Four bytes a pixel, all zero at first, so the pixels skipped outside the disc stay fully
    // transparent.
    ImageData image{n, n, std::vector<std::uint8_t>(static_cast<size_t>(n * n * 4), 0)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = &image.pixels[static_cast<size_t>((y * n + x) * 4)];
            // The half pixel samples at pixel centres, which makes the disc symmetric: x 0 gives
            // about -0.492 and x 63 gives 0.492.
            float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f, dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r > 0.48f) continue;
            bool white = r > 0.43f;
            // The letter: a stem and a bowl.
            bool stem = x >= 22 && x < 30 && y >= 14 && y < 50;
            // The bowl is a ring round pixel (30, 40), cut off left of x 26 so that it runs into
            // the stem. It lies in the higher rows, so the letter stands upright when row 0 is the
            // bottom one.
            float bx = static_cast<float>(x) - 30, by = static_cast<float>(y) - 40;
            float bowl = std::sqrt(bx * bx + by * by);
            white = white || stem || (x >= 26 && bowl < 11 && bowl > 4);
            p[0] = white ? 250 : 30;
            p[1] = white ? 250 : 80;
            p[2] = white ? 250 : 170;
            p[3] = 255;
        }
    }
    return image;
}

ImageData Scorch() {
    const int n = 64;
    ImageData image{n, n, std::vector<std::uint8_t>(static_cast<size_t>(n * n * 4), 0)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // The waves below use whole multiples of this angle, so the edge meets itself without
            // a step where atan2 jumps from pi to -pi.
            float a = std::atan2(dy, dx);
            // A ragged edge from a few waves round the centre.
            float edge = 0.75f + 0.12f * std::sin(a * 5) + 0.08f * std::sin(a * 11 + 1);
            // Opacity climbs from 0 at the edge to full a quarter unit inside it. With the edge at
            // 0.75, a distance of 0.65 gives 0.4 and an alpha of 94, and 0.5 gives the full 235.
            // The edge never passes 0.95, so the blotch fades out before the image's border.
            float k = math::Clamp01((edge - std::sqrt(dx * dx + dy * dy)) * 4);
            std::uint8_t* p = &image.pixels[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 20;
            p[3] = static_cast<std::uint8_t>(k * 235);
        }
    }
    return image;
}

std::string Vec(Vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }
}  // namespace

// Gathers the scene as text: Put formats one object, Scene joins them in the order they were
// added, and nothing reaches the world until the result is loaded. Names and paths are pasted in
// unescaped, so they must hold no quotes or backslashes.
class SceneScreenshot : public RenderSceneTest {
protected:
    // One object with a model, its material (empty for the plain lit one) and more components.
    void Put(const std::string& name, const std::string& model, Vec3 position, Vec3 euler = Vec3{0},
             Vec3 scale = Vec3{1}, const std::string& material = "", bool isStatic = false,
             const std::string& more = "", const std::string& children = "") {
        // The material is given by its bare name; "glass" becomes "materials/glass", without the
        // .json of the file on disk.
        std::string renderer = fmt::format(R"("MeshRenderer": {{"static": {}{}}})", isStatic ? "true" : "false",
                                           material.empty() ? "" : ", \"material\": \"materials/" + material + "\"");
        // With no model there is no filter or renderer, so the material and static arguments have
        // no effect and only the extra components remain. That extra text is raw JSON members
        // without enclosing braces. Its own braces are written singly, because fmt does not scan
        // arguments for format fields.
        std::string components = model.empty() ? more
                                               : fmt::format(R"("MeshFilter": {{"model": "{}"}}, {}{}{})", model,
                                                             renderer, more.empty() ? "" : ", ", more);
        _objects.push_back(fmt::format(R"({{"name": "{}", "position": {}, "rotation": {}, "scale": {},
            "components": {{{}}}, "children": [{}]}})",
                                       name, Vec(position), Vec(euler), Vec(scale), components, children));
    }
    std::string Scene() const {
        std::string list;
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        for (const std::string& o : _objects) list += (list.empty() ? "" : ",\n") + o;
        return "{\"objects\": [\n" + list + "]}";
    }
    // Each entry is one complete JSON object. The test also pushes entries here directly for
    // objects that Put has no parameters for, such as one with a tag.
    std::vector<std::string> _objects;
};

TEST_F(SceneScreenshot, TownCornerWithEveryFacility) {
    system->SetScreenSize(WindowSize);
    system->SetQuality(Quality::High);
    WriteModel("models/ground.gltf", Ground());
    WriteModel("models/house-cream.gltf", House({10, 9, 7}, Cream, Roof));
    WriteModel("models/house-brick.gltf", House({8, 6, 6}, Brick, DarkRoof));
    WriteModel("models/house-teal.gltf", House({12, 12, 8}, Teal, DarkRoof));
    WriteModel("models/tree.gltf", Tree(6, Leaves));
    WriteModel("models/barrel.gltf", Barrel());
    WriteModel("models/lamp.gltf", LampPost());
    WriteModel("models/bulb.gltf", Ball(0.14f, Color{1, 0.9f, 0.6f}));
    WriteModel("models/bottle.gltf", Cylinder(0.22f, 0.75f, 16, Color{1, 1, 1}));
    WriteModel("models/juice.gltf", Cylinder(0.19f, 0.7f, 16, Color{1, 1, 1}));
    MeshData picture;
    // The frame is 0.1 deep, so its front is at z -0.05; the picture lies at -0.06, just ahead of
    // it and facing the same way.
    AddPolygon(picture, {{-1.1f, -0.7f, -0.06f}, {1.1f, -0.7f, -0.06f}, {1.1f, 0.7f, -0.06f}, {-1.1f, 0.7f, -0.06f}},
               -math::Forward, Color{1, 1, 1});
    // Texture coordinates come from the stored positions because AddPolygon reorders the corners
    // it is given. A width of 2.2 maps x -1.1 to 0 and 1.1 to 1, and a height of 1.4 does the same
    // for y.
    for (Vec3 p : picture.positions) picture.uvs.push_back({p.x / 2.2f + 0.5f, p.y / 1.4f + 0.5f});
    WriteModel("models/screen.gltf", picture);
    WriteModel("models/screen-frame.gltf", BevelBox({2.4f, 1.6f, 0.1f}, 0.03f, Steel));
    WriteModel("models/post.gltf", Cylinder(0.06f, 2.4f, 8, Steel));
    MeshData monument = BevelBox({3, 1, 3}, 0.1f, Stone);
    Append(monument, BevelBox({1.2f, 4, 1.2f}, 0.1f, Stone), Place({0, 2.5f, 0}));
    Append(monument, Ball(0.9f, Yellow), Place({0, 5.3f, 0}));
    WriteModel("models/monument.gltf", monument);
    // The baked crate when the build made it.
    const char* content = std::getenv("TERVANSK_CONTENT");
    std::string crate = "models/crate.gltf";
    // An unset variable gives a null pointer, so it is tested before a path is built from it.
    // Without the baked file, a plain box 0.8 on a side stands in.
    if (content && std::filesystem::exists(std::filesystem::path(content) / "models/crate.glb")) {
        std::filesystem::create_directories(root / "models");
        std::filesystem::copy_file(std::filesystem::path(content) / "models/crate.glb", root / "models/crate.glb");
        crate = "models/crate.glb";
    } else {
        WriteModel(crate, BevelBox({0.8f, 0.8f, 0.8f}, 0.06f, Wood));
    }
    std::filesystem::create_directories(root / "images");
    // These assertions stop the test, as the sign and the decals below refer to the image files by
    // name.
    ASSERT_TRUE(SaveImage(Sign(), (root / "images/sign.png").string()));
    ASSERT_TRUE(SaveImage(Scorch(), (root / "images/scorch.png").string()));
    Write("materials/glass.json", R"({"shading": "Glass", "color": [0.55, 0.8, 0.75, 0.25]})");
    Write("materials/juice.json",
          R"({"shading": "Liquid", "color": [0.9, 0.25, 0.05], "fillLevel": 0.6, "wobble": [0.25, 0.1]})");
    Write("materials/glow.json", R"({"shading": "Additive", "color": [1, 0.75, 0.4]})");
    Write("materials/screen.json", R"({"shading": "Unlit", "color": [1, 1, 1]})");

    Put("Ground", "models/ground.gltf", {0, -0.5f, 0}, {}, Vec3{1}, "", true);
    Put("House A", "models/house-cream.gltf", {-12, 0, 26}, {}, Vec3{1}, "", true);
    Put("House B", "models/house-brick.gltf", {12, 0, 28}, {}, Vec3{1}, "", true);
    Put("House C", "models/house-teal.gltf", {-13, 0, 2}, {0, 90, 0}, Vec3{1}, "", true);
    Put("House D", "models/house-cream.gltf", {13, 0, 0}, {0, -90, 0}, Vec3{0.9f}, "", true);
    Put("House E", "models/house-teal.gltf", {30, 0, 34}, {0, -5, 0}, Vec3{1}, "", true);
    const Vec3 trees[] = {{-6, 0, 8},   {6.5f, 0, 8}, {-7, 0, -6},   {7, 0, -10},
                          {-20, 0, 12}, {21, 0, 14},  {-6.5f, 0, 20}};
    // Turning each tree by a further 40 degrees and cycling the scale through 0.8, 0.9, 1.0 and
    // 1.1 makes a single mesh look like several.
    for (size_t i = 0; i < std::size(trees); ++i)
        Put(fmt::format("Tree {}", i), "models/tree.gltf", trees[i], {0, static_cast<float>(i) * 40, 0},
            Vec3{0.8f + 0.1f * static_cast<float>(i % 4)}, "", true);
    // The base box is 1 high and centred on its origin, so y 0.5 stands it on the ground.
    Put("Monument", "models/monument.gltf", {0, 0.5f, 14}, {}, Vec3{1}, "", true);

    // Props that move: crates (one selected, so outlined), barrels, one of them on fire.
    Put("Crate 1", crate, {2.2f, 0.4f, 3}, {0, 10, 0});
    Put("Crate 2", crate, {3.2f, 0.4f, 3.4f}, {0, -5, 0}, Vec3{1}, "", false,
        R"("Outline": {"color": [1, 1, 1, 1], "width": 3})");
    // Crates are centred on their position: with a side of 0.8, the lower ones sit at y 0.4, this
    // one on top at 1.2, and the bottle, whose origin is its bottom, at 1.6.
    Put("Crate 3", crate, {2.7f, 1.2f, 3.2f}, {0, 30, 0});
    // The flames start at y 1.1, the barrel's rim. The sparks have a rate of 0 and come only from
    // a burst of 25, repeated as their 0.7 second cycle loops.
    Put("Barrel 1", "models/barrel.gltf", {-2.6f, 0, 5.5f}, {}, Vec3{1}, "", false,
        R"("BlobShadow": {"radius": 0.6, "strength": 0.5})",
        R"({"name": "Fire", "position": [0, 1.1, 0], "rotation": [-90, 0, 0], "components": {"ParticleSystem": {
            "rate": 60, "lifetime": [0.4, 0.8], "speed": [1, 2.2], "size": [0.25, 0.45], "shape": "Cone", "angle": 18,
            "radius": 0.25, "colorOverLife": [[1, 0.8, 0.3, 1], [1, 0.3, 0.05, 0.8], [0.4, 0.05, 0, 0]],
            "sizeOverLife": [1, 0.8, 0.3]}}},
           {"name": "Smoke", "position": [0, 1.6, 0], "rotation": [-90, 0, 0], "components": {"ParticleSystem": {
            "rate": 14, "lifetime": [2, 3], "speed": [0.8, 1.4], "size": [0.4, 0.6], "shape": "Cone", "angle": 12,
            "blend": "Fade", "gravity": -0.02, "colorOverLife": [[0.25, 0.24, 0.23, 0.6], [0.4, 0.4, 0.4, 0]],
            "sizeOverLife": [0.6, 2.5]}}},
           {"name": "Sparks", "position": [0, 1.2, 0], "components": {"ParticleSystem": {
            "rate": 0, "bursts": [{"time": 0, "count": 25}], "duration": 0.7, "looping": true, "lifetime": [0.4, 0.9],
            "speed": [2.5, 4.5], "size": [0.05, 0.08], "shape": "Hemisphere", "gravity": 1,
            "colorOverLife": [[1, 0.9, 0.5, 1], [1, 0.4, 0.1, 0]]}}})");
    Put("Barrel 2", "models/barrel.gltf", {-3.4f, 0, 6.4f}, {0, 20, 0}, Vec3{1}, "", false,
        R"("BlobShadow": {"radius": 0.6, "strength": 0.5})");

    // A bottle of juice on a crate: glass round a liquid that tilts.
    Put("Bottle", "models/bottle.gltf", {2.7f, 1.6f, 3.2f}, {}, Vec3{1}, "glass", false, "",
        R"({"name": "Juice", "position": [0, 0.02, 0], "components": {
            "MeshFilter": {"model": "models/juice.gltf"}, "MeshRenderer": {"material": "materials/juice"}}})");

    // Street lamps with their lights, and a rope slung between two posts.
    for (int i = 0; i < 2; ++i) {
        float z = i == 0 ? -2.0f : 9.0f;
        // Turning by -90 degrees swings the arm from +z to -x, so the bulb hangs at x 3.6, over
        // the road whose edge is at x 4.
        Put(fmt::format("Lamp {}", i), "models/lamp.gltf", {4.6f, 0, z}, {0, -90, 0}, Vec3{1}, "", false, "",
            R"({"name": "Bulb", "position": [0, 3.86, 1.0], "components": {
                 "MeshFilter": {"model": "models/bulb.gltf"}, "MeshRenderer": {"material": "materials/glow", "castShadows": false},
                 "Light": {"kind": "Point", "color": [1, 0.72, 0.4], "intensity": 0.6, "range": 7}}})");
    }
    Put("Post A", "models/post.gltf", {-5, 0, -1}, {}, Vec3{1}, "", true);
    Put("Post B", "models/post.gltf", {-5, 0, 4}, {}, Vec3{1}, "", true);
    std::string rope;
    for (int i = 0; i <= 12; ++i) {
        float t = static_cast<float>(i) / 12;
        // A parabola that is 0 at both ends and 0.7 deep in the middle: y is 2.35 at the posts,
        // just below their 2.4 tops, and 1.65 at t 0.5. The z values run from -1 to 4, the places
        // of the two posts.
        rope += fmt::format("{}[-5, {}, {}]", i ? ", " : "", 2.35f - 0.7f * 4 * t * (1 - t), -1 + 5 * t);
    }
    Put("Rope", "", {}, {}, Vec3{1}, "", false,
        fmt::format(
            R"("LineRenderer": {{"positions": [{}], "width": 0.05, "startColor": [0.5, 0.32, 0.12, 1], "endColor": [0.4, 0.25, 0.1, 1]}})",
            rope));

    // A sign on a pole, scorch marks on the road and on a wall.
    Put("Sign Pole", "models/post.gltf", {-4.6f, 0, 11}, {}, Vec3{1}, "", true, "",
        R"({"name": "Sign", "position": [0, 2.6, -0.07], "components": {"SpriteRenderer": {"image": "images/sign.png", "size": [0.9, 0.9]}}})");
    // A turn of 90 degrees about x points the projector straight down at the road.
    Put("Scorch", "", {-1.2f, 0.1f, 6.5f}, {90, 25, 0}, Vec3{1}, "", false,
        R"("DecalProjector": {"image": "images/scorch.png", "size": [3, 3, 0.6], "color": [1, 1, 1, 0.9]})");
    // House D is turned and scaled by 0.9, which puts its wall at x 13 - 3.15 = 9.85. The
    // projector sits 0.45 short of that and faces +x, so the wall falls within its depth.
    Put("Hole", "", {9.4f, 2.2f, 1.5f}, {0, 90, 0}, Vec3{1}, "", false,
        R"("DecalProjector": {"image": "images/scorch.png", "size": [1.2, 1.2, 1.2], "color": [1, 1, 1, 0.8]})");

    // A screen showing what a camera by the monument sees, and a map from above in the corner.
    Put("Screen", "models/screen.gltf", {-4.4f, 1.6f, 1.5f}, {0, 25, 0}, Vec3{1}, "screen", false, "",
        R"({"name": "Frame", "components": {"MeshFilter": {"model": "models/screen-frame.gltf"}, "MeshRenderer": {}}})");
    Put("Monument Camera", "", {-3, 3, 6}, {10, 20, 0}, Vec3{1}, "", false,
        R"("Camera": {"textureSize": [160, 108], "fieldOfView": 50, "order": -1})");
    // The view looks straight down from y 60, so the far clip of 100 takes in the ground. The
    // viewport ends at 0.98 and 0.97 of the window, leaving a thin margin.
    Put("Map Camera", "", {0, 60, 8}, {90, 0, 0}, Vec3{1}, "", false,
        R"("Camera": {"order": 1, "orthographic": true, "orthographicSize": 18, "viewport": [0.78, 0.7, 0.2, 0.27],
            "clear": "Color", "clearColor": [0.1, 0.1, 0.12, 1], "farClip": 100})");

    // Light and air; the main camera.
    Put("Sun", "", {}, {28, 35, 0}, Vec3{1}, "", false,
        R"("Light": {"kind": "Sun", "color": [1, 0.82, 0.62], "intensity": 2, "shadows": true})");
    Put("Air", "", {}, {}, Vec3{1}, "", false,
        R"("RenderEnvironment": {"sky": {"clouds": 0.4}, "fog": {"start": 25, "density": 0.012}})");
    _objects.push_back(R"({"name": "Eye", "tag": "MainCamera", "position": [-3, 3.2, -9],
        "components": {"Camera": {"fieldOfView": 60}}})");
    // Two people, posed by their bones, with blob shadows.
    _objects.push_back(R"({"name": "Walker", "position": [-0.8, 0, 3.5], "rotation": [0, 200, 0],
        "components": {"BlobShadow": {"radius": 0.45, "strength": 0.55}},
        "children": [{"name": "Hips", "position": [0, 0.4, 0], "children": [{"name": "Chest", "position": [0, 0, 0]}]},
                     {"name": "Body"}]})");
    // The chest has no offset from the hips, so both pivot at y 0.4, where the leg box ends and
    // the shirt is about to begin. "Body" is left empty here and gets its mesh after the load.
    _objects.push_back(R"({"name": "Leaner", "position": [1.2, 0, 2.2], "rotation": [0, 150, 0],
        "components": {"BlobShadow": {"radius": 0.45, "strength": 0.55}},
        "children": [{"name": "Hips", "position": [0, 0.4, 0], "children": [{"name": "Chest", "position": [0, 0, 0]}]},
                     {"name": "Body"}]})");
    // A failed load has to end the test here, as the lookups below are dereferenced without a null
    // check.
    ASSERT_NO_FATAL_FAILURE(LoadScene(Scene()));

    Object& eye = *world->Find("Eye");
    eye.SetRotation(math::LookRotation(Vec3{1, 1.2f, 8} - eye.Position()));
    // The screen shows the monument camera's texture.
    auto* screen = world->Find("Screen")->GetComponent<MeshRenderer>();
    Camera& monumentCamera = *world->Find("Monument Camera")->GetComponent<Camera>();
    // The link is made on live objects because the texture belongs to the loaded camera, which has
    // one through the textureSize in its scene data.
    screen->GetMaterial().SetTexture(Material::TextureName, monumentCamera.TargetTexture()->ColorTexture());
    const Color shirts[] = {{0.6f, 0.1f, 0.08f}, {0.08f, 0.3f, 0.55f}};
    int n = 0;
    for (const char* name : {"Walker", "Leaner"}) {
        Object& person = *world->Find(name);
        Object& body = *person.Find("Body");
        // The counter picks one shirt for each name, so a further name needs a further colour or
        // the index runs past the array.
        body.AddComponent<MeshFilter>().SetMesh(std::make_shared<Mesh>(Figure(shirts[n++]), "figure"));
        auto& skin = body.AddComponent<SkinnedMeshRenderer>();
        // The bones must still be at rest when the bind poses are taken. Each is then a shift of
        // -0.4 in y, which puts a chest vertex at 0.75 at 0.35 above its pivot. The bend comes
        // after this loop; done earlier, it would be part of the rest pose and cancel out.
        Object& hips = *person.Find("Hips");
        Object& chest = *person.Find("Hips/Chest");
        // The bones' rest places, undone by the bind poses.
        skin.SetBones({&hips, &chest}, {glm::inverse(hips.LocalToWorld()) * body.LocalToWorld(),
                                        glm::inverse(chest.LocalToWorld()) * body.LocalToWorld()});
    }
    // The leaner bends at the waist and turns his head side.
    world->Find("Leaner/Hips/Chest")->SetLocalRotation(math::Euler(25, 20, 0));

    // About 0.67 seconds pass before the first picture, enough for the fire's rate of 60 to give
    // some 40 particles.
    for (int i = 0; i < 20; ++i) world->Frame(1.0f / 30);
    // The capture is requested before the frame it is meant to take is drawn.
    system->RequestCapture(ShotPath("scene-high.jpg"), 92);
    ImageData high = Frame(1.0f / 30);
    EXPECT_TRUE(system->FinishFrame());
    EXPECT_TRUE(SaveImage(high, ShotPath("scene-high.png")));
    // Three cameras, each with its shadow pass.
    EXPECT_LT(system->Stats().drawCalls, 150);

    // Close by, where a player walking up would see the props.
    Vec3 from = eye.Position();
    // The pose is kept and put back after the close view, so the low quality and dusk pictures
    // share the first one's viewpoint and can be compared with it.
    Quat look = eye.Rotation();
    eye.SetPosition({-1.5f, 2.2f, -1.5f});
    eye.SetRotation(math::LookRotation(Vec3{0.5f, 1, 4} - eye.Position()));
    EXPECT_TRUE(SaveImage(Frame(1.0f / 30), ShotPath("scene-close.png")));
    eye.SetPositionAndRotation(from, look);

    system->SetQuality(Quality::Low);
    EXPECT_TRUE(SaveImage(Frame(1.0f / 30), ShotPath("scene-low.png")));

    // Dusk: a low red sun, a darker sky, the lamps doing the work.
    system->SetQuality(Quality::High);
    // Lowering the sun from 28 to 6 degrees stretches the shadow of something 1 high from about
    // 1.9 to about 9.5.
    world->Find("Sun")->SetRotation(math::Euler(6, 60, 0));
    world->Find("Sun")->GetComponent<Light>()->SetIntensity(0.5f);
    for (const char* bulb : {"Lamp 0/Bulb", "Lamp 1/Bulb"}) {
        Light& lamp = *world->Find(bulb)->GetComponent<Light>();
        lamp.SetIntensity(2.5f);
        lamp.SetRange(9);
    }
    world->Find("Sun")->GetComponent<Light>()->SetColor({1, 0.45f, 0.25f});
    auto* air = world->Find("Air")->GetComponent<RenderEnvironment>();
    air->GetSky().zenith = {0.05f, 0.07f, 0.18f};
    air->GetSky().horizon = {0.55f, 0.3f, 0.22f};
    // The sky's colours and the light it gives are separate settings, so darkening the one calls
    // for lowering the other.
    air->GetSkyLight().intensity = 0.25f;
    air->GetFog().color = {0.45f, 0.27f, 0.22f};
    EXPECT_TRUE(SaveImage(Frame(1.0f / 30), ShotPath("scene-dusk.png")));
}
