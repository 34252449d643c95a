/*
 * Decides where the data folder lies and creates it. Locate reads the environment and passes it to
 * Choose, which does the deciding from its arguments alone. Neither touches the disk; the folders
 * exist only after Prepare has run.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/platform/Files.h"
#include "engine/platform/PlatformError.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* GameFolderName = "tervansk";

// A variable that is set but empty counts as unset; otherwise HOME="" would give the relative path
// ".local/share/tervansk".
bool IsSet(const char* value) { return value && *value; }
}  // namespace

fs::path DataFolder::Choose(std::string_view flag, const char* xdgDataHome, const char* home) {
    // The flag is taken as given, so it may be relative, unlike XDG_DATA_HOME.
    if (!flag.empty()) return fs::path{std::string(flag)};
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    if (IsSet(xdgDataHome) && fs::path{xdgDataHome}.is_absolute()) return fs::path{xdgDataHome} / GameFolderName;
    if (IsSet(home)) return fs::path{home} / ".local" / "share" / GameFolderName;
    throw PlatformError("no data folder: give --data-dir, or set XDG_DATA_HOME or HOME");
}

DataFolder DataFolder::Locate(std::string_view flag) {
    return DataFolder{Choose(flag, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))};
}

DataFolder::DataFolder(fs::path root) : _root(std::move(root)) {}

void DataFolder::Prepare() const {
    // The root goes first, so that a root that cannot be created is the folder named in the error.
    for (const fs::path& folder : {_root, Temp()}) {
        if (!Files::CreateFolder(folder)) {
            throw PlatformError(fmt::format("cannot create the data folder '{}'", folder.string()));
        }
    }
}

}  // namespace engine
