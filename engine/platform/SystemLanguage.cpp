/*
 * Reduces a locale name to its bare lower-case language code, trying SDL's first preferred locale
 * and turning to LANG only when that gives no code.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <SDL.h>

namespace engine {

std::string LanguageOfLocale(std::string_view locale) {
    // "pt_BR.UTF-8" is cut at the underscore to "pt"; without a separator the whole name is kept.
    std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language.empty() || language == "C" || language == "POSIX") return {};
    if (!std::all_of(language.begin(), language.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        return {};
    }
    std::string code(language);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return std::tolower(static_cast<unsigned char>(c)); });
    return code;
}

std::string SystemLanguage() {
    std::string language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) language = LanguageOfLocale(locales[0].language);
        // The code has already been copied into a std::string, so the list can go.
        SDL_free(locales);
    }
    if (language.empty()) {
        const char* lang = std::getenv("LANG");
        if (lang) language = LanguageOfLocale(lang);
    }
    return language;
}

}  // namespace engine
