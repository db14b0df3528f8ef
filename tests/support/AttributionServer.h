/*
 * Runs a cpp-httplib server on its own thread for the life of the object and turns each GET of
 * /attribution into a recorded Request and an answer. The constructor returns only once the server
 * is running, so BaseUrl() can be used at once. The server's threads append to the record and
 * tests read copies of it, both under one mutex.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback attribution endpoint. It keeps every request's query string and parameters, and
// answers a "register" with {"token": "tok_" + application} unless told otherwise.
class AttributionServer {
public:
    struct Request {
        std::string query;  // as sent, e.g. "application=brenmo_tr&action=register"
        std::string application, action, attr, token;
        bool hasAttr = false;
        bool hasToken = false;
    };
    // Decides the answer of one request; the default registers.
    using Handler = std::function<void(const Request&, httplib::Response&)>;

    explicit AttributionServer(Handler handler = nullptr) : handler_(std::move(handler)) {
        server_.Get("/attribution", [this](const httplib::Request& req, httplib::Response& res) {
            Request r;
            const std::size_t mark = req.target.find('?');
            r.query = mark == std::string::npos ? "" : req.target.substr(mark + 1);
            r.application = req.get_param_value("application");
            r.action = req.get_param_value("action");
            // get_param_value gives an empty string for a missing parameter, so "attr=" and no
            // attr at all differ only in this flag; the same goes for token below.
            r.hasAttr = req.has_param("attr");
            r.attr = req.get_param_value("attr");
            r.hasToken = req.has_param("token");
            r.token = req.get_param_value("token");
            {
                // Recorded before the answer is made, so a client that has its answer finds its
                // request in requests(). The lock ends with this block, so a handler may itself
                // call requests() without a deadlock.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(r);
            }
            if (handler_) {
                handler_(r, res);
            } else if (r.action == "register") {
                res.set_content("{\"token\": \"tok_" + r.application + "\"}", "application/json");
            } else {
                res.set_content("{}", "application/json");
            }
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() acts only on a running server: without this wait, a destructor that came early
        // could miss it and then wait in join() for good.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~AttributionServer() {
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // services.json pointing the game at this server.
    std::string ServicesJson() const { return "{\"endpointBaseUrl\": \"" + BaseUrl() + "\"}"; }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const Request& r : requests()) {
            out.push_back(r.action);
        }
        return out;
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};
