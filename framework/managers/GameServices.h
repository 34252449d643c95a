#pragma once
// Persistent component services beside the controllers, with two that wrap the enum-keyed and temporary stores.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "framework/storage/FileStorageEnum.h"
#include "framework/storage/PlayerPreferences.h"

namespace Vexmor {

class GameServiceSettings {
public:
    virtual ~GameServiceSettings() = default;
};

class GameServiceBase : public engine::Component {
public:
    void Awake() final {
        GetObject().SetParent(nullptr);
        GetWorld().DontDestroyOnLoad(GetObject());
        OnAwaken();
    }
    void Initialize() { OnInitialize(); }
    void LateInitialize() { OnLateInitialize(); }

protected:
    virtual void OnAwaken() {}
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}
};

template <class T>
class GameService : public GameServiceBase {
public:
    void Install(const T&) {}
};

class GameServiceFileStorageGameServiceSettings {
public:
    bool AutoSave = false;
};

template <class T>
class GameServiceFileStorage : public GameService<GameServiceSettings> {
public:
    FileStorageEnum<T>* Storage() const { return _storage.get(); }
    // Throws std::logic_error before the service was initialised.
    template <class V>
    bool Set(T key, const V& value) {
        return Need().Set(key, value, true);
    }
    template <class V>
    bool Destroy(T key, const V&) {
        return Need().Destroy(key);
    }

protected:
    void OnInitialize() override {
        GameService<GameServiceSettings>::OnInitialize();
        const engine::DataFolder& folder = GetWorld().DataFolder();
        const engine::EnumInfo* info = engine::Types::Global().EnumOf<T>();
        _storage = std::make_unique<FileStorageEnum<T>>(folder.Root() / "Storage" / (info ? info->name : "Enum"),
                                                        folder.Temp());
    }

private:
    FileStorageEnum<T>& Need() {
        if (!_storage) throw std::logic_error("a file storage service was used before it was initialised");
        return *_storage;
    }
    std::unique_ptr<FileStorageEnum<T>> _storage;
};

class GameServiceTempStorage : public GameService<GameServiceSettings> {
public:
    TempStorage* Temp() const { return _tempStorage.get(); }

protected:
    void OnInitialize() override { _tempStorage = std::make_unique<TempStorage>(); }

private:
    std::unique_ptr<TempStorage> _tempStorage;
};

// One editor-settable key and value.
template <class T, class TA>
struct GenericContainer {
    T Type{};
    TA Value{};
};

}  // namespace Vexmor
