/*
 * Colours the car's on-screen buttons and reports the toggle's changes through events.
 * CarInputButtonView collects its images once in Awake, and Tint paints them all.
 * CarBrakeButtonView flips _actived in Click, reached by the exposed action or the M key, and
 * Refresh derives its whole look from that flag.
 */
#include "game/vehicles/CarButtonViews.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

void CarInputButtonView::Describe(engine::Fields<CarInputButtonView>& f) {
    f.Add("_pressColor", &CarInputButtonView::_pressColor)
        .Add("_upColor", &CarInputButtonView::_upColor)
        .Add("_childrenInclude", &CarInputButtonView::_childrenInclude)
        .Action("Press", &CarInputButtonView::Press)
        .Action("Up", &CarInputButtonView::Up);
}

// Images added later are not picked up. Without _childrenInclude and without an image of its own,
// the list stays empty and Tint does nothing.
void CarInputButtonView::Awake() {
    _viewArray.clear();
    std::vector<engine::Image*> images;
    if (_childrenInclude) {
        GetObject().GetComponentsInChildren(images, true);
    } else if (auto* own = GetComponent<engine::Image>()) {
        images.push_back(own);
    }
    for (engine::Image* image : images) _viewArray.emplace_back(image);
}

void CarInputButtonView::Tint(engine::Color color) {
    for (auto& image : _viewArray)
        if (engine::Image* i = image.Get()) i->SetColor(color);
}

void CarBrakeButtonView::Describe(engine::Fields<CarBrakeButtonView>& f) {
    f.Add("OnActivated", &CarBrakeButtonView::OnActivated)
        .Add("OnDeactivated", &CarBrakeButtonView::OnDeactivated)
        .Add("_activeBackground", &CarBrakeButtonView::_activeBackground)
        .Add("_deactiveColor", &CarBrakeButtonView::_deactiveColor)
        .Add("_activeColor", &CarBrakeButtonView::_activeColor)
        .Add("_viewArray", &CarBrakeButtonView::_viewArray)
        .Add("_background", &CarBrakeButtonView::_background)
        .Action("Click", &CarBrakeButtonView::Click);
}

// Each enabling starts switched off, but OnDeactivated is not fired for this reset.
void CarBrakeButtonView::OnEnable() {
    _actived = false;
    Refresh();
}

void CarBrakeButtonView::Update() {
    if (GetWorld().Input().GetKeyDown("M")) Click();
}

void CarBrakeButtonView::Click() {
    // Chosen before the flag flips: the first click finds _actived false, picks OnActivated and
    // then sets it to true.
    const engine::EventList<>& picked = _actived ? OnDeactivated : OnActivated;
    _actived = !_actived;
    picked.Invoke();
    Refresh();
}

// While active, the background turns green whatever _activeColor is; only the images in _viewArray
// use that colour.
void CarBrakeButtonView::Refresh() {
    if (engine::Object* back = _activeBackground.Get()) back->SetActive(_actived);
    for (auto& image : _viewArray)
        if (engine::Image* i = image.Get()) i->SetColor(_actived ? _activeColor : _deactiveColor);
    if (engine::Image* back = _background.Get()) back->SetColor(_actived ? engine::Color(0, 1, 0, 1) : _deactiveColor);
}
