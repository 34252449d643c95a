#pragma once
// A world with the interface system and input, and small builders for canvases and elements in code.

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/scene/SceneFixture.h"

namespace engine::test {

class UiTest : public enginetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterUiTypes();
        input.SetScreenSize({800, 600});
        ui = &world->AddSystem<UiSystem>(&input);
    }

    // A root canvas of one pixel per unit over an 800 by 600 screen.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        Object& o = world->CreateObject(name);
        o.AddComponent<RectTransform>();
        auto& canvas = o.AddComponent<Canvas>();
        canvas.SetScaling(CanvasScaling::Constant);
        canvas.SetSortingOrder(order);
        return canvas;
    }

    // An element of a fixed size, its centre at center (from its parent's bottom left).
    RectTransform& Element(Object& parent, const std::string& name, Vec2 center, Vec2 size) {
        Object& o = world->CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(Vec2{0});
        rt.SetAnchoredPosition(center);
        rt.SetSizeDelta(size);
        return rt;
    }

    Image& Panel(Object& parent, const std::string& name, Vec2 center, Vec2 size) {
        RectTransform& rt = Element(parent, name, center, size);
        return rt.GetObject().AddComponent<Image>();
    }

    void MouseTo(Vec2 p) { input.Push(InputEvent::MouseMoved(p, Vec2{0})); }
    void MouseButton(bool down, Vec2 p) { input.Push(InputEvent::MouseButton(0, down, p)); }
    void Finger(InputEvent::Type type, std::int64_t finger, Vec2 p) { input.Push(InputEvent::Finger(type, finger, p)); }
    // One frame with the queued input.
    void Step(float dt = 1.0f / 60) {
        input.NextFrame(dt);
        world->Frame(dt);
    }

    Input input;
    UiSystem* ui = nullptr;
};

}  // namespace engine::test
