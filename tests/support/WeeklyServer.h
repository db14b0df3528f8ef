/*
 * Serves GET /brenmo on a free loopback port from a thread of its own, so that a test can script
 * the answers and see what was asked through requests and lastLang.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// A loopback weekly endpoint; the handler decides each answer.
class WeeklyServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit WeeklyServer(Handler handler) : handler_(std::move(handler)) {
        server_.Get("/brenmo", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            lastLang = req.get_param_value("lang");
            handler_(req, res);
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returns only once the server listens, so that the caller can use BaseUrl() at once.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~WeeklyServer() {
        // stop() makes listen_after_bind() return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::atomic<int> requests{0};
    std::string lastLang;

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
