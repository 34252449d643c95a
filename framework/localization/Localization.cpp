/*
 * Looks up interface texts by key in the current language and puts them on labels, together with
 * the language's font and material. LocalizationTable does the lookup over data it owns, and the
 * manager, the controller and the scene-local manager each wrap a table of their own. A table has
 * to be built before it can find texts; a language change then sets the new language and refreshes
 * the enabled labels. The localizer components pull their text from a manager, when enabled as
 * well as on refresh. Keys are compared without regard to ASCII case.
 */
#include "framework/localization/Localization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/World.h"
#include "framework/storage/PlayerPreferences.h"

namespace Vexmor {

namespace {
// Works byte by byte; the unsigned char parameter keeps bytes above 0x7F from reaching tolower as
// negative numbers, which is undefined.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
std::string LineBreaks(std::string text) {
    // Two characters shrink to one at the found position, so the search resumes just behind the
    // new line break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}
bool InEditor(engine::World& world) { return world.Platform().IsEditor(); }
// The stored or device language, then the refresh of the labels.
template <class Owner>
void RefreshLabels(engine::World& world) {
    std::vector<LocalizationTextUiLocalizer*> singles;
    world.FindAll(singles);
    // Scene-local localizers derive from this class but take their text from their own manager
    // through RefreshLocal, so they are passed over. Disabled labels can be skipped because
    // OnEnable refreshes them.
    for (auto* l : singles)
        if (!dynamic_cast<LocalizationTextUiLocalizerLocal*>(l) && l->IsActiveAndEnabled()) l->Refresh();
    std::vector<LocalizationTextUiLocalizerRow*> rows;
    world.FindAll(rows);
    for (auto* r : rows)
        if (r->IsActiveAndEnabled()) r->Refresh();
}
}  // namespace

// Keys filled in through the described fields do not pass through here, which is why Find lowers
// the stored key again.
LocalizationString::LocalizationString(std::string_view key, std::string text)
    : Key(Lower(key)), Text(std::move(text)) {}

void LocalizationLanguage::Describe(engine::Fields<LocalizationLanguage>& f) {
    f.Add("_font", &LocalizationLanguage::_font);
    f.Add("_presetNormal", &LocalizationLanguage::_presetNormal);
    f.Add("_presetOutline", &LocalizationLanguage::_presetOutline);
    f.Add("_language", &LocalizationLanguage::_language);
    f.Add("_values", &LocalizationLanguage::_values);
}

void LocalizationLanguage::SetValue(std::string_view key, std::string val) {
    if (key.empty()) {
        engine::Log::Error("Key is empty, val {}", val);
        return;
    }
    // A repeated key is appended behind the earlier one, and Find stops at the first match, so the
    // earlier text stays in effect.
    _values.emplace_back(key, std::move(val));
}

void LocalizationLanguage::LoadPresets(engine::Resources& resources) {
    _normal = _presetNormal.empty() ? nullptr : resources.LoadRecord<engine::FontMaterial>(_presetNormal);
    _outline = _presetOutline.empty() ? nullptr : resources.LoadRecord<engine::FontMaterial>(_presetOutline);
}

// Takes its own copy of the data. Without a world, only the tables in Values are used: no language
// files are read and no font materials are loaded.
void LocalizationTable::Build(LocalizationData data, engine::World* world) {
    _data = std::move(data);
    if (world) {
        // Files must be appended before the dictionary is filled, since it holds pointers into
        // Values and a growing vector would invalidate them. Standing after the inline tables, a
        // file loses to an inline table of the same language.
        for (const std::string& path : _data.LanguageFiles)
            if (auto language = world->Resources().LoadRecord<LocalizationLanguage>(path))
                _data.Values.push_back(*language);
        for (LocalizationLanguage& l : _data.Values) l.LoadPresets(world->Resources());
    }
    _dictionary.clear();
    for (const LocalizationLanguage& l : _data.Values) {
        bool seen =
            std::any_of(_dictionary.begin(), _dictionary.end(), [&](auto& e) { return e.first == l.Language(); });
        if (seen)
            engine::Log::Error("the language {} is in the texts twice; the first one counts", NameOf(l.Language()));
        else
            _dictionary.emplace_back(l.Language(), &l);
    }
    _built = true;
}

// A language without a table gets the first table in the data, whatever its language; the result
// is null only when the dictionary is empty.
const LocalizationLanguage* LocalizationTable::GetItem(SystemLanguage language) const {
    for (auto& [l, table] : _dictionary)
        if (l == language) return table;
    return _dictionary.empty() ? nullptr : _dictionary.front().second;
}

// Unlike GetItem, has no fallback: null means the current language has no table, and GetLocale
// then leaves the label's font alone.
const LocalizationLanguage* LocalizationTable::GetCurrent() const {
    for (const LocalizationLanguage& l : _data.Values)
        if (l.Language() == _language) return &l;
    return nullptr;
}

bool LocalizationTable::HasLanguage(SystemLanguage l) const {
    return std::any_of(_data.Values.begin(), _data.Values.end(), [&](auto& v) { return v.Language() == l; });
}

// The substitutions come before the check, so a Ukrainian device gets Russian if that table exists
// and English otherwise. English is returned without checking for its table.
SystemLanguage LocalizationTable::SystemLanguageChoice(SystemLanguage device) const {
    if (device == SystemLanguage::Ukrainian) device = SystemLanguage::Russian;
    if (device == SystemLanguage::ChineseSimplified || device == SystemLanguage::ChineseTraditional)
        device = SystemLanguage::Chinese;
    return HasLanguage(device) ? device : SystemLanguage::English;
}

// Reads the language still in force, so callers run it before SetLanguage.
void LocalizationTable::NoteChangeFrom() const {
    bool known = std::any_of(_dictionary.begin(), _dictionary.end(), [&](auto& e) { return e.first == _language; });
    if (!known) engine::Log::Info("Language not exist , so set default {}", NameOf(_language));
}

// The caller passes the key already lowered; only the stored keys are lowered here, one by one in
// a linear search.
const LocalizationString* LocalizationTable::Find(const LocalizationLanguage* language,
                                                  const std::string& lowered) const {
    if (!language) return nullptr;
    for (const LocalizationString& s : language->Value())
        if (Lower(s.Key) == lowered) return &s;
    return nullptr;
}

std::string LocalizationTable::GetLocale(TextLabel* title, std::string_view key, bool outline, bool inEditor) const {
    const LocalizationLanguage* current = GetCurrent();
    // The material is applied only along with a font, so a language that names no font leaves both
    // as they are on the label.
    if (title && current && !current->Font().empty()) {
        title->SetFont(current->Font());
        if (const engine::FontMaterial* material = current->Preset(outline)) title->SetFontMaterial(*material);
    }
    if (key.empty()) {
        // The only case where the label's text is set here; otherwise the caller sets it from the
        // returned string.
        if (title) title->SetText(InvalidKey);
        return InvalidKey;
    }
    std::string lowered = Lower(key);
    if (_dictionary.empty()) return "";
    const LocalizationString* found = Find(GetItem(_language), lowered);
    // An entry with empty text counts as missing and goes on to the fallback.
    if (found && !found->Text.empty()) return LineBreaks(found->Text);
    const LocalizationString* english = Find(GetItem(SystemLanguage::English), lowered);
    // Comes before the English fallback, so a gap shows up in the editor. With "Play" missing in
    // French but present in English, the editor gets "No localization for key: play", while
    // elsewhere an error is logged and the English text returned.
    if (inEditor) return "No localization for key: " + lowered;
    engine::Log::Error("{} No localization for key: {}", NameOf(_language), lowered);
    return english ? LineBreaks(english->Text) : "[No localization]";
}

// Has no English fallback and logs nothing; an entry with empty text is returned as empty, and the
// notice keeps the key's original case.
std::string LocalizationTable::GetLocaleWithoutFont(std::string_view key) const {
    if (key.empty()) return InvalidKey;
    std::string lowered = Lower(key);
    if (const LocalizationString* s = Find(GetItem(_language), lowered)) return LineBreaks(s->Text);
    return "No localization for key: " + std::string(key);
}

// Tells only that an entry exists: one with empty text counts too, and a language without a table
// is answered from the first table.
bool LocalizationTable::IsLocaleExist(std::string_view key) const {
    return !key.empty() && Find(GetItem(_language), Lower(key)) != nullptr;
}

void LocalizationManager::OnAwaken() {
    // The table comes first, because both ways of choosing a language below ask which languages it
    // has.
    _table.Build(LocalizationData, &GetWorld());
    engine::Preferences* prefs = &GetWorld().Preferences();
    using Type = PlayerPreferencesHelper::PlayerPreferencesType;
    if (prefs && PlayerPreferencesHelper::IsExist(*prefs, Type::Language)) {
        auto stored = PlayerPreferencesHelper::LoadDefault(*prefs, Type::Language, static_cast<SystemLanguage>(0));
        // Forced, because the table starts out in English: a stored English would otherwise count
        // as no change and skip the refresh and the listeners.
        ChangeLanguage(_table.HasLanguage(stored) ? stored : SystemLanguage::English, true);
        return;
    }
    ChangeLanguage(SetSystemLanguage(), false);
}

// Only works out the choice; OnAwaken passes it to ChangeLanguage.
SystemLanguage LocalizationManager::SetSystemLanguage() const {
    SystemLanguage device = LanguageOfIso(GetWorld().Platform().Language());
    return _table.SystemLanguageChoice(device);
}

std::string LocalizationManager::GetLocale(std::string_view key) const {
    // With no label there is nothing to style, so the outline argument has no effect here.
    return _table.GetLocale(nullptr, key, true, InEditor(GetWorld()));
}

std::string LocalizationManager::GetLocale(TextLabel* title, std::string_view key, bool outline) const {
    return _table.GetLocale(title, key, outline, InEditor(GetWorld()));
}

void LocalizationManager::ChangeLanguage(SystemLanguage language, bool force) {
    if (language == _table.Language() && !force) return;
    _table.NoteChangeFrom();
    _table.SetLanguage(language);
    RefreshLabels<LocalizationManager>(GetWorld());
    // Walks a copy, so a listener may add or remove entries during the calls. The language is set
    // and the labels refreshed by then.
    auto listeners = OnUpdateLanguageEvent;
    for (auto& l : listeners) l(language);
}

// Runs once, from install or from the first lookup before it; settings replaced after that do not
// reach the table.
void LocalizationController::Build() {
    if (_table.Built()) return;
    _table.Build(_settings.LocalizationData(), &GetWorld());
}
std::string LocalizationController::GetLocale(TextLabel* title, std::string_view key, bool outline) {
    Build();
    return _table.GetLocale(title, key, outline, InEditor(GetWorld()));
}
std::string LocalizationController::GetLocaleWithoutFont(std::string_view key) {
    Build();
    return _table.GetLocaleWithoutFont(key);
}
bool LocalizationController::IsLocaleExist(std::string_view key) {
    Build();
    return _table.IsLocaleExist(key);
}
const LocalizationLanguage* LocalizationController::GetItem(SystemLanguage l) {
    Build();
    return _table.GetItem(l);
}
const LocalizationLanguage* LocalizationController::GetCurrent() {
    Build();
    return _table.GetCurrent();
}
void LocalizationController::ChangeLanguage(SystemLanguage language, bool force) {
    if (language == _table.Language() && !force) return;
    _table.NoteChangeFrom();
    _table.SetLanguage(language);
    RefreshLabels<LocalizationController>(GetWorld());
}

// Called by Awake and by each lookup, so a label enabled before this component awakes still gets
// its text. Later edits to LocalizationData have no effect on the built table.
void LocalizationManagerLocal::Initialize() {
    if (!_table.Built()) _table.Build(LocalizationData, &GetWorld());
}
std::string LocalizationManagerLocal::GetLocale(TextLabel* title, std::string_view key, bool outline) {
    Initialize();
    return _table.GetLocale(title, key, outline, InEditor(GetWorld()));
}
std::string LocalizationManagerLocal::GetLocaleWithoutFont(std::string_view key) {
    Initialize();
    return _table.GetLocaleWithoutFont(key);
}
bool LocalizationManagerLocal::IsLocaleExist(std::string_view key) {
    Initialize();
    return _table.IsLocaleExist(key);
}
void LocalizationManagerLocal::ChangeLanguage(SystemLanguage language, bool force) {
    // Fills the dictionary first, as NoteChangeFrom checks the old language against it.
    Initialize();
    if (language == _table.Language() && !force) return;
    _table.NoteChangeFrom();
    _table.SetLanguage(language);
    RefreshLabels<LocalizationManagerLocal>(GetWorld());
}

void LocalizationTextUiLocalizer::Describe(engine::Fields<LocalizationTextUiLocalizer>& f) {
    f.Add("_upper", &LocalizationTextUiLocalizer::_upper);
    f.Add("_key", &LocalizationTextUiLocalizer::_key);
    f.Add("_beforeText", &LocalizationTextUiLocalizer::_beforeText);
    f.Add("_afterText", &LocalizationTextUiLocalizer::_afterText);
    f.Add("_text", &LocalizationTextUiLocalizer::_text);
    f.Add("_outlined", &LocalizationTextUiLocalizer::_outlined);
}

void LocalizationTextUiLocalizer::Refresh() {
    LocalizationManager* m = LocalizationManager::Of(GetWorld());
    if (!m) return;
    TextLabel* label = _text.Get();
    std::string text = _beforeText + m->GetLocale(label, _key, _outlined) + _afterText;
    // Capitals are applied after joining, so they cover the looked-up text and both surrounding
    // parts.
    if (_upper) text = ToUpperText(text);
    if (label) label->SetText(text);
}

void LocalizationTextUiLocalizer::SetText(std::string key, std::string beforeText, std::string afterText) {
    _key = std::move(key);
    // Stored already in capitals when _upper is set, so switching it off later changes only the
    // looked-up part.
    _beforeText = _upper ? ToUpperText(beforeText) : std::move(beforeText);
    _afterText = _upper ? ToUpperText(afterText) : std::move(afterText);
    Refresh();
}

// Takes the manager from the component's own reference instead of the singleton; with none set,
// the label keeps its text.
void LocalizationTextUiLocalizerLocal::RefreshLocal() {
    LocalizationManagerLocal* m = _managerLocal.Get();
    if (!m) return;
    TextLabel* label = _text.Get();
    std::string text = _beforeText + m->GetLocale(label, _key, _outlined) + _afterText;
    if (_upper) text = ToUpperText(text);
    if (label) label->SetText(text);
}

void LocalizationTextUiLocalizerRow::Refresh() {
    LocalizationManager* m = LocalizationManager::Of(GetWorld());
    if (!m) return;
    TextLabel* label = _text.Get();
    std::string text;
    for (const Loc& l : _keys)
        text += " " + l.Before + (l.NoLocalizate ? l.Key : m->GetLocale(label, l.Key, _outlined)) + l.After;
    if (label) label->SetText(text);
}

// The result has as many bytes as the input, since each letter handled keeps its encoded length.
std::string ToUpperText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(std::toupper(c));
            continue;
        }
        // Two-byte Cyrillic: а..я (U+0430..U+044F) and ѐ..џ (U+0450..U+045F).
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            // Joins five bits of the lead byte and six of the next: я is D1 8F, giving 0x44F. Less
            // 0x20 that is 0x42F, written back as D0 AF, so the lead byte can change too.
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            // Steps over the second byte, which has already been written.
            ++i;
            continue;
        }
        // Other scripts pass through byte by byte, as does a Cyrillic lead byte at the very end of
        // the text.
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace Vexmor
