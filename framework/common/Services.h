#pragma once
// The device services the framework reads: the data folder, the preference store, input, sound and the platform.
// The application adds one to its world; components reach it with GetWorld().GetSystem<Services>().

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/scene/System.h"

namespace engine {
class Input;
class Preferences;
class AudioSystem;
class World;
}  // namespace engine

namespace Vexmor {

class Services : public engine::System {
public:
    struct Links {
        engine::Input* input = nullptr;
        engine::Preferences* preferences = nullptr;
        engine::AudioSystem* audio = nullptr;
        engine::Platform* platform = nullptr;
        // The device's language as an ISO 639 code; empty asks the device.
        std::string deviceLanguage;
    };

    Services(engine::DataFolder dataFolder, Links links) : _dataFolder(std::move(dataFolder)), _links(links) {}

    const engine::DataFolder& DataFolder() const { return _dataFolder; }
    engine::Input* Input() const { return _links.input; }
    engine::Preferences* Preferences() const { return _links.preferences; }
    engine::AudioSystem* Audio() const { return _links.audio; }
    engine::PlatformKind Kind() const {
        return _links.platform ? _links.platform->Kind() : engine::PlatformKind::Desktop;
    }
    bool IsEditor() const { return Kind() == engine::PlatformKind::Editor; }
    bool IsPhone() const { return Kind() == engine::PlatformKind::Phone; }
    std::string DeviceLanguage() const;
    void SetDeviceLanguage(std::string iso) { _links.deviceLanguage = std::move(iso); }

    // The services of a world; throws std::logic_error naming the caller when the application added none.
    static Services& Of(engine::World& world, const char* who);

private:
    engine::DataFolder _dataFolder;
    Links _links;
};

}  // namespace Vexmor
