#pragma once
// Screen pointers: a marker on the interface that shows where a far object is and how far, clamped to the
// screen's edges while the object is in front of the camera and hidden behind it, close by or in Edit mode.

#include <string>

#include "engine/core/Handle.h"
#include "framework/level/LevelMaster.h"

namespace engine {
class Canvas;
class Object;
class RectTransform;
class Text;
}  // namespace engine
class LevelMasterWrapper;

class LevelUiScreenPointerControllerItem : public engine::Component {
public:
    // Closer than this the pointer hides: the object is in plain sight.
    static constexpr int HideWithin = 4;
    // Viewport margin the pointer keeps from each edge.
    static constexpr float EdgeMargin = 0.05f;

    static void Describe(engine::Fields<LevelUiScreenPointerControllerItem>& f);

    void Init(Vexmor::LevelMaster& master, engine::Object& attach, engine::Canvas& canvas);
    engine::Canvas* Canvas() const;
    engine::Object* Attach() const;
    // From dir to the direction from `from` to `to`, about world up; positive when turning with it.
    static float CalculateAngle(engine::Vec3 dir, engine::Vec3 from, engine::Vec3 to);

    void Refresh();
    void LateUpdate() override { Refresh(); }

private:
    void Place(engine::Vec3 viewport);

    engine::Ref<engine::Object> _root;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Object> _arrow;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Object> _attach;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<LevelMasterWrapper> _master;
};

class LevelUiScreenPointerController : public Vexmor::LevelController {
public:
    static void Describe(engine::Fields<LevelUiScreenPointerController>& f);

    // A pointer to the object, made from the template under the container; null when the template is missing.
    LevelUiScreenPointerControllerItem* CreatePointer(engine::Object& attach);

private:
    engine::Ref<engine::Canvas> _canvas;
    std::string _prefab;
    engine::Ref<engine::Object> _container;
};
