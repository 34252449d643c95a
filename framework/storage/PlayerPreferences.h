/*
 * Saving turns a value into JSON text, sets it under the setting's key and flushes; loading goes
 * the other way and falls back to a default. Change joins the two as read, add and save. The
 * memory store keeps std::any values in a map keyed by enumeration type and number, so a reader
 * has to name the very type that was set.
 */
#pragma once
// A few device settings in the platform's preference store, each as JSON text under a member name; and a store of
// values kept in memory only.

#include <any>
#include <map>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/common/Utils.h"

namespace Vexmor {

class PlayerPreferencesHelper {
public:
    enum class PlayerPreferencesType : int { SoundVolume = 0, MusicVolume = 1, Language = 2 };
    static const char* KeyOf(PlayerPreferencesType type);

    // Looks at the key only: a value that is present but unreadable still counts as existing,
    // though LoadDefault returns def for it.
    static bool IsExist(engine::Preferences& store, PlayerPreferencesType type) { return store.HasKey(KeyOf(type)); }
    // False when the store could not be written.
    template <class T>
    static bool Save(engine::Preferences& store, PlayerPreferencesType type, const T& value) {
        try {
            store.SetText(KeyOf(type), Utils::ToJson(value));
        } catch (const std::exception& e) {
            engine::Log::Error("preference {} was not stored: {}", KeyOf(type), e.what());
            return false;
        }
        return store.Flush();
    }
    template <class T>
    static T Load(engine::Preferences& store, PlayerPreferencesType type) {
        return LoadDefault(store, type, T{});
    }
    // A missing, empty or unreadable value gives def; nothing is reported or rewritten.
    template <class T>
    static T LoadDefault(engine::Preferences& store, PlayerPreferencesType type, T def) {
        std::string text = store.GetText(KeyOf(type));
        if (text.empty()) return def;
        try {
            return Utils::FromJson<T>(text);
        } catch (const JsonError&) {
            return def;
        }
    }
    // A missing value counts as def, so the first change stores def plus delta: with nothing
    // stored, def 5 and delta 2 save 7.
    template <class N>
    requires std::is_arithmetic_v<N>
    static void Change(engine::Preferences& store, PlayerPreferencesType type, N delta, N def) {
        if (!Save(store, type, LoadDefault<N>(store, type, def) + delta))
            engine::Log::Error("preference {} was not changed", KeyOf(type));
    }
    static void Remove(engine::Preferences& store, PlayerPreferencesType type);
    static void Clear(engine::Preferences& store);
};

class TempStorage {
public:
    enum class TempStorageVariableType : int { None = 0, InterstitialShowed = 1 };

    template <class E, class T>
    void Set(E key, T value) {
        _storage[Key(key)] = std::move(value);
    }
    // The type must match exactly, as std::any does not convert: a value set as int and loaded as
    // float gives 0. The pointer form of any_cast returns null on a mismatch where the reference
    // form would throw.
    template <class T, class E>
    T Load(E key) const {
        auto it = _storage.find(Key(key));
        if (it == _storage.end()) return T{};
        const T* v = std::any_cast<T>(&it->second);
        return v ? *v : T{};
    }
    // A missing key is filled with def, so later loads and IsExist find it. On a type mismatch def
    // is returned but the stored value stays.
    template <class T, class E>
    T LoadDefault(E key, T def) {
        auto it = _storage.find(Key(key));
        if (it == _storage.end()) {
            _storage[Key(key)] = def;
            return def;
        }
        const T* v = std::any_cast<T>(&it->second);
        return v ? *v : def;
    }
    template <class E>
    void Destroy(E key) {
        _storage.erase(Key(key));
    }
    template <class E>
    bool IsExist(E key) const {
        return _storage.count(Key(key)) > 0;
    }
    void Clear() { _storage.clear(); }

private:
    // Equal numbers of two enumerations are two keys.
    template <class E>
    static std::pair<std::type_index, int64_t> Key(E key) {
        static_assert(std::is_enum_v<E>);
        return {typeid(E), static_cast<int64_t>(key)};
    }
    std::map<std::pair<std::type_index, int64_t>, std::any> _storage;
};

}  // namespace Vexmor
