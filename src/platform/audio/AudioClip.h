#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// A named sound: 16-bit mono samples at SampleRate, shared by every source that plays it.
// A clip may be made from a recipe instead of samples: its length is known at once, and its
// samples are made the first time anything asks for them, so that start-up does not pay
// for sounds that are not played yet.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    using Recipe = std::function<std::vector<std::int16_t>()>;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<std::int16_t> samples)
        : name_(std::move(name)), data_(std::make_shared<Data>()) {
        data_->count = samples.size();
        data_->samples = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    }
    // A clip of `sampleCount` samples that `recipe` makes when first asked.
    AudioClip(std::string name, std::size_t sampleCount, Recipe recipe)
        : name_(std::move(name)), data_(std::make_shared<Data>()) {
        data_->count = sampleCount;
        data_->recipe = std::move(recipe);
    }

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return data_ ? static_cast<float>(data_->count) / SampleRate : 0.0f; }
    // The samples (made now when the clip is made from a recipe that has not run yet).
    const std::shared_ptr<const std::vector<std::int16_t>>& samples() const {
        static const std::shared_ptr<const std::vector<std::int16_t>> none;
        if (!data_) {
            return none;
        }
        if (!data_->samples) {
            std::vector<std::int16_t> made =
                data_->recipe ? data_->recipe() : std::vector<std::int16_t>{};
            made.resize(data_->count);
            data_->samples = std::make_shared<const std::vector<std::int16_t>>(std::move(made));
            data_->recipe = nullptr;
        }
        return data_->samples;
    }
    bool empty() const { return !data_ || data_->count == 0; }
    // True once the samples exist.
    bool made() const { return data_ && data_->samples != nullptr; }

private:
    // Shared by every copy of the clip, so that the recipe runs once for all of them.
    struct Data {
        std::size_t count = 0;
        Recipe recipe;
        std::shared_ptr<const std::vector<std::int16_t>> samples;
    };

    std::string name_;
    std::shared_ptr<Data> data_;
};

}  // namespace audio
