// pictures: draws one catalogue item or one map as a PNG with the game's renderer, without a window, and notes in
// a depfile which content files the picture was made from, so that the build draws it again only when they change.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/PlatformError.h"
#include "tools/pictures/Studio.h"

namespace fs = std::filesystem;

namespace {

// Make-style: a space in a name is escaped.
std::string Escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// A content path's file: the source of a copied data file where there is one, else the built file itself.
std::string FileOf(const std::string& path, const std::string& sources, const std::string& content) {
    std::error_code ec;
    for (const std::string& root : {sources, content}) {
        if (root.empty()) continue;
        for (const char* ending : {".jsonc", ".json", ""}) {
            fs::path file = fs::path(root) / (path + ending);
            if (fs::is_regular_file(file, ec)) return fs::absolute(file, ec).lexically_normal().string();
        }
    }
    return {};
}

bool WriteDepfile(const std::string& depfile, const std::string& output, const std::vector<std::string>& paths,
                  const std::string& sources, const std::string& content) {
    std::set<std::string> files;
    for (const std::string& p : paths)
        if (std::string file = FileOf(p, sources, content); !file.empty()) files.insert(file);
    std::error_code ec;
    fs::create_directories(fs::path(depfile).parent_path(), ec);
    std::ofstream out(depfile, std::ios::binary);
    out << Escaped(output) << ":";
    for (const std::string& f : files) out << " \\\n  " << Escaped(f);
    out << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Draws a catalogue item or a map of the game's content as a PNG"};
    std::string content, item, map, output, depfile, sources, size = "256x256";
    pictures::StudioOptions options;
    cli.add_option("--content", content, "The built content folder")->required();
    auto* itemOption = cli.add_option("--item", item, "The catalogue id of the item to draw");
    auto* mapOption = cli.add_option("--map", map, "The id of the map to draw");
    itemOption->excludes(mapOption);
    cli.add_option("-o,--output", output, "The PNG to write")->required();
    cli.add_option("--size", size, "The picture's size, WxH");
    cli.add_option("--supersample", options.supersample, "Drawn this many times larger, then shrunk")
        ->check(CLI::Range(1, 4));
    cli.add_option("--depfile", depfile, "Also write the files the picture was made from here");
    cli.add_option("--sources", sources, "The content's source folder, which the depfile names where it can");
    engine::IVec2 pixels{0};
    try {
        cli.parse(argc, argv);
        if (item.empty() == map.empty()) throw CLI::ValidationError("--item/--map", "give exactly one of them");
        if (std::sscanf(size.c_str(), "%dx%d", &pixels.x, &pixels.y) != 2 || pixels.x < 16 || pixels.y < 16 ||
            pixels.x > 2048 || pixels.y > 2048)
            throw CLI::ValidationError("--size", "expected WxH from 16 to 2048, such as 256x256");
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);
        fmt::print(stderr, "pictures: {}\n", e.what());
        return 2;
    }
    // Headless: the renderer draws into a hidden surface, and no sound device is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    options.contentRoot = content;
    // The build draws hundreds of pictures: only what goes wrong is worth a line in its output.
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    try {
        pictures::Studio studio(options);
        engine::ImageData picture = item.empty() ? studio.DrawMap(map, pixels) : studio.DrawItem(item, pixels);
        for (const std::string& e : studio.Errors()) fmt::print(stderr, "pictures: {}: {}\n", output, e);
        std::error_code ec;
        fs::create_directories(fs::path(output).parent_path(), ec);
        if (!engine::SaveImage(picture, output)) return 1;
        if (!depfile.empty() && !WriteDepfile(depfile, output, studio.ReadPaths(), sources, content)) {
            fmt::print(stderr, "pictures: cannot write {}\n", depfile);
            return 1;
        }
        return 0;
    } catch (const engine::PlatformError& e) {
        fmt::print(stderr, "pictures: {}\n", e.what());
    } catch (const std::runtime_error& e) {
        fmt::print(stderr, "pictures: {}: {}\n", output, e.what());
    }
    std::error_code ec;
    fs::remove(output, ec);
    return 1;
}
