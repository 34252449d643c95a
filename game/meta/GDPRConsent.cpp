#include "game/meta/GDPRConsent.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "framework/windows/WindowController.h"
#include "game/meta/windows/ConsentWindows.h"

void GDPRConsent::Describe(engine::Fields<GDPRConsent>& f) {
    f.Add("OnEnd", &GDPRConsent::OnEnd);
    f.Action("TermsOfServiceDialogClosed", &GDPRConsent::TermsOfServiceDialogClosed);
}

void GDPRConsent::Start() {
    if (GetWorld().Preferences().HasKey(PreferenceKey)) return Finish();
    StartRoutine(Ask());
}

engine::Routine GDPRConsent::Ask() {
    // The dialog is a window of the manager, which the scene's starter makes in this same frame.
    Vexmor::WindowController* windows = nullptr;
    while (!(windows = Vexmor::GameManager::FindController<Vexmor::WindowController>(GetWorld())))
        co_await engine::WaitFrame();
    try {
        engine::Handle self = GetHandle();
        windows->Show<WindowConsent>().Init([self] {
            if (auto* c = dynamic_cast<GDPRConsent*>(engine::Tracked::Resolve(self))) c->TermsOfServiceDialogClosed();
        });
    } catch (const std::exception& e) {
        // Without the dialog the game would never start; consent is asked again on the next launch.
        engine::Log::Error("Consent: the dialog cannot be shown: {}", e.what());
        Finish();
    }
}

void GDPRConsent::TermsOfServiceDialogClosed() {
    auto& preferences = GetWorld().Preferences();
    preferences.SetInt(PreferenceKey, 0);
    preferences.Flush();
    Finish();
    engine::Log::Info("Accepted Terms of Service");
}

void GDPRConsent::Finish() {
    OnEnd.Invoke();
    // The start scene keeps its router on the same object, so only the step itself goes.
    GetWorld().Destroy(*this);
}
