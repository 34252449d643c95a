#pragma once

namespace FPC {
// The first-person components, for scenes and templates to name.
void RegisterFirstPersonTypes();
}  // namespace FPC
