#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the control, shown by a fill and
// a handle that the slider places in its own rectangle.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public DragHandler {
public:
    static void Describe(Fields<Slider>& fields);

    float Value() const { return _value; }
    // Clamps (and rounds, for whole numbers); runs the wired calls and handlers when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    // 0 to 1 across the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override {}
    void Awake() override;

    // Runs with the new value.
    EventList<float>& OnValueChanged() { return _onValueChanged; }

private:
    void Set(float value, bool notify);
    void PlaceVisuals();
    void FollowPointer(const PointerEvent& event);
    float _minValue = 0, _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    EventList<float> _onValueChanged;
};

}  // namespace engine
