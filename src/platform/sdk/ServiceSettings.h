#pragma once

#include <string>
#include <string_view>

#include "platform/text/JsonNode.h"

class ConfigFile;

// One section of config/services ("push", "referral", ...), member by member: each member
// comes from the last layer that sets it, so that a data-folder file overriding one member
// keeps the others of the assets' file. A member of the wrong type is refused with a warning
// line naming the file and the key, and the fallback (or an earlier layer's value) is kept.
class ServiceSettings {
public:
    ServiceSettings(const ConfigFile& config, std::string section);

    const std::string& section() const { return section_; }
    // The text of a string member; `fallback` when no layer sets one.
    std::string String(std::string_view key, const std::string& fallback = "") const;
    // A JSON true or false.
    bool Bool(std::string_view key, bool fallback) const;
    // A whole number from `min` to `max`.
    int Int(std::string_view key, int fallback, int min, int max) const;
    // A number of seconds from 0 to an hour.
    double Seconds(std::string_view key, double fallback) const;
    // An object member (the absent node when no layer sets an object).
    JsonNode Object(std::string_view key) const;

private:
    template <class Accept>
    void Each(std::string_view key, const char* wanted, Accept&& accept) const;

    const ConfigFile& config_;
    std::string section_;
};
