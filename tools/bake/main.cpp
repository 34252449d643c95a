// bake: turns one recipe into the standard file its output name asks for (.glb, .wav or .png).

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <CLI/CLI.hpp>

#include "tools/bake/Bake.h"

int main(int argc, char** argv) {
    CLI::App app{"Turns a recipe into a glTF model (.glb), a sound (.wav) or a picture (.png)."};
    std::string recipe, output, palette, preview;
    app.add_option("recipe", recipe, "the recipe, JSON with comments")->required();
    app.add_option("-o,--output", output, "the file to write; its extension says what to make")->required();
    app.add_option("--palette", palette, "the shared palette")->required();
    app.add_option("--preview", preview, "for a model: also draw a PNG preview here");
    // Returns from main on bad arguments or --help, before the output file is touched.
    CLI11_PARSE(app, argc, argv);
    try {
        bake::Bake(recipe, output, palette, preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A failed run leaves no output behind, neither half written nor from an earlier run, so a
        // later step cannot take it for a result. It is no error if the file does not exist.
        std::filesystem::remove(output);
        return 1;
    }
    return 0;
}
