/*
 * Opens libcurl at run time and looks up the functions the program needs, so that an absent
 * library becomes an error text. The first Get() does the loading, once per process. Its outcome
 * is kept as a string whose emptiness means success, and later calls of Get() and error() only
 * read it.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace {

// The name of the library's fourth interface, which every libcurl since 7.16 keeps.
constexpr const char* CurlLibraryName = "libcurl.so.4";

struct CurlLoad {
    std::once_flag once;
    std::string error;
};

CurlLoad& CurlLoadState() {
    static CurlLoad loaded;
    return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // Kept for the life of the process, as curl_global_cleanup is not safe to call while any
    // other library might still use curl.
    static CurlLibrary library;
    CurlLoad& state = CurlLoadState();
    // Threads that arrive during the first load wait here until Open() has finished, so the text
    // can be read below without a lock.
    std::call_once(state.once, [&] { state.error = library.Open(); });
    return state.error.empty() ? &library : nullptr;
}

// Calls Get() first, so asking for the error also triggers the load.
const std::string& CurlLibrary::error() {
    Get();
    return CurlLoadState().error;
}

std::string CurlLibrary::Open() {
    handle_ = dlopen(CurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        return std::string("cannot open ") + CurlLibraryName +
               (why != nullptr ? ": " + std::string(why) : "");
    }
    // Gathers every absent name, so that one message lists them all, such as "libcurl.so.4 lacks
    // curl_multi_poll, curl_multi_wakeup".
    std::string missing;
    auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle_, name));
        if (function == nullptr) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    };
    decltype(&curl_global_init) global_init = nullptr;
    find(global_init, "curl_global_init");
    find(easy_init, "curl_easy_init");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_strerror, "curl_easy_strerror");
    find(multi_init, "curl_multi_init");
    find(multi_cleanup, "curl_multi_cleanup");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_poll, "curl_multi_poll");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_strerror, "curl_multi_strerror");
    find(multi_wakeup, "curl_multi_wakeup");
    // Must come before the first call through a pointer, as global_init or easy_strerror could
    // still be null.
    if (!missing.empty()) {
        return std::string(CurlLibraryName) + " lacks " + missing;
    }
    if (const CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return std::string("curl_global_init failed (") + easy_strerror(code) + ")";
    }
    return "";
}
