/*
 * Translates between platform kinds and their names through one table, so that parsing and
 * printing agree.
 */
#include "engine/platform/PlatformKind.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<PlatformKind, std::string_view>, 3> Names{{
    {PlatformKind::Desktop, "desktop"},
    {PlatformKind::Phone, "phone"},
    {PlatformKind::Editor, "editor"},
}};
}  // namespace

std::optional<PlatformKind> ParsePlatformKind(std::string_view name) {
    for (const auto& [kind, text] : Names) {
        // The match is exact and case-sensitive: "Phone" gives none.
        if (text == name) return kind;
    }
    return std::nullopt;
}

const char* ToString(PlatformKind kind) {
    for (const auto& [k, text] : Names) {
        // data() is NUL-terminated here only because the views in Names cover whole string
        // literals.
        if (k == kind) return text.data();
    }
    return "?";
}

}  // namespace engine
