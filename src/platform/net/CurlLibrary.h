#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/system/SharedLibrary.h"

// libcurl, opened the first time the game makes a web request rather than when it starts:
// with the TLS, Kerberos and LDAP libraries it brings, linking it would add two dozen
// libraries to every start and a good part of the resident memory, for requests that most
// sessions make late or never.
class CurlLibrary {
public:
    // The library, opened and initialised on the first call; nullptr when it cannot be
    // opened, and error() says why.
    static const CurlLibrary* Get() { return SharedLibrary::Once<CurlLibrary>(); }
    static const std::string& error() { return SharedLibrary::ProblemOf<CurlLibrary>(); }

    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;

private:
    friend class ::SharedLibrary;
    CurlLibrary() = default;
    // Opens and initialises the library and finds every function; "" on success, else the
    // reason.
    std::string Open();
};
