/*
 * Looks the services up on every call; input also falls back to the world's own when the services
 * exist but hold none.
 */
#include "game/tools/ToolsInput.h"

#include "engine/scene/World.h"
#include "framework/common/Services.h"

engine::Input& ToolsInput(engine::World& world) {
    auto* s = world.GetSystem<Vexmor::Services>();
    return s && s->Input() ? *s->Input() : world.Input();
}

bool ToolsIsPhone(engine::World& world) {
    auto* s = world.GetSystem<Vexmor::Services>();
    return s ? s->IsPhone() : world.Platform().IsPhone();
}
