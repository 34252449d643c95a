/*
 * Holds a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input goes from FollowPointer through SetNormalizedValue to Set, where the value is limited,
 * stored and announced. PlaceVisuals works from the stored value and range, so it has to run after
 * either changes.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Slider::Describe(Fields<Slider>& fields) {
    fields.Add("_minValue", &Slider::_minValue);
    fields.Add("_maxValue", &Slider::_maxValue);
    fields.Add("_value", &Slider::_value);
    fields.Add("_wholeNumbers", &Slider::_wholeNumbers);
    fields.Add("_direction", &Slider::_direction);
    fields.Add("_fillRect", &Slider::_fillRect);
    fields.Add("_handleRect", &Slider::_handleRect);
    fields.Add("_onValueChanged", &Slider::_onValueChanged);
    fields.Action("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings a loaded value into range without notifying. Set returns early when nothing changes,
    // so the visuals need their own call.
    Set(_value, false);
    PlaceVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
    // An unchanged value still moves on screen: 5 is half of 0 to 10 but a quarter of 0 to 20.
    PlaceVisuals();
}

float Slider::NormalizedValue() const {
    return _maxValue == _minValue ? 0.0f : math::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(_minValue, _maxValue, t)); }

// NaN and infinities leave the old value in place. The ends are sorted because std::clamp needs
// its low bound not above its high one, so a range given backwards works. Handlers run last, when
// value and visuals already agree.
void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (_wholeNumbers) value = std::nearbyint(value);
    if (value == _value) return;
    _value = value;
    PlaceVisuals();
    if (!notify) return;
    _onValueChanged.Invoke(value);
}

void Slider::PlaceVisuals() {
    const bool vertical = _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        // At t = 0.3 the fill covers 0 to 0.3, or 0.7 to 1 when reversed; the other axis keeps its
        // full span.
        Vec2 low{0}, high{1};
        if (reversed)
            low[axis] = 1 - t;
        else
            high[axis] = t;
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 low{0}, high{1};
        low[axis] = high[axis] = reversed ? 1 - t : t;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

void Slider::FollowPointer(const PointerEvent& event) {
    const auto* rect = GetObject().GetComponent<RectTransform>();
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    Vec2 local;
    if (!rect || !ui || !ui->ScreenToLocal(*rect, event.position, local)) return;
    const bool vertical = _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const UiRect& r = rect->Rect();
    // In a rectangle from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed, which is
    // 7.5 in a range of 0 to 10.
    float t = math::InverseLerp(r.min[axis], r.max[axis], local[axis]);
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Tested again because the early return in the base method does not stop this one.
    if (event.button != 0 || !IsInteractable()) return;
    FollowPointer(event);
}

void Slider::OnBeginDrag(PointerEvent& event) {
    if (IsInteractable()) FollowPointer(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (IsInteractable()) FollowPointer(event);
}

}  // namespace engine
