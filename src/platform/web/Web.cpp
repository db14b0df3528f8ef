#include "platform/net/Web.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

// Web requests through the browser's own fetch (emscripten's XMLHttpRequest), which runs
// beside the page's script: the frame loop never waits, and Poll hands over the finished
// ones as the desktop's does. The browser speaks http and https only, checks TLS itself and
// follows redirects on its own (the page cannot refuse them); a body above MaxBodyBytes is
// refused once it has come.

struct Web::Transfer {
    std::shared_ptr<Request> request;
    emscripten_fetch_t* fetch = nullptr;
    Web* web = nullptr;
};

void Web::MultiDeleter::operator()(void*) const {}

Web::Web(long timeoutMs) : timeoutMs_(timeoutMs) {}

Web::~Web() {
    for (auto* list : {&transfers_, &finished_}) {
        for (auto& transfer : *list) {
            if (transfer->fetch != nullptr) {
                // Closing a running fetch aborts it; its callbacks no longer come.
                emscripten_fetch_close(transfer->fetch);
                transfer->fetch = nullptr;
                transfer->request->error_ = "request cancelled";
                transfer->request->text_.clear();
            }
            transfer->request->done_ = true;
        }
        list->clear();
    }
}

std::shared_ptr<Web::Request> Web::Get(const std::string& url, const std::string& name) {
    auto request = std::make_shared<Request>();
    request->url_ = url;
    request->name_ = name;
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        request->error_ = "cannot make web requests: only http and https are spoken";
        request->done_ = true;
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->web = this;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, timeoutMs_));
    attr.userData = transfer.get();
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        Finish(*static_cast<Transfer*>(fetch->userData), 0);
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        Finish(*static_cast<Transfer*>(fetch->userData), 1);
    };
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (transfer->fetch == nullptr) {
        request->error_ = "cannot start a request";
        request->done_ = true;
        return request;
    }
    transfers_.push_back(std::move(transfer));
    ++pending_;
    return request;
}

void Web::Finish(Transfer& transfer, int failed) {
    emscripten_fetch_t* fetch = transfer.fetch;
    Request& request = *transfer.request;
    request.responseCode_ = fetch->status;
    if (failed != 0 && fetch->status == 0) {
        request.error_ = "network error or timeout";
    } else if (fetch->numBytes > MaxBodyBytes) {
        request.error_ = "response body larger than " + std::to_string(MaxBodyBytes) + " bytes";
    } else if (fetch->status < 200 || fetch->status >= 300) {
        request.error_ = "HTTP " + std::to_string(fetch->status);
    } else {
        request.text_.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    transfer.fetch = nullptr;
    Web& web = *transfer.web;
    auto it = std::find_if(web.transfers_.begin(), web.transfers_.end(),
                           [&](const auto& t) { return t.get() == &transfer; });
    if (it != web.transfers_.end()) {
        web.finished_.push_back(std::move(*it));
        web.transfers_.erase(it);
    }
}

void Web::Poll() {
    std::vector<std::unique_ptr<Transfer>> finished;
    finished.swap(finished_);
    for (auto& transfer : finished) {
        transfer->request->done_ = true;
        --pending_;
    }
}
