#pragma once
// Saves the open map's restorable objects and the inventory under the scene's name, and gives them back at the
// next start of that map.

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/managers/GameManager.h"
#include "game/level/saving/SavedData.h"

class MapObjectsSaver : public Vexmor::GameControllerMono {
public:
    // False when the file could not be written.
    bool Save();
    void Restore();
    bool HasSaves();
    // The map's save holds a record of the object with that id.
    bool HasRecordOf(const std::string& uniqueId);
    std::string SaveName() const;

    engine::Routine RestorePlayerInventory();
    void RestoreObjectsOnMap();

private:
    SavedList ReadSave();
    // Whether a record names something that may come back: a sane pose and a known kind.
    bool IsUsable(const SavedObjectData& record, engine::Object* target) const;
};
