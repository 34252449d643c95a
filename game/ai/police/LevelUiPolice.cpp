/*
 * Feeds the wanted HUD from the level's PoliceController. Start finds the controller, subscribes
 * to its events and draws once; after that Update redraws for as long as the root is shown, so the
 * arrest bar moves without an event of its own. A hidden root comes back through the star-change
 * event or a bust. From the bust until the station view the _busted flag stops Refresh, which
 * would otherwise hide the root because the wanted level is already gone.
 */
#include "game/ai/police/LevelUiPolice.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/managers/GameManager.h"
#include "game/ai/police/PoliceController.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace {
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* p = o.Get()) p->SetActive(on);
}
}  // namespace

void LevelUiPolice::Describe(engine::Fields<LevelUiPolice>& f) {
    using C = LevelUiPolice;
    f.Add("_unActive", &C::_unActive)
        .Add("_root", &C::_root)
        .Add("_stars", &C::_stars)
        .Add("_arrestBarContainer", &C::_arrestBarContainer)
        .Add("_arrestBar", &C::_arrestBar)
        .Add("_arrestBarTitle", &C::_arrestBarTitle)
        .Add("_arrestUi", &C::_arrestUi)
        .Add("_bustedUi", &C::_bustedUi);
}

// Cuts off rather than rounds: a fill of 0.999 gives 99.9 and shows "99%", so "100%" appears only
// with a full bar.
std::string LevelUiPolice::PercentText(float fill) {
    return std::to_string(static_cast<int>(std::floor(fill * 100))) + "%";
}

void LevelUiPolice::Start() {
    Show(_arrestUi, true);
    Show(_bustedUi, false);
    auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld());
    PoliceController* police = master ? master->GetController<PoliceController>() : nullptr;
    _controller = engine::Ref<PoliceController>(police);
    if (!police) {
        // A map without police shows no wanted HUD.
        Show(_root, false);
        return;
    }
    police->OnStarChangeEvent.Add(*this, &LevelUiPolice::Refresh);
    police->OnBustedEvent.Add(*this, &LevelUiPolice::OnBusted);
    police->OnMovedToPoliceStationEvent.Add(*this, &LevelUiPolice::OnMovedToPoliceStationEvent);
    police->OnShowPoliceStationEvent.Add(*this, &LevelUiPolice::OnShowPoliceStationEvent);
    Refresh();
}

void LevelUiPolice::Update() {
    engine::Object* root = _root.Get();
    if (root && root->ActiveSelf()) Refresh();
}

void LevelUiPolice::Refresh() {
    if (_busted) return;
    PoliceController* police = _controller.Get();
    const PoliceController::StarInfo* star = police ? police->Star() : nullptr;
    if (!star) {
        Show(_root, false);
        return;
    }
    const float fill = police->ArrestFill;
    if (engine::Text* title = _arrestBarTitle.Get()) title->SetText(PercentText(fill));
    if (engine::RectTransform* bar = _arrestBar.Get()) bar->SetSizeDelta({fill * BarWidth, BarHeight});
    Show(_arrestBarContainer, fill > 0);
    Show(_root, true);
    // Number counts from 0: with Number 2 the marks 0, 1 and 2 turn white and the others get
    // _unActive, so level 0 already lights one star.
    for (size_t i = 0; i < _stars.size(); ++i)
        if (engine::Graphic* image = _stars[i].Get())
            image->SetColor(static_cast<int>(i) <= star->Number ? engine::Color(1, 1, 1, 1) : _unActive);
}

// The controller drops the stars before it reports the bust, so Refresh has just hidden the root;
// it has to be shown again here.
void LevelUiPolice::OnBusted() {
    Show(_arrestUi, false);
    Show(_bustedUi, true);
    _busted = true;
    Show(_root, true);
}

void LevelUiPolice::OnMovedToPoliceStationEvent() {
    Show(_arrestUi, true);
    Show(_bustedUi, false);
    _busted = false;
}
