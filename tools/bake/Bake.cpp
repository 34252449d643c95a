/*
 * Turns one recipe into one output file. Bake loads the palette and recipe and makes the output's
 * directory, then the output's extension chooses which baker runs. The encoded bytes go to disk
 * through WriteFile, and failures travel up as exceptions.
 */
#include "tools/bake/Bake.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "tools/bake/GltfWriter.h"
#include "tools/bake/ImageRecipe.h"
#include "tools/bake/ModelRecipe.h"
#include "tools/bake/Preview.h"
#include "tools/bake/SoundRecipe.h"

namespace bake {
namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its fail state and the write then does nothing, so this
    // one test catches both.
    if (!out) throw std::runtime_error(fmt::format("{}: cannot write", path));
}

}  // namespace

void Bake(const std::string& recipePath, const std::string& output, const std::string& palettePath,
          const std::string& preview) {
    const std::string kind = std::filesystem::path(output).extension().string();
    const Palette palette(palettePath);
    const RecipeFile recipe(recipePath);
    // A bare name such as "crate.glb" has an empty parent, so there is no directory to make.
    if (const auto dir = std::filesystem::path(output).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir);
    if (kind == ".glb") {
        const BakedModel model = BakeModel(recipe, palette);
        WriteFile(output, WriteGlb(model));
        // The .glb is already on disk here, so a failed preview throws but leaves it in place.
        if (!preview.empty() && !WritePreview(model, preview))
            throw std::runtime_error(fmt::format("{}: cannot write", preview));
    } else if (kind == ".wav") {
        WriteFile(output, WriteWav(BakeSound(recipe)));
    } else if (kind == ".png") {
        WriteFile(output, WritePng(BakeImage(recipe, palette)));
    } else {
        throw std::runtime_error(fmt::format("{}: cannot make a {} file; use .glb, .wav or .png", output, kind));
    }
}

}  // namespace bake
