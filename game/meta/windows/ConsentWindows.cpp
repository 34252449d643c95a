/*
 * Opens the two legal pages and reports acceptance. Of the three click handlers only OnClickAccept
 * closes the window, and it then calls the callback given to Init.
 */
#include "game/meta/windows/ConsentWindows.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "game/level/windows/PauseWindows.h"
#include "game/meta/ServiceSettings.h"
#include "game/meta/windows/MetaShowAnimation.h"

void WindowConsent::Describe(engine::Fields<WindowConsent>& f) {
    f.Add("_window", &WindowConsent::_window);
    f.Add("_panel", &WindowConsent::_panel);
    f.Action("OnClickTerms", &WindowConsent::OnClickTerms);
    f.Action("OnClickPrivacy", &WindowConsent::OnClickPrivacy);
    f.Action("OnClickAccept", &WindowConsent::OnClickAccept);
}

void WindowConsent::OnShow() { StartRoutine(MetaShowAnimation::Play(_window.Get(), _panel.Get())); }

// The addresses are the settings window's, one setting for each page.
void WindowConsent::OnClickTerms() { GetWorld().Platform().OpenLink(ServiceSettings::Load(GetWorld()).TermsOfUseLink); }
void WindowConsent::OnClickPrivacy() {
    GetWorld().Platform().OpenLink(ServiceSettings::Load(GetWorld()).PrivacyPolicyLink);
}

void WindowConsent::OnClickAccept() {
    // The callback is taken out before the close and called after it, so it runs at most once for
    // each Init, and a repeated click just asks for the close again.
    auto onClosed = std::exchange(_onClosed, nullptr);
    ClickClose();
    if (onClosed) onClosed();
}
