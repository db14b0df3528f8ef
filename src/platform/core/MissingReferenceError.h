#pragma once

#include <stdexcept>

// Raised when code reaches through a reference whose object has been destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
