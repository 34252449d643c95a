#pragma once
// What the shots of one world remember between them: when an impact may next be announced, and the holes each
// shooter left. It lives in the world, beside the clock the times are read from.

#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/System.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace FPC {

class ShotRecords final : public engine::System {
public:
    // The world's records, made on first need.
    static ShotRecords& Of(engine::World& world);

    // The earliest game time at which a shot may announce its first impact.
    double nextImpactAnnouncement = 0;

    // The holes a shooter left, oldest first. Kept by the shooter's handle, so a shooter made later at the same
    // address starts with none; the lists of shooters that are gone are dropped.
    std::vector<engine::Ref<engine::Object>>& HolesOf(const engine::Component& shooter);

private:
    std::vector<std::pair<engine::Handle, std::vector<engine::Ref<engine::Object>>>> _holes;
};

}  // namespace FPC
