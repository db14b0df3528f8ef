#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opens web addresses in the user's browser. Only http and https addresses are opened;
// anything else (file:, javascript:, a program's own scheme, text with spaces or control
// characters) is refused with a warning line.
class Url {
public:
    // True when `url` is an http or https address the opener accepts.
    static bool IsAllowed(std::string_view url);
    // Opens `url`; false when it is refused or cannot be opened.
    static bool Open(const std::string& url);
    // What actually opens an address (the window installs the desktop's browser; without
    // one the address is only logged). Tests install their own.
    static void SetLauncher(std::function<bool(const std::string&)> launcher);
};
