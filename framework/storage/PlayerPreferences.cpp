/*
 * Gives each setting the fixed key its text is stored under, and deletes one entry or the whole
 * store, with a flush after each deletion.
 */
#include "framework/storage/PlayerPreferences.h"

namespace Vexmor {

const char* PlayerPreferencesHelper::KeyOf(PlayerPreferencesType type) {
    // These strings are the stored keys: a renamed one no longer finds values saved before.
    switch (type) {
        case PlayerPreferencesType::SoundVolume:
            return "SoundVolume";
        case PlayerPreferencesType::MusicVolume:
            return "MusicVolume";
        case PlayerPreferencesType::Language:
            return "Language";
    }
    return "Unknown";
}

void PlayerPreferencesHelper::Remove(engine::Preferences& store, PlayerPreferencesType type) {
    if (!store.HasKey(KeyOf(type))) return;
    store.DeleteKey(KeyOf(type));
    store.Flush();
}

void PlayerPreferencesHelper::Clear(engine::Preferences& store) {
    store.DeleteAll();
    store.Flush();
}

}  // namespace Vexmor
