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

constexpr size_t ChunkHeader = 8;

// Where the data chunk begins, if there is one.
std::optional<size_t> FindDataChunk(std::span<const std::byte> bytes) {
    size_t at = 12;
    while (at + ChunkHeader <= bytes.size()) {
        if (HasTag(bytes, at, "data")) return at;
        uint64_t size = ReadLittle32(bytes, at + 4);
        at += ChunkHeader + size + (size & 1);
    }
    return std::nullopt;
}

// A WAV written to a pipe cannot go back to fill in its sizes, which stay as the placeholders the writer put:
// all ones, or zero in both the file's and the data's size.
bool SizeLeftOpen(std::span<const std::byte> bytes, size_t dataChunk) {
    const uint32_t size = ReadLittle32(bytes, dataChunk + 4);
    return size == 0xFFFFFFFF || (size == 0 && ReadLittle32(bytes, 4) == 0 && bytes.size() > dataChunk + ChunkHeader);
}

// Only the sample data matters: a cut into chunks after it loses no sound.
std::optional<std::string> CheckWave(std::span<const std::byte> bytes) {
    const std::optional<size_t> at = FindDataChunk(bytes);
    if (!at) return std::string("no data chunk");
    const uint64_t size = ReadLittle32(bytes, *at + 4);
    const uint64_t available = bytes.size() - *at - ChunkHeader;
    if (!SizeLeftOpen(bytes, *at) && size > available) {
        return fmt::format("truncated: the data chunk at byte {} declares {} bytes but {} follow", *at, size,
                           available);
    }
    return std::nullopt;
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

std::optional<std::vector<std::byte>> WithWaveSizesFilledIn(std::span<const std::byte> bytes) {
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return std::nullopt;
    const std::optional<size_t> data = FindDataChunk(bytes);
    if (!data || !SizeLeftOpen(bytes, *data) || bytes.size() > 0xFFFFFFFF) return std::nullopt;
    std::vector<std::byte> filled(bytes.begin(), bytes.end());
    auto put = [&filled](size_t at, uint64_t value) {
        for (size_t i = 0; i < 4; ++i) filled[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xff);
    };
    put(4, bytes.size() - 8);
    put(*data + 4, bytes.size() - *data - ChunkHeader);
    return filled;
}

std::optional<std::string> FindSoundFileDamage(std::span<const std::byte> bytes) {
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return CheckWave(bytes);
    if (HasTag(bytes, 0, "OggS")) return CheckOgg(bytes);
    return std::nullopt;
}

}  // namespace engine::detail
