#pragma once
// Interface texts by key in the current language, with each language's font and materials.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManagerLocal.h"
#include "framework/localization/Language.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/Singleton.h"

namespace Vexmor {

// The label a localizer fills is the interface's text.
using TextLabel = engine::Text;

struct LocalizationString {
    LocalizationString() = default;
    LocalizationString(std::string_view key, std::string text);
    static void Describe(engine::Fields<LocalizationString>& f) {
        f.Add("Key", &LocalizationString::Key);
        f.Add("Text", &LocalizationString::Text);
    }
    std::string Key;
    // "\n" written as a backslash and an n stands for a line break.
    std::string Text;
};

struct LocalizationLanguage {
    static void Describe(engine::Fields<LocalizationLanguage>& f);
    // A font file; empty keeps the label's font.
    const std::string& Font() const { return _font; }
    // Resource paths of font materials, for plain and for outlined labels.
    const std::string& PresetNormal() const { return _presetNormal; }
    const std::string& PresetOutline() const { return _presetOutline; }
    SystemLanguage Language() const { return _language; }
    const std::vector<LocalizationString>& Value() const { return _values; }

    void Clear() { _values.clear(); }
    // An empty key is refused with an error; an existing key is not replaced.
    void SetValue(std::string_view key, std::string val);
    // Reads the two font materials; one that is not named or cannot be read stays none (the record's error is
    // logged).
    void LoadPresets(engine::Resources& resources);
    // The material for a label, as loaded; none before LoadPresets or for a preset that could not be read.
    const engine::FontMaterial* Preset(bool outline) const { return outline ? _outline.get() : _normal.get(); }

    std::string _font, _presetNormal, _presetOutline;
    SystemLanguage _language = SystemLanguage::English;
    std::vector<LocalizationString> _values;

private:
    std::shared_ptr<const engine::FontMaterial> _normal, _outline;
};

struct LocalizationData {
    static void Describe(engine::Fields<LocalizationData>& f) {
        f.Add("Values", &LocalizationData::Values);
        f.Add("LanguageFiles", &LocalizationData::LanguageFiles);
    }
    std::vector<LocalizationLanguage> Values;
    // Language tables kept as data files of their own, added after Values at build.
    std::vector<std::string> LanguageFiles;
    void UpdateData() {}
};

// The lookup shared by the singleton and its two twins.
class LocalizationTable {
public:
    static constexpr const char* InvalidKey = "Invalid localization key";

    void Build(LocalizationData data, engine::World* world);
    bool Built() const { return _built; }
    const std::vector<std::pair<SystemLanguage, const LocalizationLanguage*>>& Dictionary() const {
        return _dictionary;
    }
    SystemLanguage Language() const { return _language; }
    void SetLanguage(SystemLanguage l) { _language = l; }

    const LocalizationLanguage* GetItem(SystemLanguage language) const;
    const LocalizationLanguage* GetCurrent() const;
    SystemLanguage SystemLanguageChoice(SystemLanguage device) const;
    std::string GetLocale(TextLabel* title, std::string_view key, bool outline, bool inEditor) const;
    std::string GetLocaleWithoutFont(std::string_view key) const;
    bool IsLocaleExist(std::string_view key) const;
    bool HasLanguage(SystemLanguage l) const;
    // Logs when the language before the change is not in the data.
    void NoteChangeFrom() const;

private:
    const LocalizationString* Find(const LocalizationLanguage* language, const std::string& lowered) const;
    LocalizationData _data;
    std::vector<std::pair<SystemLanguage, const LocalizationLanguage*>> _dictionary;
    SystemLanguage _language = SystemLanguage::English;
    bool _built = false;
};

class ChangeLocalizationEvent : public GameEvent {};

class LocalizationManager : public SingletonMono<LocalizationManager> {
public:
    static void Describe(engine::Fields<LocalizationManager>& f) {
        f.Add("LocalizationData", &LocalizationManager::LocalizationData);
    }

    Vexmor::LocalizationData LocalizationData;
    std::vector<std::function<void(SystemLanguage)>> OnUpdateLanguageEvent;

    SystemLanguage Language() const { return _table.Language(); }
    const LocalizationTable& Table() const { return _table; }
    std::string GetLocale(std::string_view key) const;
    std::string GetLocale(TextLabel* title, std::string_view key, bool outline) const;
    std::string GetLocaleWithoutFont(std::string_view key) const { return _table.GetLocaleWithoutFont(key); }
    bool IsLocaleExist(std::string_view key) const { return _table.IsLocaleExist(key); }
    void ChangeLanguage(SystemLanguage language, bool force);
    const LocalizationLanguage* GetItem(SystemLanguage l) const { return _table.GetItem(l); }
    const LocalizationLanguage* GetCurrent() const { return _table.GetCurrent(); }
    SystemLanguage SetSystemLanguage() const;

protected:
    void OnAwaken() override;

private:
    LocalizationTable _table;
};

// The controller twin: its data comes from its settings, built once at install.
class LocalizationController : public GameControllerMono {
public:
    class LocalizationControllerSettings : public GameControllerSettings {
    public:
        Vexmor::LocalizationData& LocalizationData() { return _localizationData; }
        void Create() { _localizationData = {}; }

    private:
        Vexmor::LocalizationData _localizationData;
    };
    LocalizationController& SetSettings(const LocalizationControllerSettings& s) {
        _settings = s;
        return *this;
    }
    bool IsInitialized() const { return _table.Built(); }
    SystemLanguage Language() const { return _table.Language(); }
    std::string GetLocale(TextLabel* title, std::string_view key, bool outline);
    std::string GetLocaleWithoutFont(std::string_view key);
    bool IsLocaleExist(std::string_view key);
    const LocalizationLanguage* GetItem(SystemLanguage l);
    const LocalizationLanguage* GetCurrent();
    void ChangeLanguage(SystemLanguage language, bool force);

protected:
    void OnInstall() override { Build(); }

private:
    void Build();
    LocalizationControllerSettings _settings;
    LocalizationTable _table;
};

// The scene-local twin.
class LocalizationManagerLocal : public engine::Component {
public:
    static void Describe(engine::Fields<LocalizationManagerLocal>& f) {
        f.Add("LocalizationData", &LocalizationManagerLocal::LocalizationData);
    }
    Vexmor::LocalizationData LocalizationData;
    void Awake() override { Initialize(); }
    void Initialize();
    bool IsInitialized() const { return _table.Built(); }
    SystemLanguage Language() const { return _table.Language(); }
    std::string GetLocale(TextLabel* title, std::string_view key, bool outline);
    std::string GetLocaleWithoutFont(std::string_view key);
    bool IsLocaleExist(std::string_view key);
    void ChangeLanguage(SystemLanguage language, bool force);

private:
    LocalizationTable _table;
};

class LocalizationTextUiLocalizer : public engine::Component {
public:
    static void Describe(engine::Fields<LocalizationTextUiLocalizer>& f);
    void OnEnable() override { Refresh(); }
    void Refresh();
    void SetUpper(bool a) {
        _upper = a;
        Refresh();
    }
    void SetText(std::string key, std::string beforeText = {}, std::string afterText = {});

    bool _upper = false;
    std::string _key, _beforeText, _afterText;
    engine::Ref<TextLabel> _text;
    bool _outlined = false;
};

class LocalizationTextUiLocalizerLocal : public LocalizationTextUiLocalizer {
public:
    static void Describe(engine::Fields<LocalizationTextUiLocalizerLocal>& f) {
        f.Add("_managerLocal", &LocalizationTextUiLocalizerLocal::_managerLocal);
    }
    void OnEnable() override { RefreshLocal(); }
    void RefreshLocal();
    engine::Ref<LocalizationManagerLocal> _managerLocal;
};

class LocalizationTextUiLocalizerRow : public engine::Component {
public:
    struct Loc {
        static void Describe(engine::Fields<Loc>& f) {
            f.Add("Key", &Loc::Key);
            f.Add("After", &Loc::After);
            f.Add("Before", &Loc::Before);
            f.Add("NoLocalizate", &Loc::NoLocalizate);
        }
        std::string Key, After, Before;
        bool NoLocalizate = false;
    };
    static void Describe(engine::Fields<LocalizationTextUiLocalizerRow>& f) {
        f.Add("_keys", &LocalizationTextUiLocalizerRow::_keys);
        f.Add("_text", &LocalizationTextUiLocalizerRow::_text);
        f.Add("_outlined", &LocalizationTextUiLocalizerRow::_outlined);
    }
    void OnEnable() override { Refresh(); }
    void Refresh();

    std::vector<Loc> _keys;
    engine::Ref<TextLabel> _text;
    bool _outlined = true;
};

// Capitals of Latin and Cyrillic letters; other text as it is.
std::string ToUpperText(std::string_view text);

}  // namespace Vexmor
