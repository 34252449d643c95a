/*
 * Runs the gizmo that turns or stretches an item by dragging its knobs. Show attaches it to an
 * item and slides the knobs out; Hide folds them back and switches the pivot off once the fold is
 * over. A knob's event selects it and pauses a running level; Update then reads the pointer each
 * frame and applies the drag to the item, measured from the values stored at the press. Release,
 * Hide or teardown drops the knob and lifts the pause, but only a pause the knob itself caused.
 */
#include "game/tools/LevelRotationController.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/level/items/LevelItem.h"

using engine::Vec3;

namespace {
constexpr float KnobSeconds = 0.5f;
// 10 pixels of drag: one degree, or a tenth added to the scale.
constexpr float DegreesPerPixel = 0.1f;
constexpr float ScalePerPixel = 0.01f;
}  // namespace

void LevelRotationControllerKnob::Describe(engine::Fields<LevelRotationControllerKnob>& f) {
    f.Add("_render", &LevelRotationControllerKnob::_render).Add("Axis", &LevelRotationControllerKnob::Axis);
    f.Action("PressMouse", &LevelRotationControllerKnob::PressMouse);
}

// Records the layout position and material colour that the resets return to, so it must run before
// the knob is moved or tinted.
void LevelRotationControllerKnob::Awake() {
    _startPos = GetObject().LocalPosition();
    if (auto* r = _render.Get()) _originalColor = r->GetMaterial().GetColor(engine::Material::ColorName, {1, 1, 1, 1});
}

void LevelRotationControllerKnob::Tint(engine::Color c) {
    if (auto* r = _render.Get()) r->GetMaterial().SetColor(engine::Material::ColorName, c);
}

void LevelRotationControllerKnob::ResetPositions() {
    // The slide is stopped first, or it would move the knob again after the reset.
    engine::tween::Kill(GetObject());
    GetObject().SetLocalPosition(_startPos);
}

void LevelRotationControllerKnob::AnimateAppear() {
    engine::tween::Kill(GetObject());
    GetObject().SetLocalPosition(Vec3{0});
    // Real time: the level is paused while the gizmo is in use.
    engine::tween::MoveLocal(GetObject(), _startPos, KnobSeconds).SetUpdate(true);
}

void LevelRotationControllerKnob::Hide() {
    engine::tween::Kill(GetObject());
    engine::tween::MoveLocal(GetObject(), Vec3{0}, KnobSeconds).SetUpdate(true);
}

void LevelRotationControllerKnob::Select() { Tint({1, 1, 1, 1}); }
void LevelRotationControllerKnob::DeSelect() { Tint(_originalColor); }

LevelItem* LevelRotationController::Item() const { return _item.Get(); }

void LevelRotationController::Describe(engine::Fields<LevelRotationController>& f) {
    f.Add("_items", &LevelRotationController::_items).Add("_pivot", &LevelRotationController::_pivot);
    f.Action("Hide", &LevelRotationController::Hide)
        .Action("SetMode", &LevelRotationController::SetMode)
        .Action("OnRelease", &LevelRotationController::OnRelease)
        .Action("OnClick", &LevelRotationController::OnClick);
}

void LevelRotationController::OnStart() {
    LevelController::OnStart();
    engine::Ref<LevelRotationController> self(*this);
    for (auto& k : _items) {
        auto* knob = k.Get();
        if (!knob) continue;
        knob->OnDragEvent.Clear();
        engine::Ref<LevelRotationControllerKnob> ref(*knob);
        knob->OnDragEvent.AddCallback(*this, [self, ref] {
            if (self.Get() && ref.Get()) self->OnDragEvent(*ref);
        });
    }
}

void LevelRotationController::OnOnDestroy() {
    // A gizmo torn down while a knob is held must not leave the level paused.
    ReleaseKnob();
    LevelController::OnOnDestroy();
}

void LevelRotationController::Show(LevelItem* item) {
    _item = engine::Ref<LevelItem>(item);
    if (auto* p = _pivot.Get()) {
        p->SetActive(true);
        if (item) p->SetPosition(item->GetObject().Position());
    }
    ResetAll();
    for (auto& k : _items)
        if (auto* knob = k.Get()) knob->AnimateAppear();
    // A pending LateHide would switch off the pivot that has just been shown.
    StopRoutine(_hideCoroutine);
}

void LevelRotationController::Hide() {
    auto* pivot = _pivot.Get();
    if (!_item.Get() && !(pivot && pivot->ActiveSelf())) return;
    // Hidden while a knob is held: the press that paused the level ends here.
    ReleaseKnob();
    StopRoutine(_hideCoroutine);
    _hideCoroutine = StartRoutine(LateHide());
    // These slides start after ReleaseKnob, whose reset would cut them off and put the knobs back
    // at their outer places.
    for (auto& k : _items)
        if (auto* knob = k.Get()) knob->Hide();
    _item = {};
}

engine::Routine LevelRotationController::LateHide() {
    // As long as the knobs' fold, so the pivot goes off as they reach the centre; real time,
    // because the level may be paused.
    co_await engine::WaitRealSeconds(KnobSeconds);
    if (auto* p = _pivot.Get()) p->SetActive(false);
}

void LevelRotationController::OnDragEvent(LevelRotationControllerKnob& knob) {
    ResetAll();
    _selectedKnob = engine::Ref<LevelRotationControllerKnob>(knob);
    for (auto& k : _items)
        if (auto* x = k.Get()) x->DeSelect();
    knob.Select();
    if (_item.Get()) {
        // Read before SetPause, so it tells whether the level was running. 1 means the release
        // must resume it; 0 leaves a level that was already paused as it was.
        _pauseStateWas = GetWorld().Time().TimeScale() > 0 ? 1 : 0;
        if (auto* m = Master()) m->SetPause(true);
    }
}

void LevelRotationController::ResetAll() {
    for (auto& k : _items)
        if (auto* x = k.Get()) x->ResetPositions();
    for (auto& k : _items)
        if (auto* x = k.Get()) x->DeSelect();
}

void LevelRotationController::KeepScale() {
    auto* pivot = _pivot.Get();
    auto* cam = engine::Camera::Main(GetWorld());
    if (!pivot || !cam) return;
    // A quarter of the camera distance: at 8 units the scale is 2. Under a perspective camera the
    // gizmo keeps about the same size on screen.
    float s = glm::distance(cam->GetObject().Position(), pivot->Position()) * 0.25f;
    pivot->SetLocalScale(Vec3{s});
}

void LevelRotationController::ReleaseKnob() {
    if (_pauseStateWas == 1) {
        _pauseStateWas = 0;
        if (auto* m = Master()) m->SetPause(false);
    }
    if (_selectedKnob.Get()) {
        _selectedKnob = {};
        ResetAll();
    }
}

LevelRotationController::Pointer LevelRotationController::ReadPointer() const {
    auto& input = GetWorld().Input();
    Pointer p;
    if (GetWorld().Platform().IsPhone()) {
        if (input.TouchCount() == 0) return p;
        const engine::Touch& t = input.GetTouch(0);
        p.position = t.position;
        p.down = t.phase == engine::TouchPhase::Began;
        p.up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        p.held = !p.up;
        return p;
    }
    p.position = input.MousePosition();
    p.down = input.GetMouseButtonDown(0);
    p.up = input.GetMouseButtonUp(0);
    p.held = input.GetMouseButton(0);
    return p;
}

void LevelRotationController::Update() {
    KeepScale();
    LevelItem* item = _item.Get();
    if (!item) return;
    engine::Object& o = item->GetObject();
    if (auto* p = _pivot.Get()) p->SetPosition(o.Position());
    Pointer ptr = ReadPointer();
    // The press fixes the reference for the whole drag. Later frames apply the full offset to
    // these stored values, so nothing accumulates and moving the pointer back restores the item.
    if (ptr.down) {
        _mousePrevPosition = ptr.position;
        _lastItemRotation = o.Rotation();
        _lastItemScale = o.LocalScale();
        return;
    }
    if (ptr.up) {
        if (_pauseStateWas == 1) {
            _pauseStateWas = 0;
            if (auto* m = Master()) m->SetPause(false);
        }
        _lastItemRotation = o.Rotation();
        _lastItemScale = o.LocalScale();
        if (_selectedKnob.Get()) {
            _selectedKnob = {};
            ResetAll();
        }
        return;
    }
    auto* knob = _selectedKnob.Get();
    if (!ptr.held || !knob) return;
    engine::Vec2 d = ptr.position - _mousePrevPosition;
    // The larger movement counts, sign included: a drag of (50, -20) gives 50, which is 5 degrees
    // or 0.5 added to the scale.
    float e = std::abs(d.x) > std::abs(d.y) ? d.x : d.y;
    Vec3 axis = knob->Axis;
    // Only a positive component picks an axis, tested in the order x, z, y; an Axis with none
    // leaves the item unchanged.
    int index = axis.x > 0 ? 0 : axis.z > 0 ? 2 : axis.y > 0 ? 1 : -1;
    if (index < 0) return;
    if (_mode == Scale) {
        Vec3 s = _lastItemScale;
        s[index] += e * ScalePerPixel;
        o.SetLocalScale(s);
        return;
    }
    Vec3 about{0};
    about[index] = 1;
    // Multiplying on the right turns the item about its own axis as it stood at the press, not
    // about the world's.
    o.SetRotation(_lastItemRotation * engine::math::AngleAxis(e * DegreesPerPixel, about));
}
