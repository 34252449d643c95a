// Meshes changed at run time: a model copied for one object with every part, split finer for bending; a mesh
// rewritten in place whose drawing follows each change; particles that start warm; lights spent near the eye.
#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "SceneRenderFixture.h"
#include "Shapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/RenderContent.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"

using namespace engine;
using namespace rendertest;

using MeshEdit = RenderSceneTest;

namespace {
float Area(const MeshData& m) {
    float area = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

// A flat mesh of its own vertices at z = 0, facing the camera: [-1, 1] square as two triangles.
MeshData Square(Color color) {
    MeshData m;
    m.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m.normals.assign(4, -math::Forward);
    m.colors.assign(4, color);
    m.uvs.assign(4, Vec2{0});
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}
}  // namespace

TEST_F(MeshEdit, AMutableModelCopiesEveryPartForItsObjectAloneAndSplitsItsEdges) {
    MeshData quad = Square(Color{1, 1, 1});
    MeshData placed;
    placed.Append(BevelBox({1, 1, 1}, 0, Color{1, 1, 1}), math::TRS({2.5f, 0, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    std::filesystem::create_directories(root / "models");
    ASSERT_TRUE(SaveImage(ImageData{1, 1, {255, 0, 0, 255}}, (root / "models/red.png").string()));
    WriteModel("models/two.gltf", {{quad, "red.png"}, {placed, ""}});
    LoadScene(fmt::format(R"({{"objects": [{},
        {{"name": "A", "components": {{"MeshFilter": {{"model": "models/two.gltf"}}, "MeshRenderer": {{}}}}}},
        {{"name": "B", "components": {{"MeshFilter": {{"model": "models/two.gltf"}}, "MeshRenderer": {{}}}}}}]}})",
                          CameraObject));
    MeshFilter& a = *world->Find("A")->GetComponent<MeshFilter>();
    MeshFilter& b = *world->Find("B")->GetComponent<MeshFilter>();
    const RenderModel& shared = *b.Model();
    ASSERT_EQ(shared.parts.size(), 2u);
    RenderModel* own = a.MutableModel(0.3f);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(a.MutableModel(), own) << "made once";
    ASSERT_EQ(own->parts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(own->parts[i].mesh, shared.parts[i].mesh);
        EXPECT_EQ(own->parts[i].material, shared.parts[i].material) << "each part keeps its material";
        const MeshData& split = own->parts[i].mesh->Data();
        EXPECT_NEAR(Area(split), Area(shared.parts[i].mesh->Data()), 1e-3f);
        for (size_t t = 0; t + 2 < split.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e)
                EXPECT_LE(glm::distance(split.positions[split.indices[t + e]],
                                        split.positions[split.indices[t + (e + 1) % 3]]),
                          0.3f + 1e-5f);
    }
    // Bending one copy leaves the shared model, and the other object, as they were.
    MeshData bent = own->parts[1].mesh->Data();
    for (Vec3& p : bent.positions) p.z -= 0.5f;
    const float before = shared.parts[1].mesh->LocalBounds().min.z;
    own->parts[1].mesh->SetData(bent);
    EXPECT_EQ(b.Model()->parts[1].mesh->Data().positions, shared.parts[1].mesh->Data().positions);
    EXPECT_EQ(shared.parts[1].mesh->LocalBounds().min.z, before);
    EXPECT_NEAR(own->parts[1].mesh->LocalBounds().min.z, before - 0.5f, 1e-4f);
    // The other object's copy is split alike, from a split made once, and the bending reached neither.
    RenderModel* other = b.MutableModel(0.3f);
    ASSERT_NE(other, nullptr);
    RenderContent& content = system->Content(*world);
    const auto once = content.SplitModel("models/two.gltf", 0.3f);
    EXPECT_EQ(content.SplitModel("models/two.gltf", 0.3f), once);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(other->parts[i].mesh, own->parts[i].mesh);
        EXPECT_NE(other->parts[i].mesh, once->parts[i].mesh);
        EXPECT_EQ(other->parts[i].mesh->Data().positions, once->parts[i].mesh->Data().positions);
        EXPECT_EQ(other->parts[i].mesh->Data().indices, once->parts[i].mesh->Data().indices);
    }
    EXPECT_NE(other->parts[1].mesh->Data().positions, own->parts[1].mesh->Data().positions);
    EXPECT_LT(content.SplitModel("models/two.gltf", 0.6f)->parts[1].mesh->Data().indices.size(),
              once->parts[1].mesh->Data().indices.size())
        << "each length splits apart";
}

TEST_F(MeshEdit, SplittingCutsEachEdgeAloneSoNeighbouringFacesStayClosed) {
    // Two triangles of one long shared edge, as separate vertices, as flat-shaded models store them.
    MeshData m;
    m.positions = {{0, 0, 0}, {2, 0, 0}, {1, 0.2f, 0}, {0, 0, 0}, {1, -0.2f, 0}, {2, 0, 0}};
    m.indices = {0, 2, 1, 3, 5, 4};
    const MeshData split = m.Subdivided(0.5f);
    // Every point on the shared edge that one side has, the other side has too.
    auto onEdge = [&](size_t from, size_t to) {
        std::vector<float> xs;
        for (size_t t = from; t < to; ++t) {
            const Vec3 p = split.positions[split.indices[t]];
            if (std::abs(p.y) < 1e-6f) xs.push_back(p.x);
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    };
    // The triangles of the first face come before those of the second: each round keeps the order.
    size_t firstFace = 0;
    for (size_t t = 0; t < split.indices.size(); t += 3)
        if (split.positions[split.indices[t]].y > 1e-6f || split.positions[split.indices[t + 1]].y > 1e-6f ||
            split.positions[split.indices[t + 2]].y > 1e-6f)
            firstFace = t + 3;
    EXPECT_EQ(onEdge(0, firstFace), onEdge(firstFace, split.indices.size()));
    EXPECT_GE(onEdge(0, firstFace).size(), 5u);
    EXPECT_EQ(m.Subdivided(0).indices, m.indices);
}

TEST_F(MeshEdit, AMeshRewrittenInPlaceDrawsEachChangeAndRefusesWritesOutsideIt) {
    auto mesh = std::make_shared<Mesh>(Square(Color{1, 0, 0}), "Marks");
    mesh->MarkDynamic();
    Write("materials/plain.json", R"({"shading": "Unlit"})");
    LoadScene(fmt::format(R"({{"objects": [{}, {{"name": "Marks", "components": {{
        "MeshFilter": {{}}, "MeshRenderer": {{"material": "materials/plain"}}}}}}]}})",
                          CameraObject));
    world->Find("Marks")->GetComponent<MeshFilter>()->SetMesh(mesh);
    EXPECT_EQ(At(Frame(), {0.5f, 0.5f, 0}), RedPixel);
    // The right half turns blue: two vertices rewritten, nothing else sent again.
    mesh->SetVertex(2, {1, 1, 0}, -math::Forward, Color{0, 0, 1}, Vec2{0});
    mesh->SetVertex(3, {1, -1, 0}, -math::Forward, Color{0, 0, 1}, Vec2{0});
    ImageData image = Frame();
    EXPECT_EQ(At(image, {0.98f, 0, 0}).z > 200, true);
    EXPECT_EQ(At(image, {-0.98f, 0, 0}).x > 200, true);
    // Indices rewritten in place: the second triangle now repeats the first, so the lower right is empty.
    const std::uint32_t again[] = {0, 1, 2};
    mesh->SetIndices(3, again);
    EXPECT_EQ(At(Frame(), {0.8f, -0.8f, 0}), Black);
    // The box grows with what is written, unless it was fixed.
    mesh->SetVertex(0, {-3, -1, 0}, -math::Forward, Color{1, 0, 0}, Vec2{0});
    EXPECT_NEAR(mesh->LocalBounds().min.x, -3, 1e-5f);
    mesh->SetLocalBounds({Vec3{-100}, Vec3{100}});
    mesh->SetVertex(0, {-1, -1, 0}, -math::Forward, Color{1, 0, 0}, Vec2{0});
    EXPECT_NEAR(mesh->LocalBounds().min.x, -100, 1e-5f);

    const std::uint64_t version = mesh->Version();
    EXPECT_THROW(mesh->SetVertex(4, {}, {}, {}, {}), std::out_of_range);
    const std::uint32_t past[] = {9};
    EXPECT_THROW(mesh->SetIndices(0, past), std::out_of_range);
    EXPECT_THROW(mesh->SetIndices(5, again), std::out_of_range);
    MeshData bare;
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    Mesh plain(bare, "Plain");
    EXPECT_THROW(plain.SetVertex(0, {}, {}, {}, {}), std::logic_error) << "no colours to write";
    EXPECT_EQ(mesh->Version(), version) << "a refused write changes nothing";
}

TEST_F(MeshEdit, APrewarmedLoopingSystemStartsFullAndAColdOneEmpty) {
    LoadScene(R"({"objects": [
        {"name": "Warm", "components": {"ParticleSystem": {"playOnAwake": false, "prewarm": true, "rate": 10,
                                                             "duration": 2, "lifetime": [3, 3]}}},
        {"name": "Cold", "components": {"ParticleSystem": {"playOnAwake": false, "rate": 10, "duration": 2,
                                                             "lifetime": [3, 3]}}},
        {"name": "Once", "components": {"ParticleSystem": {"playOnAwake": false, "prewarm": true, "looping": false,
                                                             "rate": 10, "duration": 2}}}]})");
    auto play = [this](const char* name) {
        ParticleSystem& p = *world->Find(name)->GetComponent<ParticleSystem>();
        p.Play(false);
        return p.ParticleCount();
    };
    // One whole cycle of 2 s at 10 a second, none yet dead.
    EXPECT_NEAR(play("Warm"), 20, 1);
    EXPECT_EQ(play("Cold"), 0);
    EXPECT_EQ(play("Once"), 0) << "only a loop has a cycle to have played";
}

TEST_F(MeshEdit, APointLightLightsOnlyWithinItsShowDistanceOfTheEye) {
    // Dark grey, so that the red lamp shows as red over green.
    Write("materials/lit.json", R"({"shading": "Lit", "color": [0.15, 0.15, 0.15]})");
    LoadScene(fmt::format(R"({{"objects": [{}, {},
        {{"name": "Lamp", "position": [0, 0, -1.5], "components": {{"Light": {{"color": [1, 0, 0], "intensity": 8,
          "range": 4, "showDistance": 10}}}}}},
        {{"name": "Env", "components": {{"RenderEnvironment": {{"fog": {{"enabled": false}}}}}}}}]}})",
                          CameraObject, Box("Wall", {0, 0, 1}, "lit", R"(, "scale": [6, 6, 1])")));
    auto redness = [this] {
        const glm::u8vec4 p = At(Frame(), {0, 0, 0.5f});
        return p.x - p.y;
    };
    const int lit = redness();
    world->Find("Lamp")->GetComponent<Light>()->SetShowDistance(3);
    const int unlit = redness();
    EXPECT_GT(lit, unlit + 40) << "3.5 m from the eye: lit within 10 m, not within 3 m";
}
