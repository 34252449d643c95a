/*
 * Keeps one cached value per enumeration member and mirrors it to a file. A key becomes an index
 * into _values, and the name at the same index in _listNames gives the file name, so both lists
 * must agree in length and order. Set fills the slot, notifies the subscribers and then writes;
 * LoadDefault and Load answer from the slot first and read the file when it holds no value. Values
 * travel as std::any beside a toJson function that knows their type, which lets Save write them
 * without knowing it.
 */
#pragma once
// The file store keyed by the members of one enumeration (values 0 to n-1), with one change event for all keys.
// Files lie in a folder of their own, named after the members; writes are safe replaces.

#include <any>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Types.h"
#include "engine/platform/Files.h"
#include "framework/common/Utils.h"
#include "framework/events/EventHandler.h"
#include "framework/storage/FileStorageString.h"

namespace Vexmor {

template <class T>
requires std::is_enum_v<T>
class FileStorageEnum {
public:
    struct Variable {
        std::string Name;
        std::any Value;
        bool Saved = false;
        std::function<std::string(const std::any&)> toJson;
    };
    struct ValueChange {
        std::any Was;
        std::any Become;
        T ValueType{};
    };
    using Callback = EventHandler<ValueChange>;

    // The member names come from the enumeration's registration.
    FileStorageEnum(const std::filesystem::path& folder, const std::filesystem::path& tempDir, std::string prefix = {})
        : _path(folder), _temp(tempDir), _prefix(std::move(prefix)) {
        if (const engine::EnumInfo* info = engine::Types::Global().EnumOf<T>())
            for (const auto& [name, value] : info->members) {
                // Position and value must agree as the members are walked. With A=0, B=1, C=3, C
                // arrives when two names are listed and 3 is not 2, so the names are cleared, no
                // slot is made and Slot refuses each key.
                if (value != static_cast<int64_t>(_listNames.size()) || !FileStorageString::IsValidKey(name)) {
                    engine::Log::Error("{} cannot key a file store: members must be 0 to n-1 and name files",
                                       info->name);
                    _listNames.clear();
                    break;
                }
                _listNames.push_back(name);
            }
        // The size is fixed here for good, so the pointers that Slot hands out stay valid while
        // callbacks run.
        _values.resize(_listNames.size());
        if (!engine::Files::CreateFolder(_path)) engine::Log::Error("could not create the folder {}", _path.string());
    }
    virtual ~FileStorageEnum() = default;

    const std::filesystem::path& Path() const { return _path; }
    virtual std::string GetIndexName(int index) const {
        return index >= 0 && index < static_cast<int>(_listNames.size()) ? _listNames[static_cast<size_t>(index)] : "";
    }

    // An equal callback is replaced, not doubled, and moves to the end of the calling order.
    void Subscribe(Callback c) {
        Unsubscribe(c);
        _subscribers.push_back(std::move(c));
    }
    void Unsubscribe(const Callback& c) { std::erase(_subscribers, c); }

    template <class V>
    bool Set(T key, const V& value, bool save) {
        auto* slot = Slot(key);
        if (!slot) return false;
        std::any was = *slot ? (*slot)->Value : std::any();
        if (!*slot) *slot = Variable{GetIndexName(static_cast<int>(key)), {}, false, {}};
        (*slot)->Value = value;
        (*slot)->toJson = [](const std::any& a) { return Utils::ToJson(std::any_cast<const V&>(a)); };
        (*slot)->Saved = false;
        // Subscribers hear of the change before the write, and a write that fails does not undo it
        // in the cache.
        Notify(key, std::move(was), (*slot)->Value);
        return save ? SaveVariable(**slot) : true;
    }

    template <class V>
    V LoadDefault(T key, const V& def) {
        auto* slot = Slot(key);
        if (!slot) return def;
        std::any was = *slot ? (*slot)->Value : std::any();
        if (*slot && (*slot)->Value.has_value()) {
            // any_cast wants the exact type: a slot holding an int, read with V as int64_t, gives
            // def and is left as it is.
            if (const V* v = std::any_cast<V>(&(*slot)->Value)) return *v;
            return def;
        }
        engine::ReadResult r = engine::Files::ReadWhole(FileOf(key));
        // A missing file puts def in the slot marked as saved, so no file is made here and Save()
        // skips the slot until it is set or marked unsaved.
        if (r.status == engine::ReadStatus::Missing) {
            *slot = Variable{GetIndexName(static_cast<int>(key)), std::any(def), true, Writer<V>()};
        } else if (r.Ok()) {
            try {
                *slot = Variable{GetIndexName(static_cast<int>(key)), std::any(Utils::FromJson<V>(r.bytes)), true,
                                 Writer<V>()};
            } catch (const JsonError& e) {
                engine::Log::Warning("{} held no readable value: {}", FileOf(key).string(), e.what());
                if (!*slot) Set(key, def, true);
            }
        } else {
            engine::Log::Error("{} could not be read: {}", FileOf(key).string(), r.error);
            // Marked as saved so that Save() does not put def over a file that merely could not be
            // read this time.
            if (!*slot) *slot = Variable{GetIndexName(static_cast<int>(key)), std::any(def), true, Writer<V>()};
        }
        Notify(key, std::move(was), (*slot)->Value);
        const V* v = std::any_cast<V>(&(*slot)->Value);
        return v ? *v : def;
    }

    // Reads without a default: a missing or unreadable file leaves the slot and the file as they are.
    template <class V>
    V Load(T key) {
        auto* slot = Slot(key);
        if (!slot) return V{};
        if (*slot && (*slot)->Value.has_value()) {
            const V* v = std::any_cast<V>(&(*slot)->Value);
            return v ? *v : V{};
        }
        engine::ReadResult r = engine::Files::ReadWhole(FileOf(key));
        if (!r.Ok()) {
            engine::Log::Error("{} could not be read: {}", FileOf(key).string(),
                               r.status == engine::ReadStatus::Missing ? "no such file" : r.error);
            return V{};
        }
        try {
            V parsed = Utils::FromJson<V>(r.bytes);
            *slot = Variable{GetIndexName(static_cast<int>(key)), std::any(parsed), true, Writer<V>()};
            Notify(key, {}, (*slot)->Value);
            return parsed;
        } catch (const JsonError& e) {
            engine::Log::Error("{} holds no readable value: {}", FileOf(key).string(), e.what());
            return V{};
        }
    }
    // Drops the cached value without a notice, including a change not yet written; the file stays
    // and the next read goes back to it.
    template <class V>
    void UnLoad(T key) {
        if (IsExist(key))
            if (auto* slot = Slot(key)) slot->reset();
    }

    bool Destroy(T key) {
        auto* slot = Slot(key);
        if (!slot) return false;
        std::any was = *slot ? (*slot)->Value : std::any();
        bool ok = true;
        if (engine::Files::IsFile(FileOf(key))) {
            engine::Log::Info("remove done {}", GetIndexName(static_cast<int>(key)));
            ok = engine::Files::DeleteFile(FileOf(key));
            if (!ok) engine::Log::Error("could not delete {}", FileOf(key).string());
        }
        // Sent before the slot is emptied, so a callback that reads this key still gets the old
        // value if it was cached.
        Notify(key, std::move(was), {});
        slot->reset();
        return ok;
    }

    bool IsExist(T key) {
        auto* slot = Slot(key);
        return slot && (*slot || engine::Files::IsFile(FileOf(key)));
    }

    virtual bool SaveVariable(Variable& record) {
        // With saving switched off this reports success and leaves Saved as it was, so a pending
        // record is still written by a Save() after SetSave(true).
        if (_noSave || !record.toJson) return true;
        std::string text;
        try {
            text = record.toJson(record.Value);
        } catch (const std::exception& e) {
            engine::Log::Error("{} was not written: {}", record.Name, e.what());
            return false;
        }
        engine::WriteResult r = engine::Files::WriteAtomic(_path / (record.Name + _prefix), text, _temp);
        // A failed FlushFolder is let through: the record then counts as saved and Save() will not
        // retry it, yet the result is false.
        if (!r.Ok() && *r.failedStage != engine::WriteStage::FlushFolder) {
            engine::Log::Error("{} was not written ({} failed): {}", record.Name, engine::ToString(*r.failedStage),
                               r.error);
            return false;
        }
        record.Saved = true;
        return r.Ok();
    }
    virtual bool Save() {
        bool ok = true;
        // SaveVariable stands left of && so that one failure does not keep the later slots from
        // being tried.
        for (auto& slot : _values)
            if (slot && !slot->Saved) ok = SaveVariable(*slot) && ok;
        return ok;
    }
    void SetSave(bool save) { _noSave = !save; }
    void SetUnSave(Variable* record) {
        if (record) record->Saved = false;
    }
    void SetUnSave(T key) {
        if (auto* slot = Slot(key); slot && *slot) (*slot)->Saved = false;
    }
    // Empties the folder but not the slots, so cached values are still returned afterwards. Stops
    // at the first entry that cannot be deleted and leaves the rest.
    bool Clear() {
        for (const engine::FolderEntry& e : engine::Files::ListFolder(_path)) {
            bool ok =
                e.isFolder ? engine::Files::DeleteTree(_path / e.name) : engine::Files::DeleteFile(_path / e.name);
            if (!ok) {
                engine::Log::Error("could not clear {}", (_path / e.name).string());
                return false;
            }
        }
        return true;
    }

private:
    template <class V>
    static std::function<std::string(const std::any&)> Writer() {
        return [](const std::any& a) { return Utils::ToJson(std::any_cast<const V&>(a)); };
    }
    std::optional<Variable>* Slot(T key) {
        // A negative member becomes a huge size_t, so the one comparison refuses it as well as a
        // value past the end.
        auto i = static_cast<size_t>(key);
        if (i >= _values.size()) {
            engine::Log::Error("{} is no member that keys this store", static_cast<int64_t>(key));
            return nullptr;
        }
        return &_values[i];
    }
    // _prefix goes after the name: member Gold with the prefix .json gives Gold.json. SaveVariable
    // builds the same path from record.Name, so the two must stay alike.
    std::filesystem::path FileOf(T key) const { return _path / (GetIndexName(static_cast<int>(key)) + _prefix); }
    void Notify(T key, std::any was, std::any become) {
        if (_subscribers.empty()) return;
        ValueChange change{std::move(was), std::move(become), key};
        // A copy is walked because a callback may subscribe or unsubscribe; one removed during the
        // round is still called this time. The try surrounds the whole loop, so a callback that
        // throws ends the round for those after it.
        auto snapshot = _subscribers;
        try {
            for (const Callback& c : snapshot) c(change);
        } catch (const std::exception& e) {
            engine::Log::Error("a change callback of {} failed: {}", GetIndexName(static_cast<int>(key)), e.what());
        }
    }

    std::vector<Callback> _subscribers;
    std::vector<std::optional<Variable>> _values;
    std::vector<std::string> _listNames;
    bool _noSave = false;
    std::filesystem::path _path;
    std::filesystem::path _temp;
    std::string _prefix;
};

}  // namespace Vexmor
