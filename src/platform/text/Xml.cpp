/*
 * Parses XML text with pugixml, turning an oversized text or a parse error into an exception.
 */
#include "platform/text/Xml.h"

#include <stdexcept>
#include <string>

pugi::xml_document Xml::Parse(std::string_view text) {
    // Tested before parsing, so an oversized text costs no parsing work.
    if (text.size() > MaxInputBytes) {
        throw std::runtime_error("XML: text of " + std::to_string(text.size()) +
                                 " bytes is over the limit of " + std::to_string(MaxInputBytes));
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        throw std::runtime_error(std::string("XML: ") + result.description() + " at byte " +
                                 std::to_string(result.offset));
    }
    return document;
}
