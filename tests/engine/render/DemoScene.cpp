/*
 * Builds a fixed set of meshes and placements once, in the constructor, and turns it into a new
 * list of draw items for each frame asked for. Colours come with the mesh data, so one lit
 * material serves every piece. The time is only passed on in the frame and moves nothing here, and
 * the lights stay as a new RenderFrame has them.
 */
#include "DemoScene.h"

#include "Shapes.h"

namespace rendertest {
using namespace engine;

namespace {
// A few entries of the shared palette, linear.
constexpr Color Grass{0.22f, 0.42f, 0.12f};
constexpr Color Asphalt{0.09f, 0.09f, 0.1f};
constexpr Color Kerb{0.55f, 0.55f, 0.52f};
constexpr Color Cream{0.85f, 0.72f, 0.5f};
constexpr Color Brick{0.55f, 0.2f, 0.12f};
constexpr Color Teal{0.1f, 0.42f, 0.45f};
constexpr Color Roof{0.45f, 0.12f, 0.08f};
constexpr Color DarkRoof{0.15f, 0.17f, 0.2f};
constexpr Color Leaves{0.12f, 0.35f, 0.1f};
constexpr Color Wood{0.5f, 0.3f, 0.12f};
constexpr Color Stone{0.6f, 0.58f, 0.54f};
constexpr Color Yellow{0.9f, 0.65f, 0.08f};

std::shared_ptr<Mesh> Make(MeshData data, const char* name) { return std::make_shared<Mesh>(std::move(data), name); }
}  // namespace

DemoScene::DemoScene() : _lit(std::make_shared<Material>(Shading::Lit, "lit")) {
    // The layers are centred boxes in one mesh, and their heights keep the surfaces apart so that
    // they don't flicker. Once the mesh is lowered by 0.5, grass tops out at 0, asphalt at 0.01,
    // paint at 0.02 and kerbs at 0.1.
    MeshData ground = BevelBox({200, 1, 200}, 0, Grass);
    Append(ground, BevelBox({8, 1.02f, 200}, 0, Asphalt), Mat4{1});
    Append(ground, BevelBox({200, 1.02f, 8}, 0, Asphalt), math::TRS({0, 0, 14}, Quat{1, 0, 0, 0}, Vec3{1}));
    for (float side : {-1.0f, 1.0f}) {
        // Half the road plus half the kerb, 4 + 0.15, sets the kerb's inner face on the asphalt's
        // edge.
        Append(ground, BevelBox({0.3f, 1.2f, 200}, 0.05f, Kerb),
               math::TRS({side * 4.15f, 0, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
        Append(ground, BevelBox({200, 1.2f, 0.3f}, 0.05f, Kerb),
               math::TRS({0, 0, 14 + side * 4.15f}, Quat{1, 0, 0, 0}, Vec3{1}));
    }
    for (int i = -10; i < 10; ++i) {
        Append(ground, BevelBox({0.15f, 1.04f, 1.5f}, 0, Color{0.9f, 0.9f, 0.85f}),
               math::TRS({0, 0, static_cast<float>(i) * 4.0f}, Quat{1, 0, 0, 0}, Vec3{1}));
    }
    Place(Make(std::move(ground), "ground"), _lit, {0, -0.5f, 0});

    // Three meshes make six houses; sharing the pointer lets the renderer draw repeats together.
    auto cream = Make(House({10, 9, 7}, Cream, Roof), "house cream");
    auto brick = Make(House({8, 6, 6}, Brick, DarkRoof), "house brick");
    auto teal = Make(House({12, 12, 8}, Teal, DarkRoof), "house teal");
    Place(cream, _lit, {-12, 0, 26}, 0);
    Place(brick, _lit, {12, 0, 28}, 0);
    Place(teal, _lit, {-13, 0, 2}, 90);
    Place(cream, _lit, {13, 0, 0}, -90, 0.9f);
    Place(brick, _lit, {-30, 0, 30}, 10);
    Place(teal, _lit, {30, 0, 34}, -5);

    auto tree = Make(Tree(6, Leaves), "tree");
    const Vec3 trees[] = {{-6, 0, 8},   {6, 0, 7},   {-7, 0, -6},    {7, 0, -10},
                          {-20, 0, 12}, {21, 0, 14}, {-6.5f, 0, 20}, {22, 0, 3}};
    // One mesh is varied by turn and size: tree 5 is turned 200 degrees and scaled by 0.9.
    for (size_t i = 0; i < std::size(trees); ++i)
        Place(tree, _lit, trees[i], static_cast<float>(i) * 40, 0.8f + 0.1f * static_cast<float>(i % 4));

    auto crate = Make(BevelBox({1, 1, 1}, 0.08f, Wood), "crate");
    Place(crate, _lit, {2.0f, 0.5f, 3}, 10);
    Place(crate, _lit, {3.1f, 0.5f, 3.3f}, -5);
    // Its underside, at 1.5 - 0.5 = 1, rests on the tops of the two below.
    Place(crate, _lit, {2.5f, 1.5f, 3.1f}, 30);

    MeshData monument = BevelBox({3, 1, 3}, 0.1f, Stone);
    // The base's top is at 0.5 in the mesh, so a 4 m shaft centred at 2.5 starts just there and
    // ends at 4.5.
    Append(monument, BevelBox({1.2f, 4, 1.2f}, 0.1f, Stone), math::TRS({0, 2.5f, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    Append(monument, Ball(0.9f, Yellow), math::TRS({0, 5.3f, 0}, Quat{1, 0, 0, 0}, Vec3{1}));
    Place(Make(std::move(monument), "monument"), _lit, {0, 0.5f, 14});
}

void DemoScene::Place(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vec3 position,
                      float yaw, float scale) {
    _placed.push_back({mesh, material, math::TRS(position, math::Euler(0, yaw, 0), Vec3{scale})});
}

RenderFrame DemoScene::Frame(const CameraView& camera, float time) const {
    RenderFrame frame;
    frame.time = time;
    frame.cameras.push_back(camera);
    for (const Placed& p : _placed) {
        DrawItem item;
        // Plain pointers: the scene must outlive the use of the frame.
        item.mesh = p.mesh.get();
        item.material = p.material.get();
        item.world = p.world;
        frame.items.push_back(item);
    }
    return frame;
}

}  // namespace rendertest
