/*
 * Checks that sound files decode to the right channels, rate, frames and samples, and that damaged
 * or odd ones fail with a message naming the file. Sounds are made in memory as WAV bytes, or
 * encoded to Ogg through a temporary file, then cut or overwritten at chosen offsets before they
 * reach Decode. Load and TryLoad are tried on real paths: Decode reports failure by throwing
 * AudioClipError, while TryLoad gives null and logs. The byte offsets used here rely on Wav
 * writing a 44-byte header before 16-bit samples.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;
using audiotest::Sine;
using audiotest::Wav;

namespace {

// The process id keeps parallel test runs apart, but within one process the same name gives the
// same path, so callers choose different names or remove the file first.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tervansk-audio-" + std::to_string(::getpid()) + "-" + name);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::byte> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function, not a vector.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = std::as_bytes(std::span(raw));
    return {bytes.begin(), bytes.end()};
}

// An Ogg Vorbis file, written as the content bake writes its sounds.
std::vector<std::byte> Ogg(const std::vector<int16_t>& samples, int channels, int rate) {
    auto path = TempPath("encode.ogg");
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // With a null handle, sf_strerror tells why the last open failed. The empty result then has to
    // be caught by the caller.
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return {};
    // The count is in frames, not samples, hence the division by channels: 44100 stereo samples
    // are 22050 frames.
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    // Closing writes out the encoder's last pages, so the file may only be read back after it.
    sf_close(f);
    auto bytes = ReadFile(path);
    std::filesystem::remove(path);
    return bytes;
}

// Gives an empty string when decoding succeeds, so a search for any expected words then fails.
// Exceptions of other types are not caught and fail the test.
std::string DecodeError(const std::vector<std::byte>& bytes, const std::string& fileName) {
    try {
        AudioClip::Decode(bytes, fileName, "x");
    } catch (const AudioClipError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(AudioClip, DecodesWavAndOggWithTheirShape) {
    auto stereo = Sine(22050, 0.5f, 440, 2);
    auto wav = AudioClip::Decode(Wav(stereo, 2, 22050), "a.wav", "ui_click");
    EXPECT_EQ(wav->Name(), "ui_click");
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->SampleRate(), 22050);
    // Half a second at 22050 Hz is 11025 frames; the 22050 interleaved samples are twice that.
    EXPECT_EQ(wav->Frames(), 11025);
    EXPECT_FLOAT_EQ(wav->Length(), 0.5f);
    // 16-bit WAV is lossless, so the samples must match exactly.
    EXPECT_EQ(wav->Samples(), stereo);
    // A longer sound, read in several blocks, is kept in the room it takes, not in the room the reading grew to.
    auto longer = AudioClip::Decode(Wav(Sine(40000, 1.0f), 1, 40000), "c.wav", "long");
    EXPECT_EQ(longer->Frames(), 40000);
    EXPECT_EQ(longer->Samples().capacity(), longer->Samples().size());

    auto ogg = AudioClip::Decode(Ogg(Sine(44100, 1.0f), 1, 44100), "b.ogg", "music");
    EXPECT_EQ(ogg->Channels(), 1);
    EXPECT_EQ(ogg->SampleRate(), 44100);
    // Vorbis codes in blocks, but the last page states where the sound ends, so the length comes
    // back exact.
    EXPECT_EQ(ogg->Frames(), 44100);
    // Lossy, but the tone survives: its peak stays near the half scale it was written at.
    int16_t peak = *std::max_element(ogg->Samples().begin(), ogg->Samples().end());
    EXPECT_NEAR(peak, 16384, 1500);
}

TEST(AudioClip, LoadReadsAFileByPath) {
    auto path = TempPath("load.wav");
    WriteFile(path, Wav(Sine(8000, 0.25f), 1, 8000));
    auto clip = AudioClip::Load(path.string(), "step");
    EXPECT_EQ(clip->Frames(), 2000);
    std::filesystem::remove(path);
}

TEST(AudioClip, BadFilesGiveAnErrorNamingTheFile) {
    auto wav = Wav(Sine(8000, 0.25f), 1, 8000);
    auto ogg = Ogg(Sine(44100, 1.0f), 1, 44100);
    // Ogg returns nothing if encoding failed; stop here rather than cut an empty vector.
    ASSERT_GT(ogg.size(), 200u);

    // 2000 samples take 4000 bytes; 3000 remain while the header still promises 4000.
    auto cutWav = std::vector<std::byte>(wav.begin(), wav.end() - 1000);
    auto cutOggMidPage = std::vector<std::byte>(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() * 2 / 3));
    // Cut where a page begins: every page is whole, but the stream never ends.
    std::string text(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    // Each Ogg page starts with the letters OggS, so the last match is the start of the final
    // page, the one that marks the end of the stream.
    size_t lastPage = text.rfind("OggS");
    auto cutOggAtPage = std::vector<std::byte>(ogg.begin(), ogg.begin() + static_cast<long>(lastPage));
    auto garbage = std::vector<std::byte>(300, std::byte{0x5a});
    auto sixChannels = Wav(Sine(8000, 0.1f, 440, 6), 6, 8000);
    // 36 bytes hold the RIFF header (12) and the format chunk (24), and stop just where the data
    // chunk would begin.
    auto noData = std::vector<std::byte>(wav.begin(), wav.begin() + 36);

    struct Case {
        const char* fileName;
        std::vector<std::byte> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut.wav", cutWav, "truncated"},
        {"cut-mid-page.ogg", cutOggMidPage, "truncated"},
        {"cut-at-page.ogg", cutOggAtPage, "truncated"},
        {"garbage.wav", garbage, "not a readable sound file"},
        {"empty.ogg", {}, "not a readable sound file"},
        {"surround.wav", sixChannels, "6 channels"},
        {"header-only.wav", noData, "no data chunk"},
    };
    for (const auto& c : cases) {
        std::string error = DecodeError(c.bytes, c.fileName);
        EXPECT_NE(error.find(c.fileName), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.fileName << ": " << error;
    }
}

TEST(AudioClip, OtherWritersFilesSayWhatIsWrongOrPlayWhole) {
    // Written to a pipe, a WAV's sizes stay as placeholders: the data runs to the end of the file.
    const auto samples = Sine(8000, 0.25f);
    for (uint32_t placeholder : {0xFFFFFFFFu, 0u}) {
        auto piped = Wav(samples, 1, 8000);
        // Offset 4 holds the RIFF size and offset 40 the data size, both little-endian, so the
        // lowest byte is written first.
        for (size_t at : {size_t{4}, size_t{40}}) {
            for (int i = 0; i < 4; ++i)
                piped[at + static_cast<size_t>(i)] = static_cast<std::byte>(placeholder >> (8 * i));
        }
        // The 4000 bytes actually present decide the length, whichever placeholder stands in the
        // header.
        auto clip = AudioClip::Decode(piped, "piped.wav", "x");
        EXPECT_EQ(clip->Frames(), 2000) << placeholder;
    }

    // An Ogg whose pages are whole but whose sound is not: the bodies of the pages after the headers are spoilt.
    // The message says what is wrong and gives no made-up length.
    auto damaged = Ogg(Sine(44100, 1.0f), 1, 44100);
    size_t page = 0;
    // Walks the pages: a 27-byte header whose last byte counts the segments, a table with one
    // length byte for each, then the body. Segments of 255, 255 and 10 put the body at offset 30
    // and the next page at 550.
    for (size_t at = 0; at + 27 <= damaged.size(); ++page) {
        const auto segments = static_cast<size_t>(damaged[at + 26]);
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<size_t>(damaged[at + 27 + i]);
        const size_t start = at + 27 + segments;
        // Only bodies change. Headers and segment tables stay intact, so the walk still finds the
        // next page.
        if (page >= 2) {
            for (size_t i = start; i < start + body; ++i) damaged[i] = std::byte{0x5a};
        }
        at = start + body;
    }
    // At least three pages means at least one body was really overwritten.
    ASSERT_GE(page, 3u);
    const std::string error = DecodeError(damaged, "damaged.ogg");
    EXPECT_NE(error.find("damaged.ogg"), std::string::npos) << error;
    // This number is the largest signed 64-bit value, 2^63 - 1, which libsndfile uses as its
    // maximum count; it must not be shown as a length.
    EXPECT_EQ(error.find("9223372036854775807"), std::string::npos) << error;
    EXPECT_NE(error.find("holds no sound that can be decoded"), std::string::npos) << error;
    EXPECT_NE(error.find("holds no sound that can be decoded"), std::string::npos) << error;
}

TEST(AudioClip, TryLoadLogsAndTheGameGoesOnWithoutTheSound) {
    auto path = TempPath("broken.wav");
    auto wav = Wav(Sine(8000, 0.25f), 1, 8000);
    // The header and 56 bytes of sound remain: 28 samples of the 2000 promised.
    WriteFile(path, std::vector<std::byte>(wav.begin(), wav.begin() + 100));
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    EXPECT_EQ(AudioClip::TryLoad(path.string(), "broken"), nullptr);
    EXPECT_EQ(AudioClip::TryLoad(TempPath("missing.wav").string(), "missing"), nullptr);
    // The listener holds a reference to the local errors, so it has to go before that vector does.
    Log::RemoveListener(listener);
    // One error for each failed call, in the order of the calls.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos);
    EXPECT_NE(errors[1].find("missing.wav"), std::string::npos);
    std::filesystem::remove(path);
}
