/*
 * Merges an optional JSON file and the command line into one ServerConfig, binds the server and
 * serves until it is told to stop. The main thread stays in Run while a second thread sleeps in
 * sigwait; SIGTERM or SIGINT wakes that thread, which calls Stop so that Run can return. An error
 * in the configuration or in binding is logged and gives exit status 1.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "platform/system/CommandLine.h"
#include "platform/system/Log.h"
#include "server/ServerConfig.h"
#include "server/ServiceManager.h"
#include "server/TilecrossServer.h"

int main(int argc, char** argv) {
    CLI::App app("tilecross-server: the weekly puzzle and attribution endpoints of Tilecross");
    CommandLine::AddVersion(app, "tilecross-server");
    std::string configFile, listen, dataDir, database, postgres;
    // -1 means not given, since 0 is a valid choice that asks for a free port.
    int port = -1;
    app.add_option("--config", configFile, "JSON configuration file")->check(CLI::ExistingFile);
    app.add_option("--listen", listen, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "port to listen on (default 8080; 0 picks a free one)");
    app.add_option("--data-dir", dataDir, "folder of the attribution database");
    app.add_option("--database", database,
                   "SQLite database file (default DATA_DIR/attribution.sqlite3)");
    app.add_option("--postgres", postgres,
                   "PostgreSQL connection string: keep the records there instead of SQLite (a "
                   "password here is visible to every user of the machine: put it in the "
                   "configuration file, PGPASSWORD or a passfile)");
    std::string seasonDir, webRoot;
    app.add_option("--season-dir", seasonDir, "folder of the season files <lang>.txt");
    app.add_option("--web-root", webRoot,
                   "serve the game's web bundle from this folder beside the endpoints");
    if (const std::optional<int> exit = CommandLine::Parse(app, argc, argv)) {
        return *exit;
    }

    // Only the signal thread takes SIGTERM and SIGINT: every thread started from here on
    // inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        ServerConfig config;
        // The file is loaded first so that the options below override it. An empty option counts
        // as not given, so it cannot clear a value the file sets.
        if (!configFile.empty()) {
            config.LoadFile(configFile);
        }
        if (!listen.empty())
            config.listen = listen;
        if (port >= 0)
            config.port = port;
        if (!dataDir.empty())
            config.dataDir = dataDir;
        if (!database.empty())
            config.database = database;
        if (!postgres.empty())
            config.postgres = postgres;
        if (!seasonDir.empty())
            config.seasonDir = seasonDir;
        if (!webRoot.empty())
            config.webRoot = webRoot;

        // Every connection is a descriptor: allow as many as the server may hold, up to the
        // hard limit.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
            // The 256 on top leave room for descriptors that are not connections: 1000 connections
            // ask for 1256.
            const rlim_t wanted = static_cast<rlim_t>(config.maxConnections) + 256;
            // The soft limit is only ever raised. If that fails the server starts all the same,
            // with the limit it had.
            if (files.rlim_cur < wanted) {
                files.rlim_cur = std::min(wanted, files.rlim_max);
                setrlimit(RLIMIT_NOFILE, &files);
            }
        }

        TilecrossServer server(config);
        // Bound before anything is announced, so the line below names the real port even when 0
        // was configured.
        const int bound = server.Bind();
        std::printf("listening on %s:%d\n", config.listen.c_str(), bound);
        // Standard output is buffered in full when it is a pipe; without the flush a program
        // waiting for this line would not see it.
        std::fflush(stdout);
        // sigwait needs the signals blocked in every thread, or their default action could end the
        // process instead.
        std::thread waiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            Log::Info(received == SIGTERM ? "SIGTERM: finishing the requests in flight"
                                          : "SIGINT: finishing the requests in flight");
            ServiceManager::Notify("STOPPING=1");
            server.Stop();
        });
        server.Run([&] {
            ServiceManager::Notify("READY=1\nSTATUS=serving on " + config.listen + ":" +
                                   std::to_string(bound));
        });
        // Run can also end without a signal; wake the waiter so that it can be joined.
        if (waiter.joinable()) {
            // If the waiter has already had its signal, this one stays pending behind the mask and
            // does not kill the process.
            kill(getpid(), SIGTERM);
            waiter.join();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("tilecross-server: ") + e.what());
        return 1;
    }
    return 0;
}
