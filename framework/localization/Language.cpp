/*
 * Turns ISO 639 codes and the device's setting into SystemLanguage values, and those values into
 * printable names. Two constant tables carry the data: one is searched by code, the other is
 * indexed by the enum's number. The enum is also registered with the engine's type registry, under
 * the same spellings as the name table. A new language therefore has to be added to the enum, to
 * both name lists and, if it has a code, to the code table.
 */
#include "framework/localization/Language.h"

#include <array>
#include <utility>

#include "engine/core/Types.h"
#include "engine/platform/SystemLanguage.h"

namespace Vexmor {

namespace {
// Position is the enum value: English is 10 and stands eleventh here. An insertion in the enum
// without one at the same place here shifts the names after it.
constexpr std::array<const char*, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};
// Several codes may lead to one language: "no" and "nb" both give Norwegian, "sh", "sr" and "hr"
// give SerboCroatian. ChineseSimplified and ChineseTraditional have no code, so "zh" gives plain
// Chinese.
constexpr std::pair<const char*, SystemLanguage> kIso[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}};
}  // namespace

SystemLanguage LanguageOfIso(std::string_view iso) {
    // The match is exact and case-sensitive: "en" is found, while "EN" and "en-US" run through the
    // table and end as Unknown.
    for (auto& [code, language] : kIso)
        if (iso == code) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage() { return LanguageOfIso(engine::SystemLanguage()); }

const char* NameOf(SystemLanguage language) {
    // A negative value becomes a huge index in this cast, so the single upper bound check below
    // covers both ends of the range.
    auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

}  // namespace Vexmor

namespace Vexmor {
void RegisterLanguageEnum() {
    // The macro makes the name and the value from one token, so the two cannot disagree within an
    // entry.
    std::initializer_list<std::pair<const char*, SystemLanguage>> members = {
#define L(n) {#n, SystemLanguage::n}
        L(Afrikaans),
        L(Arabic),
        L(Basque),
        L(Belarusian),
        L(Bulgarian),
        L(Catalan),
        L(Chinese),
        L(Czech),
        L(Danish),
        L(Dutch),
        L(English),
        L(Estonian),
        L(Faroese),
        L(Finnish),
        L(French),
        L(German),
        L(Greek),
        L(Hebrew),
        L(Hungarian),
        L(Icelandic),
        L(Indonesian),
        L(Italian),
        L(Japanese),
        L(Korean),
        L(Latvian),
        L(Lithuanian),
        L(Norwegian),
        L(Polish),
        L(Portuguese),
        L(Romanian),
        L(Russian),
        L(SerboCroatian),
        L(Slovak),
        L(Slovenian),
        L(Spanish),
        L(Swedish),
        L(Thai),
        L(Turkish),
        L(Ukrainian),
        L(Vietnamese),
        L(ChineseSimplified),
        L(ChineseTraditional),
        L(Unknown)
#undef L
    };
    engine::Types::Global().RegisterEnum<SystemLanguage>("SystemLanguage", members);
}
}  // namespace Vexmor
