#pragma once
// The wanted HUD: the row of stars lit up to the current wanted level, the framed arrest bar with its percentage,
// and the busted panel from the arrest until the station view.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine
class PoliceController;

class LevelUiPolice : public engine::Component {
public:
    static void Describe(engine::Fields<LevelUiPolice>& f);

    // The bar's full width and its height, in canvas units.
    static constexpr float BarWidth = 780;
    static constexpr float BarHeight = 46;
    // The percentage shown for a fill: the whole part of fill times 100, then "%".
    static std::string PercentText(float fill);

    void Start() override;
    void Update() override;
    void Refresh();
    void OnBusted();
    void OnMovedToPoliceStationEvent();
    void OnShowPoliceStationEvent() { OnMovedToPoliceStationEvent(); }

private:
    engine::Color _unActive{1, 1, 1, 0.25f};
    engine::Ref<engine::Object> _root;
    // The star marks, lowest first: any graphic, an icon of the icon font here.
    std::vector<engine::Ref<engine::Graphic>> _stars;
    engine::Ref<engine::Object> _arrestBarContainer;
    engine::Ref<engine::RectTransform> _arrestBar;
    engine::Ref<engine::Text> _arrestBarTitle;
    engine::Ref<engine::Object> _arrestUi;
    engine::Ref<engine::Object> _bustedUi;
    engine::Ref<PoliceController> _controller;
    bool _busted = false;
};
