#pragma once
// UTF-8 to code points for text from files, translations and players.

#include <string>
#include <string_view>

namespace engine {

// Stands in for bytes that are not UTF-8.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes UTF-8. Each maximal invalid subsequence (a stray byte, a truncated sequence, an overlong form,
// a surrogate, a value past U+10FFFF) becomes one ReplacementCharacter; nothing is dropped or read past the end.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
