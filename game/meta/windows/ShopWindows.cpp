/*
 * Opens the shop on one page and keeps its pages in step with the tabs. OnAwake connects the tabs
 * to OnToggle; OnShow starts the fade, turns on the tab whose page is the tickets object, and
 * calls ShowPages. ShowPages reads the tabs afresh and sets page i from tab i, so repeated toggle
 * events do no harm. The tickets window adds just a click sound to its closing.
 */
#include "game/meta/windows/ShopWindows.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioController.h"
#include "framework/common/Names.h"
#include "game/level/windows/CustomControls.h"
#include "game/meta/AnalyticsCollector.h"

namespace {}  // namespace

void WindowShop::Describe(engine::Fields<WindowShop>& f) {
    f.Add("_root", &WindowShop::_root);
    f.Add("_tickets", &WindowShop::_tickets);
    f.Add("_pages", &WindowShop::_pages);
    f.Add("_toggles", &WindowShop::_toggles);
    f.Action("OnToggle", &WindowShop::OnToggle);
    f.Action("ClickClose", &WindowShop::ClickClose);
}

void WindowShop::OnAwake() {
    for (auto& t : _toggles)
        if (t) t->OnValueChangeOnEvent.Add(*this, &WindowShop::OnToggle);
}

void WindowShop::OnShow() {
    if (auto* collector = Vexmor::GameManager::FindController<AnalyticsCollector>(GetWorld()))
        collector->ReportFtue("AnalyticsFtueFirstOpenShopEventSent", "FirstOpenShop");
    StartRoutine(FadeIn());
    // Set without notice, so that OnToggle neither plays its click nor runs while the tabs are
    // half set.
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i]) _toggles[i]->SetIsOnWithoutNotify(i < _pages.size() && _pages[i].Get() == _tickets.Get());
    ShowPages();
}

engine::Routine WindowShop::FadeIn() {
    if (_root) _root->SetAlpha(0);
    float elapsed = 0;
    while (elapsed < FadeSeconds) {
        co_await engine::WaitFrame();
        // After 0.15 s of the 0.3 s the alpha is 0.5; the cap keeps a long last frame from going
        // past 1.
        elapsed += GetWorld().Time().UnscaledDeltaTime();
        if (_root) _root->SetAlpha(std::min(elapsed / FadeSeconds, 1.0f));
    }
}

void WindowShop::OnToggle() {
    Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click);
    ShowPages();
}

void WindowShop::ShowPages() {
    for (size_t i = 0; i < _pages.size(); ++i)
        if (auto* page = _pages[i].Get()) page->SetActive(i < _toggles.size() && _toggles[i] && _toggles[i]->IsOn());
    // With no tabs the loop above has hidden every page, so the tickets page is switched on here.
    if (_toggles.empty())
        if (auto* tickets = _tickets.Get()) tickets->SetActive(true);
}

void WindowTickets::OnClickClose() { Vexmor::PlayOneShot(GetWorld(), Vexmor::SoundNames::UI_main_click); }
