/*
 * Opens an SDL window with an OpenGL ES context and turns SDL's events into the game's own input
 * events. The constructor brings up video, window and context in that order, and State owns all
 * three and takes them down in reverse. After that the loop calls PumpEvents, which applies the
 * cursor wishes, measures the window once and passes each waiting event through Translate. Window
 * events mostly end as flags in State, which the small getters read; keys, text, mouse and fingers
 * are pushed into Input.
 */
#include "engine/platform/Window.h"

#include <string>

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/PlatformError.h"

namespace engine {
namespace {

constexpr int GlesMajor = 3, GlesMinor = 0;
constexpr int DepthBits = 24, StencilBits = 8;

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // No game number for this button; Translate drops events that carry a negative one.
            return -1;
    }
}

bool IsHeadless(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL_VIDEODRIVER names one driver or a comma-separated list.
bool AskedFor(const std::string& driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) return false;
    // Commas around both sides make only whole names match: "x11,offscreen" becomes
    // ",x11,offscreen,", which contains ",offscreen," but not ",off,".
    std::string list = std::string(",") + asked + ",";
    return list.find("," + driver + ",") != std::string::npos;
}

// SDL unloads EGL with its last window, and the drivers EGL loaded then leave behind memory that nothing frees;
// kept loaded, EGL is opened once a process and cleaned up at exit.
void PinEgl() {
    // The static's initializer runs once, however many windows are opened. The handles are dropped
    // on purpose, since RTLD_NODELETE keeps the libraries loaded, and a library that cannot be
    // opened is simply passed over.
    static const bool pinned = [] {
        dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#ifdef TERVANSK_SOFTWARE_DRIVER
        dlopen(TERVANSK_SOFTWARE_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
        return true;
    }();
    (void)pinned;
}

}  // namespace

// Holds what SDL gave the window and the last known window and cursor state. It is a complete
// member before the constructor's body starts, so when that body throws halfway, this destructor
// still releases whatever had been created.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set only after SDL_InitSubSystem succeeds, so that the destructor's SDL_QuitSubSystem
    // matches a real start.
    bool videoStarted = false;
    bool closeRequested = false;
    bool focus = true;
    bool minimized = false;
    // The cursor state last asked of SDL, not the one Input wants now; ApplyCursor compares the
    // two and calls SDL only on a change.
    bool cursorLocked = false;
    bool cursorVisible = true;

    ~State() {
        // The context goes before the window it was made for, and the video subsystem last, as
        // both depend on it.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Drawable pixels per screen unit, on each axis.
    Vec2 PixelScale() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // A window without area would divide by zero; a scale of 1 keeps the conversions finite.
        if (w <= 0 || h <= 0) return Vec2{1};
        // A window 1280 units wide with a drawable 2560 pixels wide gives 2.
        return {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
    }

    // From SDL's screen units, Y down, to drawable pixels, Y up.
    Vec2 ToPixels(float x, float y, Vec2 scale, IVec2 drawable) const {
        // The -1 maps the top row to the highest pixel index: with 720 rows at scale 1, y 0
        // becomes 719 and y 719 becomes 0.
        return {x * scale.x, static_cast<float>(drawable.y - 1) - y * scale.y};
    }

    void ApplyCursor(const Input& input) {
        // A mouse that acts as a finger taps where it points, so it is never locked to the middle nor hidden.
        const bool finger = input.MouseIsFinger();
        if ((input.CursorLocked() && !finger) != cursorLocked) {
            // Stored before the call and kept even if SDL refuses, so a refusal is logged once and
            // not tried again until the wish changes.
            cursorLocked = input.CursorLocked() && !finger;
            if (SDL_SetRelativeMouseMode(cursorLocked ? SDL_TRUE : SDL_FALSE) != 0) {
                Log::Debug("The cursor cannot be locked here: {}", SDL_GetError());
            }
        }
        if ((input.CursorVisible() || finger) != cursorVisible) {
            cursorVisible = input.CursorVisible() || finger;
            SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& e, Input& input) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focus = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focus = false;
                // Goes through the same queue as keys and buttons, so Input learns of the loss in
                // its right place among them.
                input.Push({InputEvent::Type::FocusLost});
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized = false;
                break;
            default:
                break;
        }
    }

    // Turns one SDL event into at most one input event. Scale and drawable come from the caller,
    // so that a whole batch is converted by the same measure.
    void Translate(const SDL_Event& e, Input& input, Vec2 scale, IVec2 drawable) {
        // Touch screens also send mouse events; on a phone the real fingers already speak for themselves.
        auto fromTouch = [&](Uint32 which) { return which == SDL_TOUCH_MOUSEID && input.MouseIsFinger(); };
        switch (e.type) {
            case SDL_QUIT:
                closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window, input);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat the press; only the first one is passed
                // on.
                if (e.key.repeat) break;
                // The name comes from the key code, which follows the keyboard layout, not from
                // the key's physical place.
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (!IsKnownKeyName(name)) break;
                input.Push(InputEvent::Key(name, e.type == SDL_KEYDOWN));
                break;
            }
            case SDL_TEXTINPUT:
                input.Push(InputEvent::Text(e.text.text));
                break;
            case SDL_MOUSEMOTION:
                if (fromTouch(e.motion.which)) break;
                // The position is flipped within the drawable, but the movement is a difference,
                // so it takes only the scale and a change of sign: at scale 2, a motion of (3, 5)
                // becomes (6, -10).
                input.Push(InputEvent::MouseMoved(
                    ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), scale, drawable),
                    {static_cast<float>(e.motion.xrel) * scale.x, -static_cast<float>(e.motion.yrel) * scale.y}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = GameButton(e.button.button);
                if (button < 0 || fromTouch(e.button.which)) break;
                input.Push(InputEvent::MouseButton(
                    button, e.type == SDL_MOUSEBUTTONDOWN,
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), scale, drawable)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (fromTouch(e.wheel.which)) break;
                // SDL reports flipped when the system has reversed the scroll direction; the
                // factor turns the values back, so the game sees one convention.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Push(InputEvent::Wheel(Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            // The middle of a 1280x720 drawable, (0.5, 0.5), becomes (640, 359). The finger's id
            // goes along, so touches at the same time can be told apart.
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window.
                Vec2 position{e.tfinger.x * static_cast<float>(drawable.x),
                              static_cast<float>(drawable.y - 1) - e.tfinger.y * static_cast<float>(drawable.y)};
                auto type = e.type == SDL_FINGERDOWN     ? InputEvent::Type::FingerDown
                            : e.type == SDL_FINGERMOTION ? InputEvent::Type::FingerMove
                                                         : InputEvent::Type::FingerUp;
                input.Push(InputEvent::Finger(type, e.tfinger.fingerId, position));
                break;
            }
            default:
                break;
        }
    }
};

Window::Window(const WindowOptions& options) : _state(std::make_unique<State>()) {
    // Quit handles SIGINT and SIGTERM itself, so that they reach the quit hooks however the loop runs.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Must come before SDL starts video, so that EGL is already pinned when SDL loads and later
    // releases it.
    PinEgl();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw PlatformError(fmt::format("no display: {}", SDL_GetError()));
    _state->videoStarted = true;
    // Without a display SDL falls back to a driver that shows nothing; only the one who asked for it wants that.
    std::string driver = VideoDriver();
    if (IsHeadless(driver) && !AskedFor(driver)) {
        throw PlatformError(fmt::format("no display: no video driver but '{}' is available", driver));
    }

    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GlesMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GlesMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, DepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, StencilBits);
    // Zero and negative counts both turn multisampling off; 4 asks for one sample buffer with 4
    // samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.multisamples > 0 ? options.multisamples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    // Only a resizable window needs a valid size, since desktop full screen takes the display's
    // resolution.
    if (!options.fullScreen && (options.size.x <= 0 || options.size.y <= 0)) {
        throw PlatformError(fmt::format("bad window size {}x{}", options.size.x, options.size.y));
    }
    _state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.size.x, options.size.y, flags);
    if (!_state->window) throw PlatformError(fmt::format("cannot open a window: {}", SDL_GetError()));
    _state->context = SDL_GL_CreateContext(_state->window);
    if (!_state->context) {
        throw PlatformError(fmt::format("no OpenGL ES {}.{} context: {}", GlesMajor, GlesMinor, SDL_GetError()));
    }
    SDL_GL_MakeCurrent(_state->window, _state->context);
    // A refused swap interval is not fatal: the window still draws, so it is only noted in the
    // debug log.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0) Log::Debug("No swap interval: {}", SDL_GetError());
    Log::Debug("Window on the {} video driver, {}x{} pixels", VideoDriver(), DrawableSize().x, DrawableSize().y);
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Window::~Window() = default;

IVec2 Window::Size() const {
    IVec2 size{0};
    SDL_GetWindowSize(_state->window, &size.x, &size.y);
    return size;
}

IVec2 Window::DrawableSize() const {
    IVec2 size{0};
    SDL_GL_GetDrawableSize(_state->window, &size.x, &size.y);
    return size;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_state->window); }

int Window::PumpEvents(Input& input) {
    _state->ApplyCursor(input);
    // Measured once for the batch; a resize among the events below counts from the next call.
    const Vec2 scale = _state->PixelScale();
    const IVec2 drawable = DrawableSize();
    input.SetScreenSize(drawable);
    SDL_Event event;
    int count = 0;
    // Counts each event taken from SDL, including those Translate ignores.
    for (; SDL_PollEvent(&event); ++count) _state->Translate(event, input, scale, drawable);
    return count;
}

// Nothing in State clears this flag, so it stays true once a close was requested.
bool Window::CloseRequested() const { return _state->closeRequested; }
bool Window::HasFocus() const { return _state->focus; }
bool Window::IsMinimized() const { return _state->minimized; }

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_state->window);
    // A negative index means SDL found no display, and the test then skips the mode query, so mode
    // is read only after it was filled.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, and a std::string must not be built from
    // null.
    return name ? name : "";
}

}  // namespace engine
