#pragma once

#include <string_view>

namespace engine {

// Whether SDL knows a key by this name ("W", "Escape", "Left Shift"), in any case.
bool IsKnownKeyName(std::string_view name);

}  // namespace engine
