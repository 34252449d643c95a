#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device's language as a lower-case ISO 639 code ("en", "ru", "zh"), or empty when it is not known:
// SDL's preferred locales first, else $LANG.
std::string SystemLanguage();

// The language code of a locale name such as "pt_BR.UTF-8" or "de-AT"; empty for "C", "POSIX" or nothing.
std::string LanguageOfLocale(std::string_view locale);

}  // namespace engine
