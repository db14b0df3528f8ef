#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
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
    const double scale = 0.55 / std::max(peak, 0.55);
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

}  // namespace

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
    clips.push_back(Clip("Upgrade", {{0, 0.14, G4, G4, 0.4, Wave::Soft, 9},
                                     {0.08, 0.14, C5, C5, 0.4, Wave::Soft, 9},
                                     {0.16, 0.14, E5, E5, 0.4, Wave::Soft, 9},
                                     {0.24, 0.14, G5, G5, 0.4, Wave::Soft, 9},
                                     {0.32, 0.4, C6, C6 * 1.01, 0.5, Wave::Sine, 5},
                                     {0.32, 0.4, E4 * 2, E4 * 2, 0.2, Wave::Soft, 5}}));
    return clips;
}

}  // namespace audio
