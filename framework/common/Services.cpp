#include "framework/common/Services.h"

#include <stdexcept>
#include <string>

#include "engine/scene/World.h"

namespace Vexmor {

Services& Services::Of(engine::World& world, const char* who) {
    if (auto* s = world.GetSystem<Services>()) return *s;
    throw std::logic_error(std::string(who) + " needs the device services, and the world has none");
}

}  // namespace Vexmor
