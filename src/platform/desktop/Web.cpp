/*
 * Runs HTTP GET requests through libcurl's multi interface on one background thread, which the
 * first Get starts. A transfer travels from incoming_ to transfers_ to finished_, and Poll then
 * marks its request done. The mutex guards incoming_ and finished_, while transfers_ belongs to
 * the worker until the destructor has joined it. A request that cannot even be started comes back
 * from Get already done, with its error set.
 */
#include "platform/net/Web.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/net/CurlLibrary.h"

namespace {

// Every transfer and the multi handle exist only once the library is open.
const CurlLibrary& OpenCurl() {
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr) {
        throw std::logic_error("Web: libcurl is not open");
    }
    return *curl;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { OpenCurl().easy_cleanup(easy); }
};
}  // namespace

struct Web::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    // Keeps the request alive while the transfer runs, since curl holds raw pointers to it and to
    // its error buffer and the caller may drop its own copy.
    std::shared_ptr<Request> request;
};

void Web::MultiDeleter::operator()(void* multi) const {
    OpenCurl().multi_cleanup(static_cast<CURLM*>(multi));
}

Web::Web(long timeoutMs) : timeoutMs_(timeoutMs) {}

// Returns an empty string on success. A set multi_ means the thread already runs, so further calls
// do nothing; after a failure multi_ stays null and the next Get tries again.
std::string Web::Start() {
    if (multi_) {
        return "";
    }
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr) {
        return CurlLibrary::error();
    }
    multi_.reset(curl->multi_init());
    if (!multi_) {
        return "curl_multi_init failed";
    }
    // Started last, because Run reads multi_ at once.
    thread_ = std::thread([this] { Run(); });
    return "";
}

Web::~Web() {
    if (!multi_) {
        return;  // no request was ever made
    }
    // Set before the wakeup: in the other order the worker could wake, see no stop and sleep again
    // for up to 100 ms.
    stop_ = true;
    OpenCurl().multi_wakeup(static_cast<CURLM*>(multi_.get()));
    thread_.join();
    auto* multi = static_cast<CURLM*>(multi_.get());
    // The worker has been joined, so the lists and the multi handle need no lock from here on.
    // Easy handles have to leave the multi handle before either is cleaned up.
    for (auto& transfer : transfers_) {
        OpenCurl().multi_remove_handle(multi, transfer->easy.get());
    }
    // Only unfinished requests are marked as cancelled; those in finished_ keep the outcome that
    // Finish or Run gave them.
    for (auto* list : {&transfers_, &incoming_}) {
        for (auto& transfer : *list) {
            transfer->request->error_ = "request cancelled";
            transfer->request->text_.clear();
            transfer->request->done_ = true;
        }
        list->clear();
    }
    for (auto& transfer : finished_) {
        transfer->request->done_ = true;
    }
    finished_.clear();
}

std::size_t Web::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    const std::size_t bytes = size * count;
    // Tested before the append, so text_ never grows past MaxBodyBytes. This also covers a body
    // whose length the server did not announce.
    if (request.text_.size() + bytes > MaxBodyBytes) {
        request.tooLarge_ = true;
        return 0;  // makes curl end the transfer with a write error
    }
    request.text_.append(data, bytes);
    return bytes;
}

std::shared_ptr<Web::Request> Web::Get(const std::string& url, const std::string& name) {
    auto request = std::make_shared<Request>();
    request->url_ = url;
    request->name_ = name;
    // Curl writes its message here during the transfer. A first byte still zero afterwards tells
    // Finish that there is no message.
    request->errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
    if (const std::string problem = Start(); !problem.empty()) {
        request->error_ = "cannot make web requests: " + problem;
        request->done_ = true;
        return request;
    }
    const CurlLibrary& curl = OpenCurl();

    auto transfer = std::make_unique<Transfer>();
    transfer->easy.reset(curl.easy_init());
    transfer->request = request;
    CURL* easy = transfer->easy.get();
    if (easy == nullptr) {
        request->error_ = "cannot start a request";
        request->done_ = true;
        return request;
    }
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // With redirects off, a 3xx answer ends as a successful transfer, and Finish turns it into an
    // error.
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 0L);
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs_);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
    // Keeps curl from using signals for its timeouts, which would not suit a transfer run on a
    // second thread.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Web::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer_.data());
    {
        // The easy handle is fully set up before this point; once the lock is released the worker
        // may take it at any moment.
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    ++pending_;
    // Comes after the push, so that the woken worker finds the transfer instead of leaving it for
    // the next round.
    curl.multi_wakeup(static_cast<CURLM*>(multi_.get()));
    return request;
}

// Runs on the worker thread and turns curl's result and the HTTP status into error_, which stays
// empty only for 2xx. A 404, for example, arrives with CURLE_OK and becomes "HTTP 404".
void Web::Finish(Transfer& transfer, int curlCode) {
    Request& request = *transfer.request;
    OpenCurl().easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &request.responseCode_);
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested first: a body refused by OnBody reaches here as a plain write error, which would hide
    // the real cause.
    if (request.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        request.error_ = "response body larger than " + std::to_string(MaxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        request.error_ =
            Printable(request.errorBuffer_[0] != '\0' ? std::string(request.errorBuffer_.data())
                                                      : OpenCurl().easy_strerror(code));
    } else if (request.responseCode_ >= 300 && request.responseCode_ < 400) {
        // The body of a redirect is not the answer, and where it points is not asked.
        request.error_ =
            "HTTP " + std::to_string(request.responseCode_) + ": redirect not followed";
    } else if (request.responseCode_ < 200 || request.responseCode_ >= 300) {
        request.error_ = "HTTP " + std::to_string(request.responseCode_);
    }
    if (!request.error_.empty()) {
        request.text_.clear();
    }
}

void Web::Run() {
    const CurlLibrary& curl = OpenCurl();
    auto* multi = static_cast<CURLM*>(multi_.get());
    while (!stop_) {
        std::vector<std::unique_ptr<Transfer>> added;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Taking the whole list at once keeps the lock away from the curl calls below, so Get
            // is not held up by them.
            added.swap(incoming_);
        }
        for (auto& transfer : added) {
            const CURLMcode code = curl.multi_add_handle(multi, transfer->easy.get());
            if (code != CURLM_OK) {
                transfer->request->error_ = curl.multi_strerror(code);
                // A transfer the multi handle refused never enters transfers_; it goes straight to
                // Poll with its error.
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.push_back(std::move(transfer));
            } else {
                transfers_.push_back(std::move(transfer));
            }
        }
        int running = 0;
        curl.multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) {
                return t->easy.get() == message->easy_handle;
            });
            if (it == transfers_.end()) {
                continue;
            }
            // Copied now, because the message is no longer valid once its handle is removed from
            // the multi handle.
            const int result = message->data.result;
            curl.multi_remove_handle(multi, (*it)->easy.get());
            Finish(**it, result);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.push_back(std::move(*it));
            }
            transfers_.erase(it);
        }
        // Sleeps until a socket moves, a request comes in or the Web goes away.
        curl.multi_poll(multi, nullptr, 0, 100, nullptr);
    }
}

// Taking the lock also makes the worker's writes to the request visible here before done_ is set.
// The easy handles are freed when the local list goes out of scope, after the lock is released.
void Web::Poll() {
    std::vector<std::unique_ptr<Transfer>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(finished_);
    }
    for (auto& transfer : finished) {
        transfer->request->done_ = true;
        --pending_;
    }
}
