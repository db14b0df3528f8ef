#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ServerStores.h"
#include "TempFolder.h"
#include "server/ServerConfig.h"
#include "server/TilecrossServer.h"

// The real tilecross-server on a free loopback port, with its database in a temporary folder
// and its clock in the test's hands.
class RunningServer {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // `change` edits the configuration before the server starts (its season folder is the
    // committed assets/weekly unless changed); its attribution store is a fresh one of `store`.
    template <class F>
    RunningServer(StoreKind store, F change, TimePoint now) : now_(now.time_since_epoch().count()) {
        config.listen = "127.0.0.1";
        config.port = 0;
        config.dataDir = folder.path();
        config.seasonDir = std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." / "assets" / "weekly";
        UseStore(store, config);
        change(config);
        server = std::make_unique<TilecrossServer>(
            config, [this] { return TimePoint(TimePoint::duration(now_.load())); });
        port_ = server->Bind();
        thread_ = std::thread([this] { server->Run(); });
        while (!server->IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    RunningServer(StoreKind store, TimePoint now)
        : RunningServer(
              store, [](ServerConfig&) {}, now) {}
    ~RunningServer() {
        server->Stop();
        thread_.join();
    }

    void SetNow(TimePoint now) { now_ = now.time_since_epoch().count(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    // A client of its own: one connection, no keep-alive shared with other threads.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(10, 0);
        return client;
    }

    TempFolder folder;
    ServerConfig config;
    std::unique_ptr<TilecrossServer> server;

private:
    std::atomic<TimePoint::rep> now_;
    int port_ = 0;
    std::thread thread_;
};
