/*
 * Makes a uniquely named folder under the system's temporary path and removes it when the object
 * ends.
 */
#pragma once
// A fresh folder for one test, deleted with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tervansk-test-XXXXXX").string();
        // Fills in the X's in place, so it needs a writable string.
        _path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // Takes the error instead of throwing from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};
