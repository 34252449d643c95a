#pragma once
// Shows its object on one kind of platform only: the touch controls on a phone, the key hints everywhere else.

#include "engine/scene/Component.h"

namespace FPC {

class PlatformView final : public engine::Component {
public:
    static void Describe(engine::Fields<PlatformView>& f);
    // True: shown only on a phone; false: shown only where the keys and the mouse play.
    bool _phone = true;

    void Awake() override;
};

}  // namespace FPC
