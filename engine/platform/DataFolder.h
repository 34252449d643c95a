#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder that holds everything the game writes: preferences, saves and their temporary files.
class DataFolder final {
public:
    // Where the folder lies: the flag when given, else $XDG_DATA_HOME/tervansk (absolute only), else
    // $HOME/.local/share/tervansk. Throws PlatformError when none is known.
    static std::filesystem::path Choose(std::string_view flag, const char* xdgDataHome, const char* home);
    // Choose with this process's environment.
    static DataFolder Locate(std::string_view flag);

    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }
    // Temporary files of safe writes: inside the data folder, so that a rename stays on one file system, and
    // outside the folders whose contents a store lists or clears.
    std::filesystem::path Temp() const { return _root / "Temp"; }

    // Creates the root and Temp; throws PlatformError naming the folder when it cannot.
    void Prepare() const;

private:
    std::filesystem::path _root;
};

}  // namespace engine
