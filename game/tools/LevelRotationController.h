#pragma once
// The rotate and scale gizmo: three knobs around the selected item, one per axis of its own. Dragging a knob turns
// or stretches the item by the pointer's movement since the press; the level is paused while a knob is held.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"

namespace engine {
class MeshRenderer;
}
class LevelItem;

class LevelRotationControllerKnob : public engine::Component {
public:
    static void Describe(engine::Fields<LevelRotationControllerKnob>& f);

    engine::Event<> OnDragEvent;
    // Only the signs count: x, then z, then y; the first positive one is the axis.
    engine::Vec3 Axis{0};

    void PressMouse() { OnDragEvent.Invoke(); }
    void ResetPositions();
    void AnimateAppear();
    void Hide();
    void Select();
    void DeSelect();
    void Awake() override;

private:
    void Tint(engine::Color c);

    engine::Ref<engine::MeshRenderer> _render;
    engine::Vec3 _startPos{0};
    engine::Color _originalColor{1, 1, 1, 1};
};

class LevelRotationController : public Vexmor::LevelController {
public:
    enum Mode { Rotate = 0, Scale = 1 };
    static void Describe(engine::Fields<LevelRotationController>& f);

    LevelItem* Item() const;
    LevelRotationControllerKnob* SelectedKnob() const { return _selectedKnob.Get(); }
    int GetMode() const { return _mode; }

    void Show(LevelItem* item);
    void Hide();
    void SetMode(int i) { _mode = i; }
    void OnDragEvent(LevelRotationControllerKnob& knob);
    void ResetAll();
    void KeepScale();
    void OnRelease() {}
    void OnClick() {}

    void Update() override;

protected:
    void OnStart() override;
    void OnOnDestroy() override;

private:
    engine::Routine LateHide();
    // The first mouse button, or the first finger on a phone.
    struct Pointer {
        bool down = false, up = false, held = false;
        engine::Vec2 position{0};
    };
    Pointer ReadPointer() const;
    void ReleaseKnob();

    std::vector<engine::Ref<LevelRotationControllerKnob>> _items;
    engine::Ref<engine::Object> _pivot;
    engine::Ref<LevelRotationControllerKnob> _selectedKnob;
    engine::Ref<LevelItem> _item;
    engine::Vec2 _mousePrevPosition{0};
    engine::Quat _lastItemRotation{1, 0, 0, 0};
    engine::Vec3 _lastItemScale{1};
    int _pauseStateWas = 0;
    int _mode = Rotate;
    engine::RoutineHandle _hideCoroutine;
};
