#include <glm/gtc/quaternion.hpp>

#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::test::UiTest;

// The frame loop rests on a screen that an unchanged interface hides; only an upright, solid, full-alpha
// rectangle over the whole screen may count as hiding it.
TEST_F(UiTest, OnlyAnOpaqueRectangleOverTheWholeScreenCoversIt) {
    struct Case {
        const char* what;
        Vec2 size;
        float alpha, radius, turn;
        bool covers;
    };
    const Case cases[] = {
        {"solid over the screen", {800, 600}, 1, 0, 0, true},
        {"larger than the screen", {900, 700}, 1, 0, 0, true},
        {"see-through", {800, 600}, 0.5f, 0, 0, false},
        {"smaller than the screen", {800, 580}, 1, 0, 0, false},
        {"with rounded corners", {800, 600}, 1, 8, 0, false},
        {"turned, its bounds over the screen but not its corners", {800, 600}, 1, 0, 10, false},
    };
    for (const Case& c : cases) {
        Canvas& canvas = MakeCanvas();
        Image& panel = Panel(canvas.GetObject(), "Panel", {400, 300}, c.size);
        panel.SetColor(Color{0.1f, 0.1f, 0.2f, c.alpha});
        panel.SetCornerRadius(c.radius);
        panel.GetObject().SetLocalRotation(glm::angleAxis(glm::radians(c.turn), Vec3{0, 0, 1}));
        Step();
        ui->DrawList();
        EXPECT_EQ(ui->CoversScreen(), c.covers) << c.what;
        world->Destroy(canvas.GetObject());
        Step();
    }
    EXPECT_FALSE(ui->CoversScreen()) << "with no canvas left";
}
