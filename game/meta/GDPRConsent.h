#pragma once
// The consent step's end as the start scene sees it. The dialog itself comes with the meta subsystem; until then
// the step ends at the first frame, recording the "GDPR" preference as a closed dialog would.

#include "engine/scene/Component.h"

class GDPRConsent : public engine::Component {
public:
    void Start() override;
};
