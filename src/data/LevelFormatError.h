#pragma once

#include <stdexcept>
#include <string>

// A category file, level line or board that does not have the form the game reads.
class LevelFormatError : public std::runtime_error {
public:
    explicit LevelFormatError(const std::string& what) : std::runtime_error(what) {}
};
