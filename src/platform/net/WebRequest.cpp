/*
 * Turns a request into short printable text for messages, each of errorLine, Describe and address
 * building on the next, and wraps waiting for one in a WaitUntil that polls.
 */
#include "platform/net/Web.h"

// What the desktop's and the browser's Web have in common.

std::string Web::Printable(std::string text) {
    constexpr std::size_t MaxLength = 200;
    if (text.size() > MaxLength) {
        text.resize(MaxLength);
        text += "...";
    }
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) {
            c = '?';
        }
    }
    // Line ends turned into '?' go again: "ok\n" becomes "ok?" and then "ok".
    while (!text.empty() && (text.back() == '?' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string Web::Request::address() const {
    std::string address = url_.substr(0, url_.find_first_of("?#"));
    const std::size_t scheme = address.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t hostEnd = address.find('/', hostStart);
    const std::size_t at = address.rfind('@', hostEnd);
    if (at != std::string::npos && at >= hostStart) {
        address.erase(hostStart, at + 1 - hostStart);
    }
    return Printable(address);
}

std::string Web::Request::Describe() const {
    return name_ + " request to " + address();
}

std::string Web::Request::errorLine() const {
    return error_ + " (" + Describe() + ")";
}

WaitUntil Web::Await(std::shared_ptr<Request> request) {
    // The shared pointer keeps the request alive while waited for; this Web must outlive the wait.
    return WaitUntil{[this, request = std::move(request)] {
        if (!request->isDone()) {
            Poll();
        }
        return request->isDone();
    }};
}
