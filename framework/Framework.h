#pragma once

namespace Vexmor {

// Registers every type the framework describes. Called once at start-up.
void RegisterFrameworkTypes();

}  // namespace Vexmor
