/*
 * Reads typed values from one section of a layered configuration. A getter starts from its
 * fallback and lets Each offer it the key from one layer after another, so the last acceptable
 * value wins. A value of the wrong kind or range is logged with its layer and changes nothing.
 */
#include "platform/sdk/ServiceSettings.h"

#include <cmath>

#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"

ServiceSettings::ServiceSettings(const ConfigFile& config, std::string section)
    : config_(config), section_(std::move(section)) {}

// If three layers hold 5, "x" and no entry for an Int key, the second is logged, the third is
// passed over and 5 stands.
template <class Accept>
void ServiceSettings::Each(std::string_view key, const char* wanted, Accept&& accept) const {
    for (const ConfigFile::Layer& layer : config_.layers()) {
        const JsonNode& section = layer.root[section_];
        if (!section.HasKey(key)) {
            continue;
        }
        if (!accept(section[key])) {
            Log::Warning(layer.where + ": \"" + section_ + "\"." + std::string(key) +
                         " is refused: it must be " + wanted);
        }
    }
}

std::string ServiceSettings::String(std::string_view key, const std::string& fallback) const {
    std::string value = fallback;
    Each(key, "a string", [&](const JsonNode& node) {
        if (!node.IsString()) {
            return false;
        }
        value = node.Value();
        return true;
    });
    return value;
}

bool ServiceSettings::Bool(std::string_view key, bool fallback) const {
    bool value = fallback;
    Each(key, "true or false", [&](const JsonNode& node) {
        if (!node.IsBool()) {
            return false;
        }
        value = node.AsBool();
        return true;
    });
    return value;
}

int ServiceSettings::Int(std::string_view key, int fallback, int min, int max) const {
    int value = fallback;
    const std::string wanted =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    Each(key, wanted.c_str(), [&](const JsonNode& node) {
        const double number = node.AsDouble();
        // The range is tested on the double, since casting a value that int cannot hold is
        // undefined. 2.5 is refused by the floor test, and so is NaN, which equals nothing.
        if (!node.IsNumber() || number != std::floor(number) || number < min || number > max) {
            return false;
        }
        value = static_cast<int>(number);
        return true;
    });
    return value;
}

double ServiceSettings::Seconds(std::string_view key, double fallback) const {
    double value = fallback;
    Each(key, "a number of seconds from 0 to 3600", [&](const JsonNode& node) {
        const double number = node.AsDouble();
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // refused.
        if (!node.IsNumber() || !(number >= 0 && number <= 3600)) {
            return false;
        }
        value = number;
        return true;
    });
    return value;
}

// A later layer's object replaces the earlier one whole, without merging keys; with none accepted
// the result is a default JsonNode.
JsonNode ServiceSettings::Object(std::string_view key) const {
    JsonNode value;
    Each(key, "an object", [&](const JsonNode& node) {
        if (!node.IsObject()) {
            return false;
        }
        value = node;
        return true;
    });
    return value;
}
