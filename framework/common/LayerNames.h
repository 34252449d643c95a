#pragma once
// The named physics layers as the content lists them (Game/Data/Layers), so that the list is read as a record and
// checked with the rest of the content.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace Vexmor {

struct NamedLayer {
    std::string Name;
    int Layer = 0;
    static void Describe(engine::Fields<NamedLayer>& f) {
        f.Add("Name", &NamedLayer::Name).Add("Layer", &NamedLayer::Layer);
    }
};

struct LayerNames {
    std::vector<NamedLayer> Layers;
    static void Describe(engine::Fields<LayerNames>& f) { f.Add("Layers", &LayerNames::Layers); }
};

}  // namespace Vexmor
