/*
 * Compares the platform with the object's setting once, in Awake, and deactivates the object on a
 * mismatch; it never activates one.
 */
#include "game/firstperson/ui/PlatformView.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace FPC {

void PlatformView::Describe(engine::Fields<PlatformView>& f) { f.Add("_phone", &PlatformView::_phone); }

void PlatformView::Awake() {
    if (GetWorld().Platform().IsPhone() != _phone) GetObject().SetActive(false);
}

}  // namespace FPC
