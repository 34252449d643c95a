#pragma once
// The device input and platform as the touch areas read them: the framework's device services when the world
// has them, else the world's own.

namespace engine {
class Input;
class World;
}  // namespace engine

engine::Input& ToolsInput(engine::World& world);
bool ToolsIsPhone(engine::World& world);
