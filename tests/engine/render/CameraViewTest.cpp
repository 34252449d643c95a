// Conversions between world, viewport, screen and ray, and that they agree with what is drawn.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "Shapes.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

using namespace engine;
using namespace rendertest;

namespace {
constexpr Vec2 Screen{800, 600};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// CameraView, "OrthographicRays..." takes the orthographic camera by its index, 1, so keep the
// order. All three share one turned pose away from the origin, so a conversion that left out
// position or rotation would fail. The inset spans 400 to 800 across and 150 to 450 up on Screen.
std::vector<CameraView> Cameras() {
    CameraView perspective;
    perspective.position = {1, 2, 3};
    perspective.rotation = math::Euler(20, 35, 0);
    CameraView ortho = perspective;
    ortho.orthographic = true;
    ortho.orthographicSize = 4;
    CameraView inset = perspective;
    inset.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    inset.fieldOfView = 40;
    return {perspective, ortho, inset};
}
}  // namespace

TEST(CameraView, ScreenIsYUpAndRightIsRight) {
    CameraView c;  // at the origin, looking along +Z
    // The z of a screen point is the distance ahead of the camera in metres, here 10, not a depth
    // between 0 and 1.
    Vec3 centre = c.WorldToScreenPoint({0, 0, 10}, Screen);
    ExpectNear(centre, {400, 300, 10});
    EXPECT_GT(c.WorldToScreenPoint({1, 0, 10}, Screen).x, 400);
    EXPECT_GT(c.WorldToScreenPoint({0, 1, 10}, Screen).y, 300);
    // Turned right by yaw, the camera sees +X in the middle; pitched down, it sees below.
    c.rotation = math::Euler(0, 90, 0);
    EXPECT_NEAR(c.WorldToScreenPoint({10, 0, 0}, Screen).x, 400, 1e-2f);
    c.rotation = math::Euler(30, 0, 0);
    // At 10 m ahead, the middle of a view pitched down 30 degrees lies tan 30 * 10 = 5.77 m below
    // the camera.
    EXPECT_NEAR(c.WorldToScreenPoint({0, -std::tan(30 * math::Deg2Rad) * 10, 10}, Screen).y, 300, 1e-2f);
    // The top edge of the view is half the field of view up.
    c.rotation = Quat{1, 0, 0, 0};
    EXPECT_NEAR(c.WorldToViewportPoint({0, std::tan(30 * math::Deg2Rad) * 10, 10}, Screen).y, 1.0f, 1e-4f);
}

TEST(CameraView, ConversionsRoundTripForEveryKindOfCamera) {
    // In the camera's own axes, so that each point lies ahead of the camera whatever its pose, and
    // p.z is the depth to expect.
    const Vec3 points[] = {{0, 0, 10}, {3, -2, 8}, {-5, 4, 20}, {1, 2, 6}};
    for (const CameraView& c : Cameras()) {
        for (Vec3 p : points) {
            Vec3 world = c.position + c.rotation * p;
            Vec3 screen = c.WorldToScreenPoint(world, Screen);
            EXPECT_NEAR(screen.z, p.z, 1e-3f);
            ExpectNear(c.ScreenToWorldPoint(screen, Screen), world);
            Vec3 viewport = c.WorldToViewportPoint(world, Screen);
            ExpectNear(c.ViewportToScreenPoint(viewport, Screen), screen);
            ExpectNear(c.ScreenToViewportPoint(screen, Screen), viewport);
            // The ray through the point's screen place passes through the point.
            Ray ray = c.ScreenPointToRay({screen.x, screen.y}, Screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // This is a distance along the ray only because the direction has unit length. It
            // counts from the ray's own origin, which for an orthographic camera is not the
            // camera's position.
            Vec3 along = ray.GetPoint(glm::dot(world - ray.origin, ray.direction));
            ExpectNear(along, world, 2e-3f);
            EXPECT_GT(glm::dot(ray.direction, c.Forward()), 0.0f);
        }
    }
}

TEST(CameraView, OrthographicRaysAreParallelAndStartOnTheNearPlane) {
    CameraView c = Cameras()[1];
    Ray a = c.ScreenPointToRay({10, 10}, Screen);
    Ray b = c.ScreenPointToRay({700, 500}, Screen);
    ExpectNear(a.direction, c.Forward());
    ExpectNear(b.direction, c.Forward());
    // The dot product drops the pixel's sideways offset and leaves the distance ahead.
    EXPECT_NEAR(glm::dot(a.origin - c.position, c.Forward()), c.nearClip, 1e-4f);
    // Half the view's height is orthographicSize metres.
    Vec3 top = c.ViewportToWorldPoint({0.5f, 1, 5}, Screen);
    Vec3 middle = c.ViewportToWorldPoint({0.5f, 0.5f, 5}, Screen);
    EXPECT_NEAR(glm::length(top - middle), 4.0f, 1e-4f);
}

TEST_F(RenderTest, WorldToScreenPointLandsOnTheDrawnPixel) {
    Mesh cube(BevelBox({0.3f, 0.3f, 0.3f}, 0, Color{1, 0, 0}), "marker");
    Material unlit(Shading::Unlit);
    const IVec2 size{120, 80};
    for (CameraView c : Cameras()) {
        c.clear = ClearMode::Color;
        RenderFrame f = PlainFrame();
        f.cameras = {c};
        Vec3 world = c.position + c.rotation * Vec3{1.5f, -0.8f, 7};
        // Off the middle on both axes, so that a flipped x or y would miss the marker: the first
        // camera shows it about 15 pixels right of the middle and 8 below.
        DrawItem item;
        item.mesh = &cube;
        item.material = &unlit;
        item.world = math::TRS(world, Quat{1, 0, 0, 0}, Vec3{1});
        f.items = {item};
        ImageData image = Draw(f, size);
        Vec3 s = c.WorldToScreenPoint(world, Vec2(size));
        EXPECT_EQ(PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y)), (glm::u8vec4{255, 0, 0, 255}))
            << "ortho " << c.orthographic << " at " << s.x << ", " << s.y;
        // The marker is only a few pixels wide, so 12 to the right is clear of it and still inside
        // the inset, which spans x 60 to 120: there the marker is near 102 and this near 114.
        EXPECT_EQ(PixelAt(image, static_cast<int>(s.x) + 12, static_cast<int>(s.y)).x, 0);
    }
}
