/*
 * Loads the assets listed in the settings at install, stopping with an exception at the first one
 * missing or listed twice.
 */
#include "framework/managers/DataBaseController.h"

#include <stdexcept>

namespace Vexmor {

void DataBaseController::OnInstall() {
    _data.clear();
    // Get appends the asset's name directly to this folder, so the closing slash is needed.
    if (_settings.Path.empty() && _settings.DataBases.empty()) _settings.Path = "Data/";
    for (const DataBaseEntry& e : _settings.DataBases) {
        const DataBaseTypes::Loader* load = DataBaseTypes::Find(e.Type);
        std::shared_ptr<DataBase> asset = load ? (*load)(GetWorld(), e.Path) : nullptr;
        if (!asset) throw std::runtime_error("a data asset of the settings is missing: " + e.Type + " at " + e.Path);
        if (_data.count(e.Type)) throw std::runtime_error("a second data asset of the class " + e.Type);
        _data[e.Type] = asset;
        asset->Init();
    }
}

}  // namespace Vexmor
