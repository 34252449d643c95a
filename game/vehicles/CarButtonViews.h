#pragma once
// Tints of the car HUD's touch buttons: a held button shows brighter, and the latching brake shows green while on.

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"

namespace engine {
class Image;
}

class CarInputButtonView : public engine::Component {
public:
    static void Describe(engine::Fields<CarInputButtonView>& f);

    void Awake() override;
    void Start() override { Up(); }
    void Press() { Tint(_pressColor); }
    void Up() { Tint(_upColor); }

private:
    void Tint(engine::Color color);

    engine::Color _pressColor{1, 1, 1, 0.4f};
    engine::Color _upColor{1, 1, 1, 0.3f};
    // The images of the children too, or the button's own only.
    bool _childrenInclude = true;
    std::vector<engine::Ref<engine::Image>> _viewArray;
};

class CarBrakeButtonView : public engine::Component {
public:
    static void Describe(engine::Fields<CarBrakeButtonView>& f);

    engine::EventList<> OnActivated, OnDeactivated;

    void OnEnable() override;
    void Update() override;
    // Latches the brake on, or off again.
    void Click();
    bool IsOn() const { return _actived; }

private:
    void Refresh();

    engine::Ref<engine::Object> _activeBackground;
    engine::Color _deactiveColor{1, 1, 1, 0.4f};
    engine::Color _activeColor{1, 1, 1, 0.3f};
    std::vector<engine::Ref<engine::Image>> _viewArray;
    engine::Ref<engine::Image> _background;
    bool _actived = false;
};
