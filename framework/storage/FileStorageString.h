#pragma once
// The persistent key-value store: one JSON file per key in "Saves/", an in-memory cache, a file written as soon as
// its value is set, and per-key change callbacks. Files are replaced safely: a cut write leaves the old value.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "framework/common/Utils.h"
#include "framework/events/EventHandler.h"

namespace Vexmor {

class FileStorageString {
public:
    struct Variable {
        std::string Key;
        std::any Value;
        bool Saved = false;
        // How the value becomes file text; set with the value.
        std::function<std::string(const std::any&)> toJson;
        // The text the file is known to hold, so that an unchanged value is not written again.
        std::string fileText;
        bool fileKnown = false;
    };
    struct ValueChange {
        std::any Was;
        std::any Become;
        std::string Key;
    };
    template <class T>
    struct ValueChangeConverted {
        T Was{};
        T Become{};
        std::string Key;
    };
    using Callback = EventHandler<ValueChange>;

    // dataRoot holds "Saves/", "Damaged/" and the temporary files of safe writes (tempDir).
    FileStorageString(const std::filesystem::path& dataRoot, const std::filesystem::path& tempDir,
                      std::string prefix = {});

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Prefix() const { return _prefix; }

    // Refused: empty, ".", "..", separators and NUL, which would leave the save folder or name no file.
    static bool IsValidKey(std::string_view key);

    // False when the key was refused or the file could not be written; the value stays in the cache either way
    // (except for a refused key).
    template <class T>
    bool Set(const std::string& key, const T& value, bool save) {
        if (!CheckKey(key)) return false;
        return SetAny(key, std::any(value), &Serialize<T>, save);
    }

    template <class T>
    T LoadDefault(const std::string& key, const T& def);
    template <class T>
    T Load(const std::string& key);
    void UnLoad(const std::string& key);

    // False when the file could not be written; the record then stays unsaved.
    virtual bool SaveVariable(Variable& record);
    // False when some record could not be written.
    virtual bool Save();
    virtual ~FileStorageString() = default;

    // False when the file could not be deleted.
    bool Destroy(const std::string& key);
    bool IsExist(const std::string& key);
    bool Clear();
    uint64_t Size() const;

    void Subscribe(const std::string& key, Callback callback);
    void Unsubscribe(const std::string& key, const Callback& callback);

    template <class T>
    static ValueChangeConverted<T> GetValueConverted(const ValueChange& change) {
        ValueChangeConverted<T> out;
        out.Key = change.Key;
        if (const T* b = std::any_cast<T>(&change.Become))
            out.Become = *b;
        else
            return out;
        if (const T* w = std::any_cast<T>(&change.Was)) out.Was = *w;
        return out;
    }

    void SetSave(bool save) { _noSave = !save; }
    void SetAutosave(bool value) { _autoSave = value; }
    bool Autosave() const { return _autoSave; }
    void SetUnSave(Variable* record) {
        if (record) record->Saved = false;
    }
    void SetUnSave(const std::string& key);
    void FireVariableChange(ValueChange& change);

    // File reads, writes and deletions made so far: a cached read makes none.
    uint64_t DiskAccesses() const { return _diskAccesses; }

private:
    template <class T>
    static std::string Serialize(const std::any& v) {
        return Utils::ToJson(std::any_cast<const T&>(v));
    }
    template <class T>
    static bool IsNone(const T& v) {
        if constexpr (requires { v == nullptr; })
            return v == nullptr;
        else
            return false;
    }

    bool CheckKey(std::string_view key) const;
    std::filesystem::path FileOf(const std::string& key) const { return _path / (key + _prefix); }
    Variable* Find(const std::string& key);
    std::any Cached(const std::string& key);
    bool SetAny(const std::string& key, std::any value, std::string (*toJson)(const std::any&), bool save);
    enum class Read { Ok, Missing, Unreadable };
    Read ReadFile(const std::string& key, std::string& text);
    // A copy of the text that did not read, whole or in part, with a warning saying why.
    void KeepDamaged(const std::string& key, const std::string& text, const std::string& why, bool inPart = false);
    void NoteFileText(const std::string& key, const std::string& text);
    void Notify(const std::string& key, std::any was, std::any become);

    // The cache: an entry without a record is a key that was removed.
    std::map<std::string, std::optional<Variable>, std::less<>> _values;
    bool _noSave = false;
    bool _autoSave = true;
    std::map<std::string, std::vector<Callback>, std::less<>> _variableUpdateDictionary;
    std::filesystem::path _path;
    std::filesystem::path _damaged;
    std::filesystem::path _temp;
    std::string _prefix;
    uint64_t _diskAccesses = 0;
    // Text just read from a key's file, for the record that the read is about to make.
    std::map<std::string, std::string, std::less<>> _readText;
};

template <class T>
T FileStorageString::LoadDefault(const std::string& key, const T& def) {
    if (!CheckKey(key)) return def;
    std::any was = Cached(key);
    if (Variable* v = Find(key)) {
        if (v->Value.has_value()) {
            if (const T* t = std::any_cast<T>(&v->Value)) return *t;
            engine::Log::Error("profile key '{}' read as another type than it holds", key);
            return def;
        }
        v->Value = def;
        v->toJson = &Serialize<T>;
    }
    std::string text;
    Read r = ReadFile(key, text);
    if (r == Read::Missing) {
        Set(key, def, true);
        return def;
    }
    if (r == Read::Ok) {
        try {
            T parsed = Utils::FromJson<T>(text);
            if (!IsNone(parsed)) {
                // Records left out are gone from the next write: the text they were in is kept aside first.
                if constexpr (requires { parsed.skipped; })
                    if (!parsed.skipped.empty()) {
                        std::string why;
                        for (const std::string& one : parsed.skipped) why += (why.empty() ? "" : "; ") + one;
                        KeepDamaged(key, text, why, true);
                    }
                NoteFileText(key, text);
                Set(key, parsed, true);
                return parsed;
            }
        } catch (const JsonError& e) {
            KeepDamaged(key, text, e.what());
        }
        auto it = _values.find(key);
        if (it == _values.end()) it = _values.emplace(key, std::nullopt).first;
        if (!it->second) Set(key, def, true);
    } else {
        // Could not be opened: the file is left alone and the default is used in memory only.
        auto it = _values.find(key);
        if (it == _values.end() || !it->second) {
            Variable fresh{key, std::any(def), true, &Serialize<T>, {}, false};
            _values[key] = std::move(fresh);
        }
    }
    Notify(key, was, Cached(key));
    std::any now = Cached(key);
    if (const T* t = std::any_cast<T>(&now)) return *t;
    return def;
}

template <class T>
T FileStorageString::Load(const std::string& key) {
    if (!CheckKey(key)) return T{};
    if (Variable* v = Find(key); v && v->Value.has_value()) {
        if (const T* t = std::any_cast<T>(&v->Value)) return *t;
        engine::Log::Error("profile key '{}' read as another type than it holds", key);
        return T{};
    }
    std::string text;
    if (ReadFile(key, text) != Read::Ok) {
        engine::Log::Error("profile key '{}' could not be read", key);
        return T{};
    }
    try {
        T parsed = Utils::FromJson<T>(text);
        Variable record{key, std::any(parsed), true, &Serialize<T>, text, true};
        _values[key] = std::move(record);
        Notify(key, {}, std::any(parsed));
        return parsed;
    } catch (const JsonError& e) {
        engine::Log::Error("profile key '{}' holds no readable value: {}", key, e.what());
        return T{};
    }
}

}  // namespace Vexmor
