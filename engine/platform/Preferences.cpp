/*
 * Keeps typed preferences in memory and stores them as one JSON object. The constructor loads the
 * file; a damaged one is moved aside and the values start empty. Setters and deletions change only
 * the map and raise _changed, and nothing reaches the disk until Flush writes the whole map
 * through Files::WriteAtomic. If a damaged file cannot be moved, _blocked makes Flush fail for the
 * life of the object, so that file is not overwritten.
 */
#include "engine/platform/Preferences.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The double nearest the float's shortest form, so that 0.1f reads 0.1 in the file and back.
Json FloatJson(float value) {
    // Widening 0.1f directly would give about 0.10000000149. Its shortest text is "0.1", which is
    // parsed again as a double. A whole value such as 2.0f stays a JSON float and is written
    // "2.0", so it loads as a float and not as an int.
    const std::string text = fmt::format("{}", value);
    double shortest = value;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return Json(shortest);
}

}  // namespace

Preferences::Preferences(fs::path file, fs::path tempDir) : _file(std::move(file)), _tempDir(std::move(tempDir)) {
    Load();
}

void Preferences::Load() {
    ReadResult read = Files::ReadWhole(_file);
    // A missing file is the normal first start, not damage.
    if (read.status == ReadStatus::Missing) return;
    if (!read.Ok()) return MoveDamagedAside(read.error);

    Json root;
    try {
        root = Json::parse(read.bytes);
    } catch (const Json::parse_error& e) {
        return MoveDamagedAside(e.what());
    }
    if (!root.is_object()) return MoveDamagedAside("the file holds no object");

    // Values are collected in a local map and taken over only after every entry has passed, so one
    // bad entry never leaves a half-loaded set.
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // Unsigned values above the int range also fail here.
            if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                           : value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                                 value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                // 2147483648 is one above the largest int and rejects the file; narrowing it would
                // silently change the value.
                return MoveDamagedAside(fmt::format("key '{}' holds an integer out of range", key));
            }
            values.emplace(key, value.get<int>());
        } else if (value.is_number_float() && std::isfinite(static_cast<float>(value.get<double>()))) {
            // The check above looks at the value after narrowing: 1e39 is a finite double but
            // infinite as a float, so it counts as damage.
            values.emplace(key, static_cast<float>(value.get<double>()));
        } else {
            return MoveDamagedAside(fmt::format("key '{}' holds {}, not text or a number", key, value.type_name()));
        }
    }
    _values = std::move(values);
}

void Preferences::MoveDamagedAside(std::string_view reason) {
    const fs::path folder = _file.parent_path();
    const std::string stem = _file.stem().string(), extension = _file.extension().string();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        // "prefs.json" becomes "prefs.damaged-1.json", then "-2" and so on, so earlier damaged
        // files are kept.
        fs::path aside = folder / fmt::format("{}.damaged-{}{}", stem, n, extension);
        // Looks at the link itself, so even a dangling link counts as a taken name; the rename
        // would replace it.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(_file, aside, ec);
        // A failed rename ends the search rather than trying further numbers.
        if (ec) break;
        _setAside = aside;
        Log::Warning("The preference file '{}' is damaged ({}); it was moved to '{}' and preferences start empty",
                     _file.string(), reason, aside.string());
        return;
    }
    _blocked = true;
    Log::Error(
        "The preference file '{}' is damaged ({}) and cannot be moved aside{}; preferences start empty and "
        "are not saved in this run",
        _file.string(), reason, ec ? ": " + ec.message() : std::string());
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    // Gives null both for a missing key and for a value of another type, so the getters return
    // their fallback in either case. Nothing is converted: GetFloat on a key holding the int 3
    // returns the fallback. The pointer refers into the map and is valid only until that entry
    // changes or goes.
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Preferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::string Preferences::GetText(std::string_view key, std::string_view fallback) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const auto* value = Find<int>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const auto* value = Find<float>(key);
    return value ? *value : fallback;
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        // The new value may have another type than the old one, so SetInt on a text key turns it
        // into an int.
        it->second = std::move(value);
    }
    _changed = true;
}

void Preferences::SetText(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) {
    // The file could not hold it, and would read back as damaged.
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format("preference '{}': {} is no finite float", key, value));
    Set(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting an unknown key leaves _changed alone, so it causes no write.
    if (it == _values.end()) return;
    _values.erase(it);
    _changed = true;
}

void Preferences::DeleteAll() {
    _values.clear();
    _changed = true;
}

bool Preferences::Flush() {
    // Tested before _changed, so a blocked object reports failure even when there is nothing to
    // save.
    if (_blocked) return false;
    if (!_changed) return true;
    Json root = Json::object();
    for (const auto& [key, value] : _values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            root[key] = *text;
        } else if (const auto* number = std::get_if<int>(&value)) {
            root[key] = *number;
        } else {
            // Only float remains once text and int are ruled out.
            root[key] = FloatJson(std::get<float>(value));
        }
    }
    // The result is not needed: if the folder is missing, the write below fails and carries the
    // reason.
    Files::CreateFolder(_file.parent_path());
    // Text that is not valid UTF-8 is replaced rather than making the whole file unwritable.
    WriteResult result =
        Files::WriteAtomic(_file, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", _tempDir);
    if (!result.Ok()) {
        Log::Error("Preferences not saved: {}", result.error);
        // _changed stays set, so a later Flush tries again with the values still in memory.
        return false;
    }
    _changed = false;
    return true;
}

}  // namespace engine
