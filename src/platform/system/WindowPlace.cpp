/*
 * Stores the window's position and size as a small JSON object and reads it back. Read checks each
 * number against the limits of WindowPlace and gives up on the whole file when one fails, so a
 * caller gets a complete place or none.
 */
#include "platform/system/WindowPlace.h"

#include <exception>
#include <string>

#include "platform/storage/FileIO.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"
#include "platform/text/JsonWriter.h"

namespace {

// The file is tiny; anything larger is not ours.
constexpr std::size_t MaxFileBytes = 4096;

}  // namespace

std::optional<WindowPlace> WindowPlace::Read(const std::filesystem::path& file) {
    std::error_code error;
    // No file is the normal first start and brings no warning. The error_code overload makes a
    // failed check count as no file instead of throwing.
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const std::optional<std::string> text = FileIO::ReadAll(file, MaxFileBytes);
    if (!text) {
        Log::Warning("WindowPlace: cannot read " + file.string() + "; the window opens centred");
        return std::nullopt;
    }
    try {
        const JsonNode root = JsonNode::Parse(*text);
        WindowPlace place;
        auto number = [&](const char* key, int low, int high) {
            const JsonNode& value = root[key];
            // A missing key gives the absent node, which is not a number and is refused here too.
            // The range is tested on the double because AsInt turns 3000000000 into 0, which would
            // pass as a position.
            if (!value.IsNumber() || value.AsDouble() < low || value.AsDouble() > high) {
                throw std::invalid_argument(std::string("\"") + key + "\" is not a number from " +
                                            std::to_string(low) + " to " + std::to_string(high));
            }
            return value.AsInt();
        };
        place.x = number("x", -MaxPosition, MaxPosition);
        place.y = number("y", -MaxPosition, MaxPosition);
        place.width = number("width", MinSide, MaxSide);
        place.height = number("height", MinSide, MaxSide);
        return place;
    } catch (const std::exception& e) {
        // Catches both the JsonError from Parse and the range error thrown by number().
        Log::Warning("WindowPlace: " + file.string() + " is not usable (" + e.what() +
                     "); the window opens centred");
        return std::nullopt;
    }
}

bool WindowPlace::Write(const std::filesystem::path& file) const {
    // The keys must match the ones Read looks up.
    JsonWriter json;
    json.BeginObject();
    json.Key("x").Int(x);
    json.Key("y").Int(y);
    json.Key("width").Int(width);
    json.Key("height").Int(height);
    json.EndObject();
    try {
        FileIO::WriteAtomic(file, json.str() + "\n", false);
        return true;
    } catch (const std::exception& e) {
        Log::Warning("WindowPlace: cannot write " + file.string() + ": " + e.what());
        return false;
    }
}
