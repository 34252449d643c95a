#include "engine/platform/KeyNames.h"

#include <string>

#include <SDL.h>

namespace engine {

bool IsKnownKeyName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const std::string text(name);
    // Keys that type a character are named by it; the others by their position on the keyboard.
    return SDL_GetScancodeFromName(text.c_str()) != SDL_SCANCODE_UNKNOWN ||
           SDL_GetKeyFromName(text.c_str()) != SDLK_UNKNOWN;
}

}  // namespace engine
