#pragma once
// Screenshots on a desktop: T writes one without the interface, Y one with it, into the data folder's
// "Screenshots" as a random number followed by ".jpg". The map's HUD takes them through these, and the scenes
// without it (the start screen, the lobby) carry `ScreenshotKeys`.

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace tools {

// A name in folder that no earlier screenshot holds, from a random start; empty when every number is taken.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, int start);

// A clean screenshot hides the given objects for the capture and shows them again two real seconds later, so that
// a frozen level gets them back too.
engine::Routine CaptureScreenshot(engine::World& world, std::vector<engine::Ref<engine::Object>> hidden, bool clean,
                                  engine::Random& random);

// Whether this frame released the key of a screenshot: T for a clean one, Y for one with the interface.
bool ScreenshotKeyReleased(engine::World& world, bool& clean);

}  // namespace tools

class ScreenshotKeys : public engine::Component {
public:
    static void Describe(engine::Fields<ScreenshotKeys>& f);
    void Update() override;

private:
    // What a clean screenshot hides; when unset, what the carrier holds (the carrier itself must stay active to
    // show it again).
    engine::Ref<engine::Object> _root;
    engine::Random _random{static_cast<uint64_t>(std::random_device{}())};
};
