/*
 * Checks a web address and hands it to a replaceable launcher that is kept for the whole process.
 */
#include "platform/text/Url.h"

#include <algorithm>
#include <cctype>

#include "platform/system/Log.h"

namespace {

// Created on the first call, so SetLauncher also works while other static objects are still being
// constructed.
std::function<bool(const std::string&)>& Launcher() {
    static std::function<bool(const std::string&)> launcher;
    return launcher;
}

}  // namespace

bool Url::IsAllowed(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t rest = 0;
    if (lower.starts_with("https://")) {
        rest = 8;
    } else if (lower.starts_with("http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() <= rest || url.size() > 4096) {
        return false;
    }
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Url::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Url: refused to open a link that is not an http or https address: " + url);
        return false;
    }
    auto& launcher = Launcher();
    // Empty until SetLauncher is given a callable, and again after it is given an empty one.
    if (!launcher) {
        Log::Info("Url: no browser in this run; would open " + url);
        return false;
    }
    const bool opened = launcher(url);
    if (!opened) {
        Log::Warning("Url: could not open " + url);
    }
    return opened;
}

void Url::SetLauncher(std::function<bool(const std::string&)> launcher) {
    Launcher() = std::move(launcher);
}
