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

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, int start) {
    std::error_code ec;
    for (int i = 0; i < ScreenshotNumbers; ++i) {
        auto path = folder / (std::to_string((start + i) % ScreenshotNumbers) + ".jpg");
        if (!std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

engine::Routine CaptureScreenshot(engine::World& world, engine::Ref<engine::Object> root, bool clean,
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
        Show(root, false);
        co_await engine::WaitFrame();
    }
    if (auto* render = world.GetSystem<engine::RenderSystem>()) render->RequestCapture(path.string(), JpegQuality);
    if (clean) {
        co_await engine::WaitRealSeconds(2);
        Show(root, true);
    }
}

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
    if (tools::ScreenshotKeyReleased(GetWorld(), clean))
        StartRoutine(tools::CaptureScreenshot(
            GetWorld(), _root.Get() ? _root : engine::Ref<engine::Object>(GetObject()), clean, _random));
}
