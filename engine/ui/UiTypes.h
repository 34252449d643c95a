#pragma once

namespace engine {

// Registers the interface's components, records and enums, so that scenes and templates can declare them.
void RegisterUiTypes();

}  // namespace engine
