#pragma once

#include <optional>
#include <string_view>

namespace engine {

// What the game runs as: the one setting behind every phone, desktop-player and editor question.
enum class PlatformKind { Desktop, Phone, Editor };

// "desktop", "phone" or "editor"; none for anything else.
std::optional<PlatformKind> ParsePlatformKind(std::string_view name);
const char* ToString(PlatformKind kind);

}  // namespace engine
