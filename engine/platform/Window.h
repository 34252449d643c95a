#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Input;

struct WindowOptions {
    std::string title = "Tervansk";
    // Full screen at the desktop's resolution, or a resizable window of size.
    bool fullScreen = true;
    IVec2 size{1280, 720};
    bool vsync = true;
    // Samples a pixel for smooth edges; 0 for none.
    int multisamples = 0;
};

// The game's window with its OpenGL ES 3.0 context, on SDL's video. With SDL_VIDEODRIVER=offscreen it needs no
// display, which is how the play-test driver and the render tests draw.
class Window final {
public:
    // Opens the window and makes its context current. Throws PlatformError with one line for the player, such as
    // "no display: ...", when it cannot.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In screen units, which differ from pixels on a high-density display.
    IVec2 Size() const;
    // In pixels: what the renderer draws to.
    IVec2 DrawableSize() const;
    void SwapBuffers();

    // Applies the cursor that input asks for, then queues the system's events into input, converted to drawable
    // pixels with Y up. Call before Input::NextFrame. Returns how many events came.
    int PumpEvents(Input& input);
    // The window was closed; the caller asks Quit for the end of the run.
    bool CloseRequested() const;
    bool HasFocus() const;
    bool IsMinimized() const;
    // Frames a second of the display the window is on; 0 when it does not say.
    int RefreshRate() const;

    // SDL's name of the video driver in use: "x11", "wayland", "offscreen" ...
    std::string VideoDriver() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
