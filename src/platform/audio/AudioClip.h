#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// A named sound: 16-bit mono samples at SampleRate, shared by every source that plays it.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<std::int16_t> samples)
        : name_(std::move(name)),
          samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {}

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const {
        return samples_ ? static_cast<float>(samples_->size()) / SampleRate : 0.0f;
    }
    const std::shared_ptr<const std::vector<std::int16_t>>& samples() const { return samples_; }
    bool empty() const { return !samples_ || samples_->empty(); }

private:
    std::string name_;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

}  // namespace audio
