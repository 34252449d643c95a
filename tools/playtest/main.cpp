// The play-test program: the whole game without a window, driven by one JSON request a line.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlatformError.h"
#include "engine/runtime/Runtime.h"
#include "tools/playtest/PlayDriver.h"

// Runs one game session as a filter: the command line becomes driver options, the environment is
// prepared, then a single PlayDriver answers the input lines in order until the input or the game
// ends. The exit status is 2 for a bad command line, 1 when a caught error stops the run or the
// game logged errors, and 0 otherwise.
int main(int argc, char** argv) {
    CLI::App cli{"Plays Tervansk from requests on standard input, one JSON object a line"};
    playtest::DriverOptions options;
    std::string platform = "desktop", size = "1280x720";
    cli.add_option("--data-dir", options.dataDir, "Where saves live (default: a new temporary folder)");
    cli.add_option("--platform", platform, "desktop, phone or editor")
        ->check(CLI::IsMember({"desktop", "phone", "editor"}));
    cli.add_option("--scene", options.scene, "Start in this scene");
    cli.add_option("--seed", options.seed, "Seed of the random source");
    cli.add_option("--fps", options.fps, "Frames a second of the simulated clock")->check(CLI::Range(1, 1000));
    cli.add_option("--size", size, "The picture's size, WxH");
    cli.add_flag("--full-look", options.fullLook,
                 "Draw at the high quality level even on a software GL driver, as a graphics card would");
    try {
        cli.parse(argc, argv);
        // 0x720 scans as two numbers but is refused for its zero width, with CLI11's own error
        // type so that it also exits with 2.
        if (std::sscanf(size.c_str(), "%dx%d", &options.size.x, &options.size.y) != 2 || options.size.x <= 0 ||
            options.size.y <= 0)
            throw CLI::ValidationError("--size", "expected WxH, such as 1280x720");
    } catch (const CLI::ParseError& e) {
        // --help arrives here as an exception with code 0; cli.exit prints the text.
        if (e.get_exit_code() == 0) return cli.exit(e);
        fmt::print(stderr, "playtest: {}\n", e.what());
        return 2;
    }
    // Dereferenced unchecked, so each name the IsMember check admits must be one that
    // ParsePlatformKind knows.
    options.platform = *engine::ParsePlatformKind(platform);
    // The log goes to standard error; answers alone go to standard output.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument, 0, keeps a value the caller has already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* env = std::getenv("TERVANSK_CONTENT"); !env || !*env) {
        std::error_code ec;
        // /opt/t/bin/playtest gives /opt/t/content; if the link can't be read, contentRoot stays
        // empty and the driver's default applies.
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) options.contentRoot = (self.parent_path().parent_path() / "content").string();
    }
    try {
        playtest::PlayDriver driver(options);
        std::string line;
        while (std::getline(std::cin, line)) {
            // Blank lines get no answer.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::string answer = driver.HandleLine(line);
            std::fwrite(answer.data(), 1, answer.size(), stdout);
            std::fputc('\n', stdout);
            // Piped output is block-buffered, so without the flush a caller awaiting this answer
            // before its next request would hang.
            std::fflush(stdout);
            // Tested after the write, so the request that ends the game is still answered.
            if (driver.Runtime().Ended()) break;
        }
        driver.End();
        return driver.ErrorCount() > 0 ? 1 : 0;
    } catch (const engine::PlatformError& e) {
        fmt::print(stderr, "playtest: {}\n", e.what());
        return 1;
    } catch (const std::runtime_error& e) {
        fmt::print(stderr, "playtest: {}\n", e.what());
        return 1;
    }
}
