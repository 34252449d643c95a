/*
 * Encodes interleaved 16-bit samples as a WAV held in memory. EncodeWav hands libsndfile the
 * callbacks from GrowingIo together with a Growing as their user pointer. Writes, seeks and length
 * queries then act on that one vector and position as if they were a file on disk.
 */
#include "engine/audio/SoundWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <sndfile.h>

namespace engine {
namespace {

// libsndfile writes into this in memory.
struct Growing {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;
};

SF_VIRTUAL_IO GrowingIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) { return static_cast<sf_count_t>(static_cast<Growing*>(u)->bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* u) {
        auto* g = static_cast<Growing*>(u);
        const auto size = static_cast<sf_count_t>(g->bytes.size());
        g->position = whence == SEEK_SET ? offset : whence == SEEK_CUR ? g->position + offset : size + offset;
        return g->position;
    };
    io.read = [](void* out, sf_count_t count, void* u) {
        auto* g = static_cast<Growing*>(u);
        // Reads stop at the end of what is held: with 10 bytes, position 8 and count 4, n is 2.
        const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(g->bytes.size()) - g->position, 0, count);
        std::memcpy(out, g->bytes.data() + g->position, static_cast<size_t>(n));
        g->position += n;
        return n;
    };
    io.write = [](const void* data, sf_count_t count, void* u) {
        auto* g = static_cast<Growing*>(u);
        // The vector grows only when a write passes its end; after a seek back the bytes are
        // overwritten in place. With 100 bytes held, 4 bytes written at 40 keep the size, while 4
        // written at 98 make it 102.
        if (g->bytes.size() < static_cast<size_t>(g->position + count))
            g->bytes.resize(static_cast<size_t>(g->position + count));
        std::memcpy(g->bytes.data() + g->position, data, static_cast<size_t>(count));
        g->position += count;
        return count;
    };
    io.tell = [](void* u) { return static_cast<Growing*>(u)->position; };
    return io;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int channels, int sampleRate) {
    Growing file;
    SF_VIRTUAL_IO io = GrowingIo();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!out) throw std::runtime_error(fmt::format("cannot make a WAV: {}", sf_strerror(nullptr)));
    sf_write_short(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing completes the file through the callbacks, sizes in the header included, so the bytes
    // are taken only afterwards.
    sf_close(out);
    return file.bytes;
}

}  // namespace engine
