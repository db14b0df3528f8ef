/*
 * Play claims the first free voice, Render advances and sums the playing ones, and Stop or the end
 * of a clip that does not loop frees them. Callers hold an integer handle, which Find turns back
 * into a voice for Stop and IsPlaying. A playing voice has non-empty samples and a position inside
 * them; Play establishes this and Render relies on it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace audio {

namespace {

// A handle holds the voice in its low six bits and the play's generation above them.
constexpr int MixerVoiceBits = 6;
constexpr unsigned MixerVoiceMask = (1u << MixerVoiceBits) - 1;
constexpr unsigned MixerGenerationMask = 0xFFFFFFu;

}  // namespace

// Held to 1 through 64, as six bits of a handle carry the index: asking for 100 gives 64.
Mixer::Mixer(int voices)
    : voices_(
          static_cast<std::size_t>(std::clamp(voices, 1, static_cast<int>(MixerVoiceMask) + 1))) {}

int Mixer::Play(const AudioClip& clip, bool loop) {
    if (clip.empty()) {
        return 0;
    }
    const auto free =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; });
    if (free == voices_.end()) {
        return 0;  // every voice busy: this sound is dropped
    }
    free->samples = clip.samples();
    if (free->samples == nullptr || free->samples->empty()) {
        free->samples.reset();
        return 0;
    }
    free->position = 0;
    free->loop = loop;
    free->playing = true;
    free->generation = (free->generation + 1) & MixerGenerationMask;
    const auto index = static_cast<unsigned>(free - voices_.begin());
    // Adding one keeps 0 free for failure. Voice 3 on its second play gives (2 << 6 | 3) + 1 =
    // 132; Find takes 131 apart into index 3 and generation 2.
    return static_cast<int>((free->generation << MixerVoiceBits) | index) + 1;
}

const Mixer::Voice* Mixer::Find(int voice) const {
    if (voice <= 0) {
        return nullptr;
    }
    const unsigned handle = static_cast<unsigned>(voice - 1);
    const std::size_t index = handle & MixerVoiceMask;
    if (index >= voices_.size() || voices_[index].generation != (handle >> MixerVoiceBits)) {
        return nullptr;
    }
    return &voices_[index];
}

void Mixer::Stop(int voice) {
    if (const Voice* found = Find(voice); found != nullptr) {
        // Find returns a const voice, so its offset picks out the writable one.
        Voice& v = voices_[static_cast<std::size_t>(found - voices_.data())];
        v.playing = false;
        v.samples.reset();
    }
}

bool Mixer::IsPlaying(int voice) const {
    const Voice* found = Find(voice);
    return found != nullptr && found->playing;
}

void Mixer::Render(std::span<std::int16_t> out) {
    sum_.assign(out.size(), 0);
    for (Voice& v : voices_) {
        if (!v.playing) {
            continue;
        }
        const std::vector<std::int16_t>& s = *v.samples;
        std::size_t i = 0;
        while (i < out.size() && v.playing) {
            // At least 1, because position stays below the size; an empty looping clip would spin
            // here forever.
            const std::size_t n = std::min(out.size() - i, s.size() - v.position);
            for (std::size_t k = 0; k < n; ++k) {
                sum_[i + k] += s[v.position + k];
            }
            i += n;
            v.position += n;
            if (v.position >= s.size()) {
                v.position = 0;
                // The samples stay until the frame thread plays the voice again or stops
                // it: the audio thread frees nothing.
                v.playing = v.loop;
            }
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Clamped only after all voices are summed in 32 bits, so loud voices can cancel out
        // before the limit applies.
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], INT16_MIN, INT16_MAX));
    }
}

}  // namespace audio
