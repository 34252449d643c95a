// The game's entry point: reads the flags and runs the start scene.
#include <filesystem>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "game/Game.h"

namespace {

// The content folder: build/<preset>/content beside bin/tervansk in a build tree, <prefix>/share/tervansk/content
// once installed, unless TERVANSK_CONTENT says. Found from the program's own place, so an installed copy runs
// from any prefix.
std::filesystem::path FindContent(const char* argv0) {
    // A variable that is set but empty counts as unset. A path given here is returned untested;
    // the Scenes test in main is what turns a wrong one away.
    if (const char* env = std::getenv("TERVANSK_CONTENT"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Used when the link cannot be read: argv[0] is then taken relative to the current folder.
    if (ec) self = std::filesystem::absolute(argv0);
    // Dropping the file name and then its folder gives the prefix: /opt/t/bin/tervansk leads to
    // /opt/t.
    const std::filesystem::path prefix = self.parent_path().parent_path();
    std::filesystem::path beside = prefix / "content";
    std::filesystem::path installed = prefix / "share" / "tervansk" / "content";
    // The installed folder is chosen only when it alone holds Scenes. With neither present the
    // build tree's path is returned, and main names it in its error.
    if (!std::filesystem::is_directory(beside / "Scenes") && std::filesystem::is_directory(installed / "Scenes"))
        return installed;
    return beside;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Tervansk, a physics sandbox in a provincial town"};
    cli.set_version_flag("--version", std::string("tervansk ") + TERVANSK_VERSION);
    std::string dataDir, window, platform = "desktop", scene;
    uint64_t seed = 1;
    int physicsThreads = 0;
    bool verbose = false;
    cli.add_option("--data-dir", dataDir, "Where saves live (default $XDG_DATA_HOME/tervansk)");
    cli.add_option("--window", window, "A resizable window of WxH in place of full screen")
        ->check(CLI::Validator(
            [](std::string& v) {
                // An empty string accepts the value, any other is the error shown. "1280x720"
                // converts three items and passes; "1280" converts one and fails; "0x720" fails on
                // the width.
                int w = 0, h = 0;
                char x = 0;
                return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0
                           ? std::string()
                           : std::string("expected WxH, such as 1280x720");
            },
            "WxH"));
    cli.add_option("--platform", platform, "desktop, phone or editor")
        ->check(CLI::IsMember({"desktop", "phone", "editor"}));
    cli.add_option("--scene", scene, "Start in this scene");
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--physics-threads", physicsThreads,
                   "Threads stepping physics (default: the cores less one, at most 4)")
        ->check(CLI::Range(0, 64));
    cli.add_flag("--verbose", verbose, "Log debug messages");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version by throwing as well, with exit code 0, and exit()
        // prints their text. Real usage errors return 2, apart from the 1 of a failed start.
        if (e.get_exit_code() == 0) return cli.exit(e);
        fmt::print(stderr, "tervansk: {}\n", e.what());
        return 2;
    }
    engine::Log::SetConsoleLevel(verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);

    engine::RuntimeOptions options;
    // Dereferenced without a test, which relies on IsMember having let through only the three
    // names listed there.
    options.platform = *engine::ParsePlatformKind(platform);
    options.seed = seed;
    options.physicsThreads = physicsThreads;
    options.scene = scene.empty() ? game::StartScene() : scene;
    if (!window.empty()) {
        options.fullScreen = false;
        // The validator has already read this string in the same shape, so both numbers convert.
        // Without --window the options keep their own size and full-screen setting.
        std::sscanf(window.c_str(), "%dx%d", &options.size.x, &options.size.y);
    }
    std::filesystem::path content = FindContent(argv[0]);
    if (!std::filesystem::is_directory(content / "Scenes")) {
        fmt::print(stderr, "tervansk: no content at {}: build it with ./dev build\n", content.string());
        return 1;
    }
    options.contentRoot = content.string();
    try {
        // Inside the try, so that a PlatformError from finding the data folder ends like one from
        // the runtime: a message and exit code 1.
        options.dataDir = engine::DataFolder::Locate(dataDir).Root().string();
        // Comes before the runtime is made and started, so the game's types are registered by the
        // time a scene is loaded.
        game::RegisterGameTypes();
        engine::Runtime runtime(options);
        // A mistyped --scene is refused by name here, before Start is called.
        if (!runtime.World().SceneExists(options.scene)) {
            fmt::print(stderr, "tervansk: there is no scene named '{}'\n", options.scene);
            return 1;
        }
        if (!runtime.Start()) return 1;
        return runtime.Run();
    } catch (const engine::PlatformError& e) {
        fmt::print(stderr, "tervansk: {}\n", e.what());
        return 1;
    }
}
