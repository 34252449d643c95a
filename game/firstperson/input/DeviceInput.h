#pragma once
// The device input that the interface's handlers read too: the services' input when the world has them, else the
// world's own.

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "framework/common/Services.h"

namespace FPC {

inline engine::Input& DeviceInput(engine::World& world) {
    auto* s = world.GetSystem<Vexmor::Services>();
    return s && s->Input() ? *s->Input() : world.Input();
}

}  // namespace FPC
