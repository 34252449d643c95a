#include "framework/common/Services.h"

#include <stdexcept>
#include <string>

#include "engine/platform/SystemLanguage.h"
#include "engine/scene/World.h"

namespace Vexmor {

std::string Services::DeviceLanguage() const {
    return _links.deviceLanguage.empty() ? engine::SystemLanguage() : _links.deviceLanguage;
}

Services& Services::Of(engine::World& world, const char* who) {
    if (auto* s = world.GetSystem<Services>()) return *s;
    throw std::logic_error(std::string(who) + " needs the device services, and the world has none");
}

}  // namespace Vexmor
