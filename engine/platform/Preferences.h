#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The device's key-value preference store: text, int and float values, kept as one JSON file.
class Preferences final {
public:
    static constexpr const char* FileName = "Preferences.json";

    // Reads file. A damaged one is renamed to "<name>.damaged-N.json" beside it with a warning, and the store
    // starts empty. tempDir holds the temporary file of each flush.
    Preferences(std::filesystem::path file, std::filesystem::path tempDir);

    bool HasKey(std::string_view key) const;
    // A missing key, or one holding another type, gives the fallback.
    std::string GetText(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    void SetText(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    // Throws std::invalid_argument for infinity and NaN.
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last flush. False, with an error logged, when it could
    // not be replaced; the values stay in memory for the next try.
    bool Flush();

    const std::filesystem::path& File() const { return _file; }
    // Where a damaged file was moved at start, or empty.
    const std::filesystem::path& SetAside() const { return _setAside; }

private:
    using Value = std::variant<std::string, int, float>;

    void Load();
    void MoveDamagedAside(std::string_view reason);
    template <class T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    std::filesystem::path _tempDir;
    std::filesystem::path _setAside;
    // Sorted by key, so that the file reads the same on every machine.
    std::map<std::string, Value, std::less<>> _values;
    bool _changed = false;
    // A damaged file that could not be moved aside is never overwritten.
    bool _blocked = false;
};

}  // namespace engine
