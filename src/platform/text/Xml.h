#pragma once

#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

// The XML reader (pugixml) with the project's rules for outside text: bounded size and a
// clear error.
class Xml {
public:
    static constexpr std::size_t MaxInputBytes = std::size_t{16} << 20;

    // Parses a whole document (pugixml's default options: no DTD or external entities are
    // ever loaded). Throws std::runtime_error with pugixml's description and the byte offset
    // when the text does not parse or is over MaxInputBytes.
    static pugi::xml_document Parse(std::string_view text);
};
