#pragma once
// The whole game on a simulated clock, driven by requests: what the play-test program reads from its input and
// what the play tests call. Input goes in where the platform's events do; nothing here reaches into the game.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Math.h"
#include "engine/platform/PlatformKind.h"

namespace engine {
class Runtime;
class World;
class Object;
}  // namespace engine

namespace playtest {

struct DriverOptions {
    std::string contentRoot;  // empty: TERVANSK_CONTENT or ./content
    std::string dataDir;      // empty: a new temporary folder
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    std::string scene;  // empty: the game's start scene
    uint64_t seed = 1;
    int fps = 60;
    engine::IVec2 size{1280, 720};
    // Start at the high rendering quality level whatever the GL driver, as a graphics card would.
    bool fullLook = false;
};

class PlayDriver final {
public:
    // Starts the game; throws engine::PlatformError without a display and std::runtime_error when the first
    // scene cannot load.
    explicit PlayDriver(const DriverOptions& options);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // One request in, one answer out: always with "ok" and "errors"; "why" when it could not be done.
    engine::Json Handle(const engine::Json& request);
    // The same for one line of text; a line that is not a JSON object gets ok false.
    std::string HandleLine(const std::string& line);

    // Quits the game as closing its window would.
    void End();
    // Errors logged since the driver started.
    int ErrorCount() const;

    engine::World& World();
    engine::Runtime& Runtime() { return *_runtime; }

    // A scene object's id for requests, and back; null for an id whose object is gone.
    static uint64_t IdOf(const engine::Object& object);
    engine::Object* ObjectOf(uint64_t id) const;

private:
    struct Requests;
    void Frame();
    engine::Vec2 ToInput(engine::Vec2 topLeft) const;
    engine::Vec2 Screen(engine::Vec3 world) const;

    DriverOptions _options;
    std::unique_ptr<engine::Runtime> _runtime;
    std::vector<std::string> _errors;
    int _listener = -1;
    int _errorCount = 0;
    std::vector<double> _frameMs;
    engine::Vec2 _mouse{0};
    uint64_t _monkeySeed;
};

}  // namespace playtest
