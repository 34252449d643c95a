// The game's entry point: reads the flags and runs the start scene.
#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tervansk, a physics sandbox in a provincial town"};
    cli.set_version_flag("--version", std::string("tervansk ") + TERVANSK_VERSION);
    std::string dataDir, window, platform = "desktop", scene;
    unsigned seed = 0;
    bool verbose = false;
    cli.add_option("--data-dir", dataDir, "Where saves live (default $XDG_DATA_HOME/tervansk)");
    cli.add_option("--window", window, "A resizable window of WxH in place of full screen");
    cli.add_option("--platform", platform, "desktop, phone or editor")
        ->check(CLI::IsMember({"desktop", "phone", "editor"}));
    cli.add_option("--scene", scene, "Start in this scene");
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_flag("--verbose", verbose, "Log debug messages");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);
        fmt::print(stderr, "tervansk: {}\n", e.what());
        return 2;
    }
    game::RegisterGameTypes();
    engine::Log::Error("The game cannot start yet: the engine has no window");
    return 1;
}
