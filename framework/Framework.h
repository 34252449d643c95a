#pragma once

namespace framework {

// Registers every type the framework describes. Called once at start-up.
void RegisterFrameworkTypes();

}  // namespace framework
