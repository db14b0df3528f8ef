#include "platform/net/CurlLibrary.h"

std::string CurlLibrary::Open() {
    // The library's fourth interface, which every libcurl since 7.16 keeps. Kept for the
    // life of the process, as curl_global_cleanup is not safe to call while any other
    // library might still use curl.
    static SharedLibrary library("libcurl.so.4");
    decltype(&curl_global_init) global_init = nullptr;
    library.Find(global_init, "curl_global_init");
    library.Find(easy_init, "curl_easy_init");
    library.Find(easy_cleanup, "curl_easy_cleanup");
    library.Find(easy_setopt, "curl_easy_setopt");
    library.Find(easy_getinfo, "curl_easy_getinfo");
    library.Find(easy_strerror, "curl_easy_strerror");
    library.Find(multi_init, "curl_multi_init");
    library.Find(multi_cleanup, "curl_multi_cleanup");
    library.Find(multi_add_handle, "curl_multi_add_handle");
    library.Find(multi_remove_handle, "curl_multi_remove_handle");
    library.Find(multi_perform, "curl_multi_perform");
    library.Find(multi_poll, "curl_multi_poll");
    library.Find(multi_info_read, "curl_multi_info_read");
    library.Find(multi_strerror, "curl_multi_strerror");
    library.Find(multi_wakeup, "curl_multi_wakeup");
    if (std::string problem = library.Problem(); !problem.empty()) {
        return problem;
    }
    if (const CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return std::string("curl_global_init failed (") + easy_strerror(code) + ")";
    }
    return "";
}
