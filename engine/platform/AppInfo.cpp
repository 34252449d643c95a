/*
 * Returns the version macro, "dev" when the build defines none, and wraps SDL's clipboard, which
 * is used only once SDL's video subsystem is up.
 */
#include "engine/platform/AppInfo.h"

#include <SDL.h>

#ifndef TERVANSK_VERSION
#define TERVANSK_VERSION "dev"
#endif

namespace engine {

const char* AppVersion() { return TERVANSK_VERSION; }

std::string ClipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over an allocated string that the caller must free, hence the copy into out first.
    SDL_free(text);
    return out;
}

bool SetClipboardText(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine
