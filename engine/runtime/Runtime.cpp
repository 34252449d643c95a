/*
 * Builds the window, world and subsystems, then drives them frame by frame until something asks to
 * quit. Run measures real time and calls Frame, which pumps events, steps the world and shows the
 * picture; Run then sleeps for what is left of the frame. Closing the window, a quit from the
 * world and other quit requests meet in _quit, and End runs its hooks.
 */
#include "engine/runtime/Runtime.h"

#include <chrono>
#include <thread>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsThreads.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/render/StartQuality.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/FramePace.h"
#include "engine/runtime/StaticGeometry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

WorldSettings SettingsFor(const RuntimeOptions& options) {
    WorldSettings s;
    s.contentRoot = options.contentRoot;
    s.dataDir = options.dataDir;
    s.platform = options.platform;
    s.seed = options.seed;
    return s;
}

WindowOptions WindowFor(const RuntimeOptions& options) {
    WindowOptions w;
    w.fullScreen = options.fullScreen;
    w.size = options.size;
    w.vsync = options.vsync;
    return w;
}

// The engine's subsystems; each states its order within a phase.
void AddSystems(engine::World& world, engine::Window& window, const RuntimeOptions& options) {
    SetPhysicsThreads(world.AddSystem<PhysicsSystem>().Simulation(), options.physicsThreads);
    // RenderSystem needs the window's GL context, so the window is made earlier. value_or
    // evaluates its argument either way, so StartQuality() runs even when a level is given.
    world.AddSystem<RenderSystem>(window, RenderSettings{.quality = options.startQuality.value_or(StartQuality())});
    world.AddSystem<UiSystem>(&world.Input()).SetDrawing(true);
    world.AddSystem<TweenSystem>(world);
    GatherStaticColliders(world.AddSystem<NavigationSystem>());
    world.AddSystem<AnimationSystem>(world);
    AudioSettings audio;
    audio.mode = options.sound ? AudioMode::Device : AudioMode::Silent;
    world.AddSystem<AudioSystem>(audio);
}

}  // namespace

Runtime::Runtime(const RuntimeOptions& options) : _options(options) {
    RegisterEngineTypes();
    _window = std::make_unique<engine::Window>(WindowFor(options));
    _world = std::make_unique<engine::World>(SettingsFor(options));
    _world->Input().SetScreenSize(_window->DrawableSize());
    _world->Input().SetMouseIsFinger(options.platform == PlatformKind::Phone);
    AddSystems(*_world, *_window, options);
    _world->SetDrawing(options.drawEveryFrame);
    // The hooks use _world, so they must run before it is destroyed.
    _quit.AddHook([this] { _world->Quit(); });
    _quit.AddHook([this] { _world->Preferences().Flush(); });
}

Runtime::~Runtime() {
    // Runs the hooks while the world still exists; does nothing if the run has already ended.
    End();
    // The world's components may still hold GL objects: they go while the context lives.
    _world.reset();
    _window.reset();
}

bool Runtime::Start() {
    if (_options.scene.empty()) {
        Log::Error("No first scene was given");
        return false;
    }
    return _world->LoadSceneNow(_options.scene);
}

bool Runtime::Frame(float realDelta, bool pumpWindow) {
    if (_ended) return false;
    if (pumpWindow) {
        // Read before pumping, so the world hears of focus only when it changes.
        bool hadFocus = _window->HasFocus();
        _eventsLastFrame = _window->PumpEvents(_world->Input());
        if (_window->CloseRequested()) _quit.Request();
        if (_window->HasFocus() != hadFocus) _world->SetFocused(_window->HasFocus());
    }
    // After the pump, so a resize counts in this same frame.
    _world->Input().SetScreenSize(_window->DrawableSize());
    if (_world->QuitRequested()) _quit.Request();
    // A quit ends the run before the world steps, so no further frame is simulated or drawn.
    if (_quit.IsRequested()) {
        End();
        return false;
    }
    _world->Frame(realDelta);
    if (_world->Drawing()) {
        // Captures read the screen before the swap, as the back buffer's contents are undefined
        // after it.
        _world->GetSystem<RenderSystem>()->FinishFrame();
        _window->SwapBuffers();
    }
    return true;
}

void Runtime::End() {
    if (_ended) return;
    // Set before the hooks run, so a hook that calls End again returns at once.
    _ended = true;
    _quit.RunHooks();
}

int Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    // Input wakes a still screen at once; it rests again after this long without any.
    constexpr auto QuietBeforeRest = std::chrono::milliseconds(500);
    Quit::InstallSignalHandlers();
    auto last = Clock::now();
    auto lastInput = last;
    bool wasMinimized = false;
    while (!_ended) {
        auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!Frame(delta)) break;
        if (_eventsLastFrame > 0) lastInput = now;
        // Acts only on a change, so a pause set elsewhere is not overwritten every frame.
        if (_window->IsMinimized() != wasMinimized) {
            wasMinimized = _window->IsMinimized();
            _world->SetPaused(wasMinimized);
        }
        // IsStill() stands first in its condition so that it runs every turn and keeps its
        // remembered revision and view current, even just after input.
        FramePace pace{.displayRate = _window->RefreshRate(),
                       .targetFrameRate = _world->Time().TargetFrameRate(),
                       .minimized = wasMinimized,
                       .still = IsStill() && Clock::now() - lastInput > QuietBeforeRest};
        // Counted from the frame's start, so work is part of it. At 60 Hz the cap is 63.75 frames
        // a second, about 15.7 ms; after 6 ms of work the loop sleeps about 9.7 ms.
        auto frameEnd =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(MinimumFrameSeconds(pace)));
        if (frameEnd > Clock::now()) std::this_thread::sleep_until(frameEnd);
    }
    return 0;
}

// Compares with what the previous call stored and then replaces it, so it is not a plain query: an
// extra call in the same turn would hide a change from the next.
bool Runtime::IsStill() {
    const TweenSystem* tweens = _world->GetSystem<TweenSystem>();
    // Leaves the stored values alone, so changes made during a tween still count at the first
    // check after it.
    if (tweens && tweens->ActiveCount() > 0) return false;
    UiSystem* ui = _world->GetSystem<UiSystem>();
    const std::uint64_t uiRevision = ui ? ui->DrawList().revision : 0;
    const bool uiChanged = uiRevision != _uiRevision;
    _uiRevision = uiRevision;
    // An unchanged interface over the whole screen hides the world, so its time and camera do not
    // matter.
    if (ui && ui->CoversScreen() && !uiChanged) return true;
    // With game time standing, the view can still move on real time (an edit camera gliding to rest) and the
    // interface can change: only a picture that neither changes is still.
    const Camera* camera = Camera::Main(*_world);
    // Without a main camera the identity stands in, so losing or gaining one usually counts as
    // movement.
    const Mat4 view = camera ? camera->GetObject().LocalToWorld() : Mat4(1.0f);
    const bool viewMoved = view != _lastView;
    _lastView = view;
    return _world->Time().TimeScale() == 0 && !uiChanged && !viewMoved;
}

}  // namespace engine
