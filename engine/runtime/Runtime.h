#pragma once
// The running game: window, world and the frame loop that joins them. The game's program and the play-test
// driver both run the game through this class, so what is tested is what ships.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/platform/PlatformKind.h"
#include "engine/platform/Quit.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window;
class World;

struct RuntimeOptions {
    std::string contentRoot;  // empty: TERVANSK_CONTENT or ./content
    std::string dataDir;      // empty: a new temporary folder
    PlatformKind platform = PlatformKind::Desktop;
    std::string scene;  // the first scene
    uint64_t seed = 1;
    // Threads a physics step may use; 0: the cores less one, at most four.
    int physicsThreads = 0;
    bool fullScreen = true;
    IVec2 size{1280, 720};
    bool vsync = true;
    // Off for the play-test driver, which draws only when asked to and plays without a sound device.
    bool drawEveryFrame = true;
    bool sound = true;
    // The rendering quality level to start at; by default chosen from the GL driver. Pictures for the catalogue
    // and the documents ask for the full look on any driver.
    std::optional<Quality> startQuality;
};

class Runtime final {
public:
    // Registers the engine's types and opens the window. Throws PlatformError when there is no display.
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads the first scene; false, with the error logged, when it is missing or broken.
    bool Start();

    // One frame of realDelta seconds: the window's events (unless the caller feeds input itself), the world's
    // frame, and the picture shown. False once the run has ended.
    bool Frame(float realDelta, bool pumpWindow = true);

    // The real-time loop until the window closes or a signal arrives: frames no faster than the display shows them
    // or the game's target frame rate asks, and fewer while the screen is still or the window minimized.
    int Run();

    // Ends the run as closing the window does: the quit hooks run once.
    void End();
    bool Ended() const { return _ended; }

    engine::World& World() { return *_world; }
    engine::Window& Window() { return *_window; }
    engine::Quit& Quit() { return _quit; }

private:
    // Nothing tweens, and either game time stands or the interface hides all else and did not change: only input
    // can change what is shown.
    bool IsStill();

    RuntimeOptions _options;
    engine::Quit _quit;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::World> _world;
    bool _ended = false;
    int _eventsLastFrame = 0;
    std::uint64_t _uiRevision = 0;
    Mat4 _lastView{1.0f};  // the main camera's pose at the last still check
};

}  // namespace engine
