/*
 * Turns a recipe file of named hex colours into linear values once, in the constructor, so that
 * later lookups only search a map and no longer need the file.
 */
#include "tools/bake/Palette.h"

#include <cmath>

namespace bake {

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float LinearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

Palette::Palette(const std::string& path) {
    RecipeFile file(path);
    const Field root = file.Root();
    for (const std::string& name : root.Keys({})) {
        const Field f = root[name];
        const std::string hex = f.String();
        // Checked before std::stoi, which would accept a sign or stop quietly at a bad digit.
        // "#ff8000" then splits into ff, 80 and 00.
        if (hex.size() != 7 || hex[0] != '#' ||
            hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            f.Fail("expected a colour as #rrggbb");
        }
        engine::Vec3 c;
        for (int i = 0; i < 3; ++i) c[i] = SrgbToLinear(std::stoi(hex.substr(1 + i * 2, 2), nullptr, 16) / 255.0f);
        _colors[name] = c;
    }
}

engine::Vec3 Palette::Linear(const Field& name) const {
    auto it = _colors.find(name.String());
    if (it == _colors.end()) name.Fail("not a colour of the palette");
    return it->second;
}

}  // namespace bake
