#pragma once

#include <string>
#include <string_view>

// The checksum that proves a save file whole. A sealed file is the save document with one
// more member at its end, "checksum": the CRC-32 of the document without that member, as
// eight lowercase hexadecimal digits. A reader that does not know the member skips it, and
// files written before it existed (unsealed) still load.
class SaveSeal {
public:
    enum class State {
        // The checksum is there and matches.
        Whole,
        // No checksum at the end: a file of an older game, to be read as before.
        Unsealed,
        // A checksum that is not eight hexadecimal digits or does not match the text.
        Broken,
    };

    // The key of the member.
    static constexpr std::string_view Key = "checksum";

    // `document` (a JSON object's text, ending in '}') with its checksum member added.
    static std::string Seal(std::string_view document);
    // What the checksum at the end of `text` says of it.
    static State Check(std::string_view text);
};
