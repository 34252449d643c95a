#pragma once
// Checks that the decoder does not make: it reads a cut-off WAV or Ogg file as a shorter sound without a word.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

// Why the bytes are a truncated or broken WAV or Ogg file, or nothing when they look whole.
// Other formats pass: the decoder judges them.
std::optional<std::string> FindSoundFileDamage(std::span<const std::byte> bytes);

// A WAV whose sizes were left as placeholders (written to a pipe), with the sizes the file's length gives; none
// for any other file.
std::optional<std::vector<std::byte>> WithWaveSizesFilledIn(std::span<const std::byte> bytes);

}  // namespace engine::detail
