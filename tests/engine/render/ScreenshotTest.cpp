#include "DemoScene.h"
#include "RenderFixture.h"

using namespace engine;
using namespace rendertest;

// Pictures for a person to look at; the checks here are only that they were drawn and written.
TEST_F(RenderTest, DemoSceneScreenshots) {
    DemoScene scene;
    RenderSettings high;
    high.quality = Quality::High;
    renderer->SetSettings(high);
    CameraView camera = LookAt({-3, 4.5f, -14}, {1, 2, 8});
    ImageData image = Draw(scene.Frame(camera, 0), WindowSize);
    EXPECT_TRUE(SaveImage(image, ShotPath("street-high.png")));
    EXPECT_LT(renderer->Stats().drawCalls, 40);
}
