/*
 * Finds an unused numbered file name and captures the screen in a routine that spans several
 * frames. ScreenshotKeys polls the keys each Update, gathers the objects to hide and starts that
 * routine, which puts them back after the capture.
 */
#include "game/tools/Screenshots.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/tools/ToolsHelpers.h"

namespace {
constexpr int ScreenshotNumbers = 99999;
constexpr int JpegQuality = 90;
}  // namespace

namespace tools {

// Counts up from start and wraps round, so after 99998 comes 0 and each number is tried once. The
// error code keeps a failed file check from throwing.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, int start) {
    std::error_code ec;
    for (int i = 0; i < ScreenshotNumbers; ++i) {
        auto path = folder / (std::to_string((start + i) % ScreenshotNumbers) + ".jpg");
        if (!std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

// The list is taken by value because the routine still needs it after its waits, when the caller's
// copy is gone.
engine::Routine CaptureScreenshot(engine::World& world, std::vector<engine::Ref<engine::Object>> hidden, bool clean,
                                  engine::Random& random) {
    std::filesystem::path folder = world.DataFolder().Root() / "Screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path path = ScreenshotPath(folder, random.Range(0, ScreenshotNumbers));
    if (path.empty()) {
        engine::Log::Error("No free screenshot name left in {}", folder.string());
        co_return;
    }
    if (clean) {
        for (const auto& o : hidden) Show(o, false);
        // Gives the interface a frame to disappear before the capture is requested.
        co_await engine::WaitFrame();
    }
    if (auto* render = world.GetSystem<engine::RenderSystem>()) render->RequestCapture(path.string(), JpegQuality);
    if (clean) {
        co_await engine::WaitRealSeconds(2);
        for (const auto& o : hidden) Show(o, true);
    }
}

// When both keys are released in the same frame, T wins and the screenshot is clean.
bool ScreenshotKeyReleased(engine::World& world, bool& clean) {
    if (world.Platform().IsPhone()) return false;
    auto& input = world.Input();
    clean = input.GetKeyUp("T");
    return clean || input.GetKeyUp("Y");
}

}  // namespace tools

void ScreenshotKeys::Describe(engine::Fields<ScreenshotKeys>& f) { f.Add("_root", &ScreenshotKeys::_root); }

void ScreenshotKeys::Update() {
    bool clean = false;
    if (!tools::ScreenshotKeyReleased(GetWorld(), clean)) return;
    std::vector<engine::Ref<engine::Object>> hidden;
    if (_root.Get()) {
        hidden.push_back(_root);
    } else {
        // Only active children are listed, since showing them again would otherwise switch on
        // those that were already hidden.
        engine::Object& carrier = GetObject();
        for (int i = 0; i < carrier.ChildCount(); ++i)
            if (carrier.Child(i).ActiveSelf()) hidden.emplace_back(carrier.Child(i));
    }
    StartRoutine(tools::CaptureScreenshot(GetWorld(), std::move(hidden), clean, _random));
}
