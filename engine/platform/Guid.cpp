/*
 * Fills 16 bytes from four 32-bit draws, then overwrites the version and variant bits; ToString
 * prints the bytes in order. The generator overload only adapts std::mt19937 to the function form.
 */
#include "engine/platform/Guid.h"

namespace engine {
namespace {
constexpr std::uint8_t VersionFour = 0x40;
constexpr std::uint8_t VariantRfc = 0x80;
}  // namespace

Guid Guid::New(const std::function<std::uint32_t()>& next) {
    Guid guid;
    for (size_t i = 0; i < guid.bytes.size(); i += 4) {
        std::uint32_t bits = next();
        // The lowest byte goes first, independent of the machine: 0x04030201 is stored as 01 02 03
        // 04.
        for (size_t k = 0; k < 4; ++k) guid.bytes[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    // The fixed bits replace random ones, so this must follow the filling loop. Here 0xab becomes
    // 0x4b.
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0f) | VersionFour);
    // Keeps six random bits, so 0xff becomes 0xbf and the printed digit is 8, 9, a or b.
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3f) | VariantRfc);
    return guid;
}

Guid Guid::New(std::mt19937& random) {
    return New([&random] { return static_cast<std::uint32_t>(random()); });
}

std::string Guid::ToString() const {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace engine
