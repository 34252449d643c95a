#pragma once

namespace framework {

// Registers every type the framework describes, and the engine's below it. Called once at start-up.
void RegisterFrameworkTypes();

}  // namespace framework
