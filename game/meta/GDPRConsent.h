#pragma once
// The consent step of the start scene: asked once per device through our own dialog; its end is raised as
// OnEnd, which the start scene wires to the level router.

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/scene/Routine.h"

namespace Vexmor {
class WindowController;
}

class GDPRConsent : public engine::Component {
public:
    static constexpr const char* PreferenceKey = "GDPR";
    static void Describe(engine::Fields<GDPRConsent>& f);

    void Start() override;
    void TermsOfServiceDialogClosed();

    engine::EventList<> OnEnd;

private:
    engine::Routine Ask();
    void Finish();
};
