#pragma once

#include <map>
#include <string>

// The word descriptions of one language, for the dictionary: the text resource
// "Dictionary/<language>", one "WORD<tab>description" a line.
class WordDescriptions {
public:
    using Table = std::map<std::string, std::string>;

    // The descriptions of `language`; none (with a warning) when it has no resource. Lines
    // that are not WORD<tab>description are skipped, with one warning counting them.
    static Table Load(const std::string& language);
};
