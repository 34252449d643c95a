#pragma once
// The shop, opening on its tickets page, and the tickets window that nothing in the game opens.

#include <vector>

#include "engine/scene/Routine.h"
#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
}  // namespace engine
class CustomToggleUi;

class WindowShop : public Vexmor::WindowControllerWindow {
public:
    static constexpr float FadeSeconds = 0.3f;
    static void Describe(engine::Fields<WindowShop>& f);
    // Shows each page exactly while its tab is on.
    void OnToggle();

protected:
    void OnShow() override;
    void OnAwake() override;

private:
    engine::Routine FadeIn();
    void ShowPages();
    engine::Ref<engine::CanvasGroup> _root;
    engine::Ref<engine::Object> _tickets;
    // The pages and their tabs, one for one; the first pair is the tickets page.
    std::vector<engine::Ref<engine::Object>> _pages;
    std::vector<engine::Ref<CustomToggleUi>> _toggles;
};

class WindowTickets : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowTickets>& f) { f.Action("ClickClose", &WindowTickets::ClickClose); }

protected:
    void OnClickClose() override;
};
