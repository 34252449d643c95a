#pragma once
// The rating window: five stars with a figure that reacts to the rating, a rate button that opens the store page
// for four or five stars, and a later button that comes after a wait the first time.

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
class WindowGunOffer;

class WindowRateUs : public Vexmor::WindowControllerWindow {
public:
    static constexpr float LaterDelay = 2;
    // The store's page of the game; a setting, empty by default.
    static void Describe(engine::Fields<WindowRateUs>& f);

    void SelectRateButtonClick(int rate);
    void RateUsButtonClick();
    void ShowLaterButton();
    int Stars() const { return _stars; }

protected:
    void OnShow() override;
    void OnClickClose() override;
    virtual void PlayShowAnimation();

private:
    engine::Routine LaterAfterDelay();
    engine::Routine Select(int rate);
    void ShowStars(int rate);
    engine::Object* Figure(int index) const;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
    // The star buttons' labels, which show the full or the empty star.
    std::vector<engine::Ref<engine::Text>> _rateButtons;
    std::vector<engine::Ref<engine::Object>> _bottlemans;
    engine::Ref<engine::CanvasGroup> _rateUsButton;
    engine::Ref<engine::CanvasGroup> _laterButton;
    std::string _starFull = "<icon=star>";
    std::string _starEmpty = "<icon=star-outline>";
    int _stars = 0;
};

// The level's launch points of the rating window and the gun offer, which open nothing.
struct WindowLoader {
    static void TryShowRateUs() {}
    static WindowGunOffer* TryShowWindowGunOffer() { return nullptr; }
};
