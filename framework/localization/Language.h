#pragma once
// Language codes: the values of the device's system-language list, as stored in the "Language" preference.

#include <string>
#include <string_view>

namespace Vexmor {

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

// The code of an ISO 639 language ("en", "ru"); Unknown for anything else.
SystemLanguage LanguageOfIso(std::string_view iso);
// The device's language.
SystemLanguage DeviceLanguage();
const char* NameOf(SystemLanguage language);

}  // namespace Vexmor
