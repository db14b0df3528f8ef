#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace audio {

namespace {

constexpr double Rate = AudioClip::SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;

enum class Wave { Sine, Soft, Triangle };

// One note: a pitch gliding from f0 to f1, a 4 ms attack and an exponential decay.
struct Note {
    double start;  // seconds
    double length;
    double f0;
    double f1;
    double gain;
    Wave wave = Wave::Sine;
    double decay = 6;  // per second
};

std::size_t SampleCount(const std::vector<Note>& notes) {
    double end = 0;
    for (const Note& n : notes) {
        end = std::max(end, n.start + n.length);
    }
    return static_cast<std::size_t>(end * Rate) + 1;
}

std::vector<std::int16_t> Render(const std::vector<Note>& notes) {
    std::vector<double> mix(SampleCount(notes), 0.0);
    for (const Note& n : notes) {
        double phase = 0;
        const auto first = static_cast<std::size_t>(n.start * Rate);
        const auto count = static_cast<std::size_t>(n.length * Rate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / Rate;
            const double f = n.f0 + (n.f1 - n.f0) * (t / n.length);
            phase += TwoPi * f / Rate;
            double s = std::sin(phase);
            if (n.wave == Wave::Soft) {
                s = 0.75 * s + 0.2 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
            } else if (n.wave == Wave::Triangle) {
                s = 2.0 / std::numbers::pi * std::asin(std::sin(phase));
            }
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (n.length - t) / 0.01);
            mix[first + i] += s * n.gain * attack * release * std::exp(-n.decay * t);
        }
    }
    double peak = 1e-9;
    for (double v : mix) {
        peak = std::max(peak, std::abs(v));
    }
    const double scale = SoundSynth::EffectPeak / std::max(peak, SoundSynth::EffectPeak);
    std::vector<std::int16_t> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [scale](double v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0));
    });
    return out;
}

// A clip whose samples are rendered when it first plays.
AudioClip Clip(std::string name, std::vector<Note> notes) {
    const std::size_t count = SampleCount(notes);
    return AudioClip(std::move(name), count, [notes = std::move(notes)] { return Render(notes); });
}

// A note of the music: a soft rise, a hold and a long fall, in a few partials.
struct Tone {
    double beat;   // start, beats from the loop's start
    double beats;  // length until the fall begins
    double pitch;  // Hz
    double gain;
    double attack;   // seconds
    double release;  // seconds
    // Strength of the second and third partials.
    double second = 0;
    double third = 0;
    // A second voice this many cents sharp widens a pad; 0 for none.
    double detuneCents = 0;
};

// Frequency of the note `semitones` from A4.
double Pitch(int semitones) {
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

// The music is made at a quarter of the clip's rate and then drawn out to it: its notes are
// low and soft, and a start-up four times cheaper keeps every scene quick to build.
constexpr int MusicOversampling = 4;
constexpr double MusicRate = Rate / MusicOversampling;

// The samples of `tone` at MusicRate, from its start to the end of its fall.
std::vector<float> RenderTone(const Tone& tone, double secondsPerBeat,
                              const std::vector<float>& sine) {
    const std::size_t mask = sine.size() - 1;
    const double hold = tone.beats * secondsPerBeat;
    const auto count = static_cast<std::size_t>((hold + tone.release) * MusicRate);
    const auto holdEnd = static_cast<std::size_t>(hold * MusicRate);
    const double attackSamples = std::max(1.0, tone.attack * MusicRate);
    const double releaseSamples = std::max(1.0, tone.release * MusicRate);
    const double step = tone.pitch * static_cast<double>(sine.size()) / MusicRate;
    const double step2 =
        tone.detuneCents != 0 ? step * std::pow(2.0, tone.detuneCents / 1200.0) : 0;
    // Plain pointers in the loops below: an unoptimised (sanitizer) build makes every scene,
    // and with it this music, and vector access there is a call per sample.
    const float* table = sine.data();
    auto at = [table, mask](double phase, int partial) {
        return static_cast<double>(table[static_cast<std::size_t>(phase * partial) & mask]);
    };
    std::vector<float> samples(count);
    float* to = samples.data();
    double phase = 0;  // in table steps
    double phase2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double envelope = std::min(1.0, static_cast<double>(i) / attackSamples);
        if (i > holdEnd) {
            // A smooth fall to silence over the release.
            const double x = static_cast<double>(i - holdEnd) / releaseSamples;
            envelope *= (1 - x) * (1 - x);
        }
        double s = at(phase, 1) + tone.second * at(phase, 2) + tone.third * at(phase, 3);
        if (step2 != 0) {
            s = 0.5 * (s + at(phase2, 1) + tone.second * at(phase2, 2));
            phase2 += step2;
        }
        phase += step;
        to[i] = static_cast<float>(s * envelope * tone.gain);
    }
    return samples;
}

// Adds the tones to the loop `mix` (at MusicRate), each tail wrapping round to the start.
// A tone heard more than once is made once.
void AddTones(std::vector<float>& mix, const std::vector<Tone>& tones, double secondsPerBeat,
              const std::vector<float>& sine) {
    std::map<std::vector<double>, std::vector<float>> made;
    for (const Tone& tone : tones) {
        const std::vector<double> key = {tone.beats,   tone.pitch,  tone.gain,  tone.attack,
                                         tone.release, tone.second, tone.third, tone.detuneCents};
        auto it = made.find(key);
        if (it == made.end()) {
            it = made.emplace(key, RenderTone(tone, secondsPerBeat, sine)).first;
        }
        const std::size_t loop = mix.size();
        float* to = mix.data();
        const float* from = it->second.data();
        std::size_t out = static_cast<std::size_t>(tone.beat * secondsPerBeat * MusicRate) % loop;
        for (std::size_t i = 0, n = it->second.size(); i < n; ++i) {
            to[out] += from[i];
            if (++out == loop) {
                out = 0;
            }
        }
    }
}

constexpr double Bpm = 76;
constexpr double SecondsPerBeat = 60.0 / Bpm;
constexpr int Bars = 8;
constexpr int BeatsPerBar = 4;

std::vector<std::int16_t> MusicSamples() {
    std::vector<float> sine(4096);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        sine[i] = static_cast<float>(std::sin(TwoPi * static_cast<double>(i) / sine.size()));
    }
    const auto length =
        static_cast<std::size_t>(Bars * BeatsPerBar * SecondsPerBeat * MusicRate + 0.5);
    std::vector<float> mix(length, 0.0f);

    // Notes as semitones from A4: C4 -9, D4 -7, E4 -5, F4 -4, G4 -2, A4 0, B4 2, C5 3 ...
    // A bar each: C, A minor, F, G, then C, E minor, F, G with a suspended fourth.
    const std::vector<std::vector<int>> chords = {
        {-9, -5, -2, 2}, {-12, -9, -5, -2},   {-16, -12, -9, -5}, {-14, -10, -7, -2},
        {-9, -5, -2, 2}, {-17, -14, -10, -5}, {-16, -12, -9, -5}, {-14, -9, -7, -2}};
    const std::vector<int> bass = {-21, -24, -28, -26, -21, -29, -28, -26};
    std::vector<Tone> tones;
    for (int bar = 0; bar < Bars; ++bar) {
        const double beat = bar * BeatsPerBar;
        const auto at = static_cast<std::size_t>(bar);
        for (int note : chords[at]) {
            tones.push_back({beat, 3.6, Pitch(note), 0.07, 0.9, 1.6, 0.25, 0, 7});
        }
        tones.push_back({beat, 3.2, Pitch(bass[at]), 0.16, 0.08, 1.2, 0.3});
        // A soft second bass note, a fifth up, on the third beat.
        tones.push_back({beat + 2, 1.4, Pitch(bass[at] + 7), 0.08, 0.08, 0.9, 0.2});
    }

    // The tune, in the notes of the pentatonic scale of C so that no step jars on a chord:
    // (beat, beats, note). The second half answers the first and ends on the way home.
    struct MelodyNote {
        double beat;
        double beats;
        int note;
    };
    const std::vector<MelodyNote> melody = {
        {0, 1.5, 7},     {1.5, 0.5, 5}, {2, 2, 3},   {4, 1, 0},     {5, 1, 3},      {6, 2, 5},
        {8, 1.5, 3},     {9.5, 0.5, 0}, {10, 1, -2}, {11, 1, 0},    {12, 3, -2},    {16, 1.5, 7},
        {17.5, 0.5, 10}, {18, 2, 7},    {20, 1, 5},  {21, 1, 3},    {22, 2, 5},     {24, 1.5, 3},
        {25.5, 0.5, 5},  {26, 1, 3},    {27, 1, 0},  {28, 2.5, -2}, {30.5, 0.5, 0}, {31, 1, -5}};
    for (const MelodyNote& n : melody) {
        tones.push_back({n.beat, n.beats * 0.9, Pitch(n.note), 0.12, 0.03, 0.9, 0.18, 0.06});
    }
    AddTones(mix, tones, SecondsPerBeat, sine);

    // A soft echo of everything, three eighths later. The second time round carries the
    // echo of the loop's end on into its start, as it sounds when the loop plays again.
    const auto delay = static_cast<std::size_t>(1.5 * SecondsPerBeat * MusicRate);
    constexpr float Feedback = 0.3f;
    const std::size_t n = mix.size();
    float* dry = mix.data();
    std::vector<float> echoes(n, 0.0f);
    float* echo = echoes.data();
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            echo[(i + delay) % n] = Feedback * (dry[i] + echo[i]);
        }
    }

    float peak = 1e-9f;
    for (std::size_t i = 0; i < n; ++i) {
        dry[i] += echo[i];
        const float level = dry[i] < 0 ? -dry[i] : dry[i];
        peak = level > peak ? level : peak;
    }
    // Drawn out to the clip's rate between neighbouring samples, the last towards the first.
    // The peak is scaled to MusicPeak, so no sample leaves the 16-bit range.
    const float scale = static_cast<float>(SoundSynth::MusicPeak * 32767.0) / peak;
    std::vector<std::int16_t> samples(n * MusicOversampling);
    std::int16_t* out = samples.data();
    for (std::size_t i = 0; i < n; ++i) {
        const float from = dry[i] * scale;
        const float to = dry[i + 1 < n ? i + 1 : 0] * scale;
        for (int k = 0; k < MusicOversampling; ++k) {
            const float v = from + (to - from) * static_cast<float>(k) / MusicOversampling;
            *out++ = static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
        }
    }
    return samples;
}

}  // namespace

AudioClip SoundSynth::MakeMusic() {
    // Half a minute of samples, made when a sound device first plays them: the silent
    // output of a headless run never does.
    const auto length =
        static_cast<std::size_t>(Bars * BeatsPerBar * SecondsPerBeat * MusicRate + 0.5);
    return AudioClip("Music", length * MusicOversampling, &MusicSamples);
}

std::vector<AudioClip> SoundSynth::MakeEffects() {
    const double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.5, B5 = 987.77, E6 = 1318.5;
    const double G4 = 392.0, A4 = 440.0, E4 = 329.63, Eb4 = 311.13, Bb3 = 233.08;
    std::vector<AudioClip> clips;
    clips.push_back(Clip("Click", {{0, 0.06, 1400, 700, 0.8, Wave::Sine, 60}}));
    clips.push_back(Clip("Exit", {{0, 0.12, E5, E5, 0.6, Wave::Soft, 14},
                                  {0.09, 0.18, A4, A4 * 0.97, 0.6, Wave::Soft, 12}}));
    clips.push_back(Clip("Continue", {{0, 0.12, C5, C5, 0.5, Wave::Soft, 12},
                                      {0.07, 0.12, E5, E5, 0.5, Wave::Soft, 12},
                                      {0.14, 0.22, G5, G5, 0.55, Wave::Soft, 10}}));
    clips.push_back(Clip("Letter", {{0, 0.09, 880, 1040, 0.7, Wave::Triangle, 30}}));
    clips.push_back(Clip("Correct", {{0, 0.25, C5, C5, 0.45, Wave::Soft, 8},
                                     {0.06, 0.25, E5, E5, 0.45, Wave::Soft, 8},
                                     {0.12, 0.25, G5, G5, 0.45, Wave::Soft, 8},
                                     {0.18, 0.34, C6, C6, 0.5, Wave::Sine, 7}}));
    clips.push_back(Clip("Wrong", {{0, 0.14, Eb4, Eb4 * 0.98, 0.6, Wave::Triangle, 10},
                                   {0.13, 0.22, Bb3, Bb3 * 0.96, 0.6, Wave::Triangle, 9}}));
    // A bright two-note chime with a glassy top: a word dropping into the jar.
    clips.push_back(Clip("ExtraWord", {{0, 0.1, G5, G5 * 1.01, 0.45, Wave::Sine, 18},
                                       {0.08, 0.28, C6 * 1.5, C6 * 1.5, 0.35, Wave::Sine, 11},
                                       {0.08, 0.2, E6, E6, 0.2, Wave::Soft, 14}}));
    clips.push_back(Clip("Purchased", {{0, 0.08, B5, B5, 0.6, Wave::Sine, 20},
                                       {0.07, 0.3, E6, E6, 0.6, Wave::Sine, 9}}));
    // A shell cracking: two quick high snaps falling in pitch, then a soft pop.
    clips.push_back(Clip("Egg", {{0, 0.035, 2600, 900, 0.6, Wave::Triangle, 70},
                                 {0.03, 0.05, 2000, 700, 0.5, Wave::Triangle, 55},
                                 {0.07, 0.12, 620, 480, 0.45, Wave::Soft, 25}}));
    clips.push_back(Clip("Upgrade", {{0, 0.14, G4, G4, 0.4, Wave::Soft, 9},
                                     {0.08, 0.14, C5, C5, 0.4, Wave::Soft, 9},
                                     {0.16, 0.14, E5, E5, 0.4, Wave::Soft, 9},
                                     {0.24, 0.14, G5, G5, 0.4, Wave::Soft, 9},
                                     {0.32, 0.4, C6, C6 * 1.01, 0.5, Wave::Sine, 5},
                                     {0.32, 0.4, E4 * 2, E4 * 2, 0.2, Wave::Soft, 5}}));
    return clips;
}

}  // namespace audio
