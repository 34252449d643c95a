#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old.empty() ? ::unsetenv(_name) : ::setenv(_name, _old.c_str(), 1); }

private:
    const char* _name;
    std::string _old;
};

WindowOptions Windowed(int w, int h) {
    WindowOptions options;
    options.fullScreen = false;
    options.size = {w, h};
    return options;
}

TEST(Window, OpensWithoutADisplayOnTheOffscreenDriver) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Window window(Windowed(320, 200));
    EXPECT_EQ(window.VideoDriver(), "offscreen");
    EXPECT_EQ(window.Size(), IVec2(320, 200));
    EXPECT_EQ(window.DrawableSize(), IVec2(320, 200));
    window.SwapBuffers();
    EXPECT_FALSE(window.CloseRequested());
}

TEST(Window, AMissingDisplayIsOneClearLine) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    // A driver that finds no display, and no driver named: SDL would fall back to showing nothing.
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        ScopedEnv chosen("SDL_VIDEODRIVER", driver);
        try {
            Window window(Windowed(320, 200));
            ADD_FAILURE() << "a window opened without a display on " << window.VideoDriver();
        } catch (const PlatformError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind("no display: ", 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// The system's events reach the game by the same path as injected ones, with the game's names and axes.
TEST(Window, SystemEventsBecomeInput) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Window window(Windowed(320, 200));
    Input input;
    window.PumpEvents(input);  // drain what opening the window sent
    input.NextFrame(0.016f);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    SDL_PushEvent(&key);
    key.key.repeat = 1;  // held keys repeat: not a new press
    SDL_PushEvent(&key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 0;
    SDL_PushEvent(&button);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 0;
    motion.motion.xrel = 5;
    motion.motion.yrel = -20;
    SDL_PushEvent(&motion);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    window.PumpEvents(input);
    input.NextFrame(0.016f);
    EXPECT_TRUE(input.GetKeyDown("Left Shift"));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.MousePosition(), Vec2(10, 199));  // the top row is the highest
    EXPECT_EQ(input.MousePositionTopLeft(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), 2.0f);  // moving up is positive
    EXPECT_TRUE(window.CloseRequested());

    input.NextFrame(0.016f);
    EXPECT_TRUE(input.GetKey("Left Shift"));
    EXPECT_FALSE(input.GetKeyDown("Left Shift"));
}

}  // namespace
