#pragma once
// Where the player's edit figure stands and where the edit camera looks at it from. The figure itself belongs to
// the first-person side; until it exists, whoever owns a figure registers this lookup.

#include <functional>
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class World;
}

struct PlayerFigurePlace {
    engine::Vec3 Position{0};
    engine::Vec3 CameraPoint{0};
};

class PlayerFigure {
public:
    using Lookup = std::function<std::optional<PlayerFigurePlace>(engine::World&)>;
    static void SetLookup(Lookup lookup) { Slot() = std::move(lookup); }
    static std::optional<PlayerFigurePlace> Find(engine::World& world) { return Slot() ? Slot()(world) : std::nullopt; }

private:
    static Lookup& Slot() {
        static Lookup lookup;
        return lookup;
    }
};
