#include "engine/audio/detail/SoundFileCheck.h"

#include <cstdint>
#include <cstring>
#include <map>

#include <fmt/format.h>

namespace engine::detail {
namespace {

bool HasTag(std::span<const std::byte> bytes, size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

uint32_t ReadLittle32(std::span<const std::byte> bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Only the sample data matters: a cut into chunks after it loses no sound.
std::optional<std::string> CheckWave(std::span<const std::byte> bytes) {
    constexpr size_t ChunkHeader = 8;
    // A WAV written to a pipe cannot go back to fill in its sizes: the data then runs to the end of the file.
    constexpr uint32_t SizeLeftOpen = 0xFFFFFFFF;
    size_t at = 12;
    while (at + ChunkHeader <= bytes.size()) {
        uint64_t size = ReadLittle32(bytes, at + 4);
        uint64_t available = bytes.size() - at - ChunkHeader;
        if (HasTag(bytes, at, "data")) {
            const bool leftOpen = size == SizeLeftOpen || (size == 0 && ReadLittle32(bytes, 4) == 0);
            if (!leftOpen && size > available) {
                return fmt::format("truncated: the data chunk at byte {} declares {} bytes but {} follow", at, size,
                                   available);
            }
            return std::nullopt;
        }
        at += ChunkHeader + size + (size & 1);
    }
    return std::string("no data chunk");
}

// Walks the pages: each must be whole, and every stream that begins must reach its last page.
std::optional<std::string> CheckOgg(std::span<const std::byte> bytes) {
    constexpr size_t PageHeader = 27;
    constexpr auto BeginsStream = std::byte{2};
    constexpr auto EndsStream = std::byte{4};
    std::map<uint32_t, bool> ended;  // by stream serial
    size_t at = 0;
    while (at < bytes.size()) {
        if (!HasTag(bytes, at, "OggS")) return fmt::format("no Ogg page at byte {}", at);
        if (at + PageHeader > bytes.size()) return fmt::format("truncated: the page at byte {} is cut off", at);
        std::byte flags = bytes[at + 5];
        uint32_t serial = ReadLittle32(bytes, at + 14);
        size_t segments = static_cast<size_t>(bytes[at + 26]);
        size_t body = 0;
        if (at + PageHeader + segments > bytes.size()) {
            return fmt::format("truncated: the page at byte {} is cut off", at);
        }
        for (size_t i = 0; i < segments; ++i) body += static_cast<size_t>(bytes[at + PageHeader + i]);
        size_t end = at + PageHeader + segments + body;
        if (end > bytes.size()) return fmt::format("truncated: the page at byte {} is cut off", at);
        if ((flags & BeginsStream) != std::byte{0}) ended.emplace(serial, false);
        if ((flags & EndsStream) != std::byte{0}) ended[serial] = true;
        at = end;
    }
    for (auto& [serial, done] : ended) {
        if (!done) return fmt::format("truncated: stream {} ends without its last page", serial);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindSoundFileDamage(std::span<const std::byte> bytes) {
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return CheckWave(bytes);
    if (HasTag(bytes, 0, "OggS")) return CheckOgg(bytes);
    return std::nullopt;
}

}  // namespace engine::detail
