#pragma once
// The consent dialog of the start scene, our own: the terms-of-use and privacy-policy links and "Accept".

#include <functional>

#include "framework/windows/WindowController.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class WindowConsent : public Vexmor::WindowControllerWindow {
public:
    static void Describe(engine::Fields<WindowConsent>& f);
    void Init(std::function<void()> onClosed) { _onClosed = std::move(onClosed); }
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickAccept();

protected:
    void OnShow() override;

private:
    std::function<void()> _onClosed;
    engine::Ref<engine::CanvasGroup> _window;
    engine::Ref<engine::RectTransform> _panel;
};
