/*
 * Turns a recipe into a mono clip, and a clip into WAV bytes. A layer starts as a list of events,
 * rendered with noise or oscillators into a buffer of its own, which is filtered, driven, echoed
 * and added to the mix. The mix is then echoed, folded to the clip's length, freed of its offset,
 * faded if it is a one-shot, and levelled last. Length and seed are read before the layers, which
 * depend on both. Random draws follow a fixed order from the seed, so reordering them changes how
 * a recipe sounds.
 */
#include "tools/bake/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/audio/SoundWriter.h"
#include "tools/bake/Levels.h"
#include "tools/bake/Synth.h"

namespace bake {
namespace {

constexpr float Rate = SampleRate;
constexpr float MaxLength = 60;
// A loop renders this much past its end, then folds it back onto its start.
constexpr float LoopTail = 4;
// A one-shot's last moment fades out, so that a cut tail cannot click.
constexpr float EndFade = 0.02f;
// Filters sweeping their cutoff recompute their coefficients this often, in samples.
constexpr size_t SweepStep = 32;

const std::map<std::string, NoiseColor, std::less<>> NoiseColors = {
    {"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}};
const std::map<std::string, Wave, std::less<>> Waves = {
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}};

// Formants of spoken vowels in Hz (F1, F2, F3), for cartoon voices.
const std::map<char, std::array<float, 3>> Vowels = {{'a', {730, 1090, 2440}},
                                                     {'e', {530, 1840, 2480}},
                                                     {'i', {270, 2290, 3010}},
                                                     {'o', {570, 840, 2410}},
                                                     {'u', {300, 870, 2240}}};
constexpr std::array<float, 3> FormantGains = {1.0f, 0.6f, 0.3f};
constexpr std::array<float, 3> FormantWidths = {90, 110, 140};

size_t ToSamples(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * Rate); }

// An exponential glide from range.x to range.y over sweep seconds, then held.
float Glide(engine::Vec2 range, float t, float sweep) {
    // A sweep of zero goes straight to range.y and avoids the division.
    const float k = sweep > 0 ? std::clamp(t / sweep, 0.0f, 1.0f) : 1.0f;
    // Equal times cover equal ratios: 200 to 800 Hz passes 400 halfway, not 500. range.x must not
    // be zero.
    return range.x * std::pow(range.y / range.x, k);
}

// One note or hit of a layer.
struct Event {
    float start = 0;
    float noteOff = 0;              // seconds after start
    std::vector<float> pitches{1};  // Hz for notes; for a tone without notes, factors on its pitch
    float pitchFactor = 1;
    float gain = 1;
};

// "C4", "F#3", "Bb2" to Hz.
std::optional<float> NoteFrequency(std::string_view name) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !steps.count(name[0])) return std::nullopt;
    int semitone = steps.at(name[0]);
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // The length is compared first, so "C#" fails here before name[2] is read as a digit.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    // MIDI numbering: C4 is 12 * 5 + 0 = 60, nine semitones below A4 (69, 440 Hz), giving about
    // 261.6 Hz. Cb4 comes out as 59, the same as B3.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Steps of one beat each: a note, a chord (C4+E4+G4), "-" holding the one before, "." resting; "|" marks bars.
std::vector<Event> ParseNotes(const Field& f, float start, float beat) {
    // With a beat of 0.5 and a start of 0, "C4 - . E4" gives C4 at 0 held for 1 s, then E4 at step
    // 3, which is 1.5 s.
    std::vector<Event> events;
    std::istringstream in(f.String());
    std::string token;
    int step = 0;
    bool holding = false;
    while (in >> token) {
        if (token == "|") continue;
        if (token == "-") {
            // After a rest, or before the first note, there is nothing to lengthen; the step still
            // passes in silence.
            if (holding) events.back().noteOff += beat;
        } else if (token == ".") {
            holding = false;
        } else {
            Event e;
            e.start = start + static_cast<float>(step) * beat;
            e.noteOff = beat;
            // A new event holds a pitch factor of 1, which would sound here as an extra 1 Hz
            // voice.
            e.pitches.clear();
            std::istringstream chord(token);
            std::string note;
            while (std::getline(chord, note, '+')) {
                auto hz = NoteFrequency(note);
                if (!hz) f.Fail(fmt::format("\"{}\" is not a note such as C4, F#3 or Bb2", note));
                e.pitches.push_back(*hz);
            }
            events.push_back(e);
            holding = true;
        }
        ++step;
    }
    if (events.empty()) f.Fail("no notes");
    return events;
}

Envelope ParseEnvelope(const Field& layer) {
    Envelope e;
    if (!layer.Has("envelope")) return e;
    const Field f = layer["envelope"];
    f.Keys({"attack", "decay", "sustain", "release"});
    e.attack = f.Number("attack", e.attack, 0, MaxLength);
    e.decay = f.Number("decay", e.decay, 0, MaxLength);
    // Naming a decay makes the sound die away unless a sustain is given too; with neither, the
    // level stays at 1 and the default decay has no effect.
    e.sustain = f.Number("sustain", f.Has("decay") ? 0.0f : 1.0f, 0, 1);
    e.release = f.Number("release", e.release, 0, MaxLength);
    return e;
}

class SoundBaker {
public:
    explicit SoundBaker(const RecipeFile& recipe) : _root(recipe.Root()) {}

    Clip Run() {
        _root.Keys({"length", "loop", "loudness", "peak", "seed", "layers", "delay"});
        _length = _root["length"].Number(0.01f, MaxLength);
        Clip clip;
        clip.loop = _root.Has("loop") && _root["loop"].Bool();
        _seed = static_cast<std::uint64_t>(_root.Int("seed", 1, 0, 1 << 30));
        // A one-shot gets no tail, so whatever rings past its length is dropped as it is rendered.
        // A 2 s loop is mixed in 6 s.
        std::vector<float> mix(ToSamples(_length + (clip.loop ? LoopTail : 0)), 0.0f);
        const Field layers = _root["layers"];
        if (layers.Size() == 0) layers.Fail("no layers");
        for (size_t i = 0; i < layers.Size(); ++i) AddLayer(layers[i], i, mix);
        ApplyDelay(_root, mix);

        const size_t n = ToSamples(_length);
        // For a 2 s loop n is 88200, so mix sample 100000 lands on 11800; a 1 s loop gathers five
        // turns. A one-shot's mix is exactly n long and is copied as it is.
        clip.samples.assign(n, 0.0f);
        // A loop's tail (releases, echoes) continues at its start, as it would when played round.
        for (size_t i = 0; i < mix.size(); ++i) clip.samples[i % n] += mix[i];
        // Before the fade, since filtering afterwards could lift the last samples off zero again.
        RemoveOffset(clip);
        if (!clip.loop) {
            // The fade counts back from the end, so the last sample becomes exactly 0. A shorter
            // sound is faded over its whole length.
            const size_t fade = std::min(n, ToSamples(EndFade));
            for (size_t i = 0; i < fade; ++i)
                clip.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
        // Last, because folding, offset removal and the fade all change the loudness and peak
        // measured here.
        Level(clip);
        return clip;
    }

private:
    void AddLayer(const Field& f, size_t index, std::vector<float>& mix) {
        f.Keys({"noise", "tone", "pitch", "notes", "beat", "detune", "gain", "start", "duration", "sweep", "envelope",
                "filter", "drive", "delay", "repeat"});
        if (f.Has("noise") == f.Has("tone")) f.Fail("a layer needs one of \"noise\" or \"tone\"");
        // The index gives the layers separate streams, seeded 1000, 1001 and so on for seed 1, so
        // more draws in one layer leave the others alone.
        Rng rng(_seed * 1000 + index);
        const float start = f.Number("start", 0, 0, _length);
        // In a 3 s sound, a start of 1 leaves a default duration of 2 s, and the sweep follows it.
        // The release comes after the duration, so a one-shot layer that lasts to the end has its
        // release cut off.
        const float duration = f.Number("duration", _length - start, 0, MaxLength);
        const float sweep = f.Number("sweep", duration, 0, MaxLength);
        const Envelope envelope = ParseEnvelope(f);

        std::vector<Event> events;
        if (f.Has("notes")) {
            if (!f.Has("tone")) f["notes"].Fail("notes need a tone");
            events = ParseNotes(f["notes"], start, f["beat"].Number(0.01f, 10));
        } else {
            events.push_back({start, duration});
        }
        events = Repeated(f, events, rng);

        std::vector<float> layer(mix.size(), 0.0f);
        if (f.Has("noise")) {
            const NoiseColor color = Lookup(NoiseColors, f["noise"]);
            for (const Event& e : events) {
                // A seed per event keeps overlapping copies from being the same noise, which would
                // add up in step.
                Noise noise(color, rng.Next());
                Render(e, envelope, layer, [&](float) { return noise.Next(); });
            }
        } else {
            const Wave wave = Lookup(Waves, f["tone"]);
            // Notes carry Hz in their events, so the layer's pitch is a neutral 1; without notes
            // the pitch carries Hz and the event holds the factor 1. Either way the product in the
            // render loop is in Hz.
            const engine::Vec2 pitch = f.Has("notes") ? engine::Vec2{1} : f["pitch"].Range(1, 20000);
            std::vector<float> detune{0};
            if (f.Has("detune")) {
                // A given list replaces the 0: [-7, 7] makes two voices with none at the true
                // pitch.
                detune.clear();
                for (size_t i = 0; i < f["detune"].Size(); ++i) detune.push_back(f["detune"][i].Number(-1200, 1200));
            }
            for (const Event& e : events) {
                // A chord of three notes with two detunes makes six voices. Random starting phases
                // keep them from peaking together at the first sample.
                std::vector<std::pair<Oscillator, float>> voices;
                for (float hz : e.pitches) {
                    for (float cents : detune)
                        voices.emplace_back(Oscillator(wave, rng.Unit()), hz * std::exp2(cents / 1200));
                }
                // Voices out of step add in power, so dividing by the root keeps a chord about as
                // loud as one note: six voices are scaled by about 0.41.
                const float norm = 1 / std::sqrt(static_cast<float>(voices.size()));
                Render(e, envelope, layer, [&](float t) {
                    const float base = Glide(pitch, t, sweep) * e.pitchFactor;
                    float sum = 0;
                    for (auto& [osc, factor] : voices) sum += osc.Next(base * factor, Rate);
                    return sum * norm;
                });
            }
        }
        if (f.Has("filter")) {
            const Field filters = f["filter"];
            if (filters.IsArray()) {
                for (size_t i = 0; i < filters.Size(); ++i) ApplyFilter(filters[i], start, layer);
            } else {
                ApplyFilter(filters, start, layer);
            }
        }
        // After the filters, so the overtones that drive adds are not filtered off, and before the
        // gain, which therefore does not alter how hard the layer is driven.
        const float drive = f.Number("drive", 0, 0, 100);
        if (drive > 0) {
            for (float& s : layer) s = Drive(s, drive);
        }
        ApplyDelay(f, layer);
        const float gain = f.Number("gain", 1, 0, 100);
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += gain * layer[i];
    }

    template <class T>
    static T Lookup(const std::map<std::string, T, std::less<>>& table, const Field& f) {
        auto it = table.find(f.String());
        if (it == table.end()) {
            std::string names;
            for (const auto& [name, value] : table) names += (names.empty() ? "" : ", ") + name;
            f.Fail(fmt::format("expected one of {}", names));
        }
        return it->second;
    }

    // Copies of every event, spread in time, pitch and gain: the shards of glass, the pellets of a shot.
    std::vector<Event> Repeated(const Field& f, const std::vector<Event>& events, Rng& rng) const {
        if (!f.Has("repeat")) return events;
        const Field r = f["repeat"];
        r.Keys({"count", "every", "jitter", "pitch", "gain"});
        // The count includes the first copy, which is jittered and varied like the rest.
        const int count = r["count"].Int(1, 1000);
        const float every = r.Number("every", 0, 0, MaxLength), jitter = r.Number("jitter", 0, 0, MaxLength);
        const engine::Vec2 pitch = r.Has("pitch") ? r["pitch"].Range(0.01f, 100) : engine::Vec2{1};
        const engine::Vec2 gain = r.Has("gain") ? r["gain"].Range(0, 10) : engine::Vec2{1};
        std::vector<Event> out;
        for (const Event& e : events) {
            for (int k = 0; k < count; ++k) {
                Event copy = e;
                // With every at 0.1 and jitter at 0.05, the copy with k = 3 starts 0.3 to 0.35 s
                // after its event.
                copy.start += static_cast<float>(k) * every + rng.Range(0, jitter);
                // Spread evenly in ratio: for 0.5 to 2, a draw of 0.5 gives 0.5 * 4^0.5 = 1, not
                // 1.25.
                copy.pitchFactor *= pitch.x * std::pow(pitch.y / pitch.x, rng.Unit());
                copy.gain *= rng.Range(gain.x, gain.y);
                // Checked after all three draws, so dropping a copy does not shift the random
                // values of later ones. A copy kept past the end of a one-shot starts beyond the
                // buffer, and Render writes nothing for it.
                if (copy.start < _length + LoopTail) out.push_back(copy);
            }
        }
        return out;
    }

    // Adds to out, so overlapping events sum. The source is called once per sample in order, as
    // oscillators and noise move on with each call; t restarts at 0 for the event, and a pitch
    // glide with it.
    template <class Source>
    static void Render(const Event& e, const Envelope& envelope, std::vector<float>& out, Source&& source) {
        const size_t first = ToSamples(e.start);
        const size_t last = std::min(out.size(), ToSamples(e.start + e.noteOff + envelope.release) + 1);
        for (size_t i = first; i < last; ++i) {
            const float t = static_cast<float>(i - first) / Rate;
            out[i] += source(t) * envelope.At(t, e.noteOff) * e.gain;
        }
    }

    void ApplyFilter(const Field& f, float start, std::vector<float>& samples) const {
        f.Keys({"type", "cutoff", "q", "sweep", "vowel"});
        const std::string type = f["type"].String();
        // Measured from the layer's start, not per event: a filter sweep runs once across all the
        // layer's notes.
        const float sweep = f.Number("sweep", _length - start, 0, MaxLength);
        const size_t first = ToSamples(start);
        if (type == "formant") {
            const std::string vowels = f["vowel"].String();
            if (vowels.empty() || vowels.size() > 2 ||
                !std::all_of(vowels.begin(), vowels.end(), [](char c) { return Vowels.count(c) > 0; })) {
                f["vowel"].Fail("expected a vowel (a, e, i, o, u), or two to glide between");
            }
            // One letter makes both ends the same, so the formants stand still; "ai" takes F1 from
            // 730 to 270 Hz.
            const auto& from = Vowels.at(vowels.front());
            const auto& to = Vowels.at(vowels.back());
            // The bands run side by side on the unfiltered input, so their sum needs a buffer of
            // its own; in series they would leave almost nothing.
            std::vector<float> out(samples.size(), 0.0f);
            for (size_t k = 0; k < 3; ++k) {
                Biquad band;
                for (size_t i = first; i < samples.size(); ++i) {
                    if ((i - first) % SweepStep == 0) {
                        const float hz = Glide({from[k], to[k]}, static_cast<float>(i - first) / Rate, sweep);
                        // Q is centre over width: 730 / 90 is about 8.1 for the first formant of
                        // a.
                        band.Set(FilterType::Bandpass, hz, hz / FormantWidths[k], Rate);
                    }
                    out[i] += FormantGains[k] * band.Process(samples[i]);
                }
            }
            // The bands pass a narrow slice each; bring the sum back near the level of the source.
            for (float& s : out) s *= 4;
            samples = std::move(out);
            return;
        }
        static const std::map<std::string, FilterType, std::less<>> types = {
            {"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}};
        const FilterType kind = Lookup(types, f["type"]);
        const engine::Vec2 cutoff = f["cutoff"].Range(10, 20000);
        const float q = f.Number("q", 0.707f, 0.1f, 50);
        Biquad filter;
        for (size_t i = first; i < samples.size(); ++i) {
            if ((i - first) % SweepStep == 0)
                filter.Set(kind, Glide(cutoff, static_cast<float>(i - first) / Rate, sweep), q, Rate);
            samples[i] = filter.Process(samples[i]);
        }
    }

    static void ApplyDelay(const Field& f, std::vector<float>& samples) {
        if (!f.Has("delay")) return;
        const Field d = f["delay"];
        d.Keys({"time", "feedback", "mix"});
        // With the default feedback and mix, a click of 1 is followed by echoes of 0.3, 0.09 and
        // 0.027. Feedback stays below 1 so that they die away.
        AddDelay(samples, Rate, d["time"].Number(0.001f, 10), d.Number("feedback", 0.3f, 0, 0.95f),
                 d.Number("mix", 0.3f, 0, 1));
    }

    // A blocker of very low frequencies; a loop is run round twice so that the filter has no start at its seam.
    static void RemoveOffset(Clip& clip) {
        const size_t n = clip.samples.size();
        float x1 = 0, y1 = 0;
        const float pole = 1 - 2 * engine::math::Pi * 10 / Rate;
        // The first round of a loop just brings x1 and y1 to their state at its end; samples are
        // written in the second round, which thus still reads the originals.
        for (int pass = clip.loop ? 0 : 1; pass < 2; ++pass) {
            for (size_t i = 0; i < n; ++i) {
                const float x = clip.samples[i];
                const float y = x - x1 + pole * y1;
                x1 = x;
                y1 = y;
                if (pass == 1) clip.samples[i] = y;
            }
        }
    }

    void Level(Clip& clip) const {
        const float peak = PeakDb(clip.samples);
        if (peak < -150) _root["layers"].Fail("the layers make no sound");
        const float target = _root.Number("loudness", -16, -60, 0);
        const float ceiling = _root.Number("peak", -1, -60, -0.1f);
        // The smaller gain wins: a loudness of -30 and a peak of -10 allow 14 and 9 dB at the
        // default targets, so 9 is used and the sound stays 5 dB short of its loudness.
        const float gainDb = std::min(target - LoudnessDb(clip.samples, SampleRate, clip.loop), ceiling - peak);
        const float gain = std::pow(10.0f, gainDb / 20);
        for (float& s : clip.samples) s *= gain;
    }

    Field _root;
    float _length = 1;
    std::uint64_t _seed = 1;
};

}  // namespace

Clip BakeSound(const RecipeFile& recipe) { return SoundBaker(recipe).Run(); }

std::vector<std::uint8_t> WriteWav(const Clip& clip) {
    std::vector<std::int16_t> pcm(clip.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Clamped before scaling, as 1.5 would become 49151 and not fit in 16 bits.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767));
    }
    return engine::EncodeWav(pcm, 1, SampleRate);
}

}  // namespace bake
