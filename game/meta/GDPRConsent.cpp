#include "game/meta/GDPRConsent.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/level/flow/StartRouting.h"

void GDPRConsent::Start() {
    if (!GetWorld().Preferences().HasKey("GDPR")) GetWorld().Preferences().SetInt("GDPR", 1);
    if (auto* router = GetObject().GetComponent<InitializeLevelMaster>()) router->OnGDPRCompleted();
}
