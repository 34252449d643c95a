#pragma once
// Loads everything in a content folder as the game would and collects every error on the way.

#include <string>
#include <vector>

namespace gametest {

struct ContentReport {
    std::vector<std::string> errors;
    int scenes = 0, templates = 0, records = 0, assets = 0;
};

// Builds each scene (Scenes/...), instantiates each template (a file with "components", "children" or "base"),
// reads every other data file as a record of the registered type its "$type" names, and decodes each model, image
// and sound file. A record without a type, a missing asset, a dangling reference and a damaged file all show up
// as errors; so does a component text ending like an asset file (".glb", ".png", ".wav"...) that names no file, and
// a template without "base" that writes most of another template's values again (a pasted copy).
ContentReport CheckContent(const std::string& root);

}  // namespace gametest
