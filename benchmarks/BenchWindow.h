#pragma once
// The hidden window with a GL ES 3.0 context that the drawing benchmarks draw into.
#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/math/Math.h"

namespace bench {

// Made once, at the size of the first call; null when none can be had.
inline SDL_Window* Window(engine::IVec2 size) {
    static SDL_Window* window = [size] {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* w = SDL_CreateWindow("bench", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (w && !SDL_GL_CreateContext(w)) w = nullptr;
        return w;
    }();
    return window;
}

}  // namespace bench
