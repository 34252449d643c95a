/*
 * Forwards profile reads, writes, removals and subscriptions to one FileStorageString, reached
 * through Storage(). Overloads that take an enumeration member turn it into its name with KeyOf
 * and then follow the string path, so both forms reach the same entry. A change passes through the
 * store's cache, its callbacks and its file, in that order. Size() looks at _storage directly, so
 * it also works while there is no store.
 */
#pragma once
// The player profile: every persistent value, one file per key, each change written before the call returns.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Types.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/GameManager.h"
#include "framework/storage/FileStorageString.h"

namespace Vexmor {

class ProfileController : public GameController {
public:
    class ProfileControllerSettings : public GameControllerSettings {
    public:
        bool Autosave = true;
    };

    ProfileController& SetSettings(const ProfileControllerSettings& settings) {
        _settings = settings;
        return *this;
    }

    // An enumeration member stands for its name.
    template <class E>
    requires std::is_enum_v<E>
    static std::string KeyOf(E key) { return engine::EnumName(key); }

    // False when the key was refused or its file could not be written.
    template <class T>
    bool Set(const std::string& key, const T& value) {
        return Storage().Set(key, value, true);
    }
    template <class E, class T>
    requires std::is_enum_v<E>
    bool Set(E key, const T& value) { return Set(KeyOf(key), value); }
    // Turns a literal into std::string, so the store holds a type that Get<std::string> can find
    // again.
    bool Set(const std::string& key, const char* value) { return Set(key, std::string(value)); }

    // The type must be the one that was set: after Set(key, 5) an int is held, and
    // Get<int64_t>(key, 7) gives 7. With no file yet, the store writes def and notifies the key's
    // subscribers, so a read can change the disk.
    template <class T>
    T Get(const std::string& key, const T& def) {
        return Storage().LoadDefault(key, def);
    }
    template <class E, class T>
    requires std::is_enum_v<E> T Get(E key, const T& def) { return Get(KeyOf(key), def); }

    // True also when the key had no file.
    bool Remove(const std::string& key) { return Storage().Destroy(key); }
    template <class E>
    requires std::is_enum_v<E>
    bool Remove(E key) { return Remove(KeyOf(key)); }

    bool IsExist(const std::string& key) { return Storage().IsExist(key); }
    template <class E>
    requires std::is_enum_v<E>
    bool IsExist(E key) { return IsExist(KeyOf(key)); }

    void Subscribe(const std::string& key, FileStorageString::Callback callback) {
        Storage().Subscribe(key, std::move(callback));
    }
    void Unsubscribe(const std::string& key, const FileStorageString::Callback& callback) {
        Storage().Unsubscribe(key, callback);
    }
    // When Become is empty or of another type, as after a removal, Was is left at T{} too.
    template <class T>
    static FileStorageString::ValueChangeConverted<T> GetValueConverted(const FileStorageString::ValueChange& change) {
        return FileStorageString::GetValueConverted<T>(change);
    }

    int64_t Size() const { return _storage ? static_cast<int64_t>(_storage->Size()) : 0; }
    void Load() {}
    // Tries again the records whose earlier write failed.
    bool Save() { return Storage().Save(); }

    EventManagerLocal<ProfileEvent>& GameEvents() { return *_gameEvents; }
    FileStorageString& Storage();

protected:
    void OnInstall() override;
    void OnInitialize() override {}

private:
    std::shared_ptr<EventManagerLocal<ProfileEvent>> _gameEvents;
    std::unique_ptr<EventSubscriberLocal<GameEvent>> _eventSubscriberLocal;
    ProfileControllerSettings _settings;
    std::unique_ptr<FileStorageString> _storage;
};

}  // namespace Vexmor
