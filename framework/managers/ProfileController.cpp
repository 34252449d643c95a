#include "framework/managers/ProfileController.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace Vexmor {

FileStorageString& ProfileController::Storage() {
    if (!_storage) throw std::logic_error("the profile was used before it was installed");
    return *_storage;
}

void ProfileController::OnInstall() {
    _gameEvents = std::make_shared<EventManagerLocal<ProfileEvent>>();
    if (!Manager()) throw std::logic_error("the profile was installed without a manager");
    _eventSubscriberLocal = std::make_unique<EventSubscriberLocal<GameEvent>>(Manager()->GameEvents());
    engine::World& world = Manager()->GetWorld();
    const engine::DataFolder& folder = world.DataFolder();
    _storage =
        std::make_unique<FileStorageString>(folder.Root(), folder.Temp(), world.Platform().IsEditor() ? ".txt" : "");
    _storage->SetAutosave(_settings.Autosave);
}

}  // namespace Vexmor
