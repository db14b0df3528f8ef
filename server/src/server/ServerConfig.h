#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The server's settings: defaults, then a JSON configuration file, then command-line flags.
//
// File keys (all optional): "listen", "port", "dataDir", "database", "postgres", "seasonDir",
// "languages" (array of codes), "prize", "maxCacheSeconds", "threads", "maxRequestBytes",
// "trustForwardedFor", "trustedProxies", "rateLimit": {"perSecond", "burst"}, "webRoot",
// "cors": {"weekly": [origins], "attribution": [origins]}, "maxConnections",
// "databaseThreads", "maxConnectionsPerAddress", "listenBacklog", "idleSeconds",
// "logLinesPerSecond", "tokensPerAddressPerDay", "tokenRetentionDays".
struct ServerConfig {
    std::string listen = "127.0.0.1";
    int port = 8080;
    // Where the attribution database lives.
    std::filesystem::path dataDir = "/var/lib/tilecross-server";
    // The SQLite database file; "" means dataDir / "attribution.sqlite3".
    std::string database;
    // A PostgreSQL connection string (libpq's "host=... dbname=..." or a postgresql:// URI);
    // when set, the attribution records are kept there instead of in SQLite. It may hold a
    // password, so it is never logged whole.
    std::string postgres;
    // Holds one season file per language, "<code>.txt".
    std::filesystem::path seasonDir = "assets/weekly";
    std::vector<std::string> languages = {"tr", "en"};
    // The "prize" of every weekly answer.
    int prize = 50;
    // The longest a cache may keep a weekly answer, however far the end of the week is.
    int maxCacheSeconds = 3600;
    // Threads that serve connections, and threads that run the requests that wait on the
    // database (each holds at most one PostgreSQL connection).
    int threads = 8;
    int databaseThreads = 16;
    // The largest request (request line and headers, or body) accepted.
    std::size_t maxRequestBytes = 8192;
    // Behind a reverse proxy every request comes from the proxy: the rate limit then counts
    // the address that the proxy appends to X-Forwarded-For. The header is believed only on
    // a connection from one of `trustedProxies` (addresses, or networks as "10.0.0.0/8");
    // when trustForwardedFor is set without a list, the proxy is on this machine (loopback).
    bool trustForwardedFor = false;
    std::vector<std::string> trustedProxies;
    double ratePerSecond = 20;
    double rateBurst = 40;
    // The game's web bundle: when set, a GET or HEAD of any path that is not an endpoint is
    // answered with a file of this folder.
    std::filesystem::path webRoot;
    // The origins whose pages may read the answers of the weekly endpoint and of attribution
    // (a bundle served from another address); "*" is any origin.
    std::vector<std::string> weeklyOrigins = {"*"};
    std::vector<std::string> attributionOrigins;
    // Connections open at once, at most (idle ones included), and from one address (0: no
    // cap; behind a proxy every connection comes from the proxy).
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 0;
    // Connections the kernel queues before the server takes them.
    int listenBacklog = 4096;
    // A connection that sends nothing for this long is closed.
    int idleSeconds = 10;
    // Request lines logged a second at most (a summary counts the rest); errors always.
    int logLinesPerSecond = 10;
    // Tokens one address may register a day (0: no cap), and the days after which a token
    // that never recorded an action is removed (0: kept for ever).
    int tokensPerAddressPerDay = 1000;
    int tokenRetentionDays = 30;

    // Overrides the fields that the JSON file sets; throws std::runtime_error when the file
    // cannot be read, a value has the wrong form, or the file holds a database password and
    // any user of the machine may change it.
    void LoadFile(const std::filesystem::path& file);
    // Throws std::runtime_error naming the first value out of range.
    void Check() const;
    // The database file to open.
    std::filesystem::path DatabasePath() const;
    // Whether X-Forwarded-For is believed on a connection from `address`.
    bool IsTrustedProxy(const std::string& address) const;
    // Whether the configuration carries a database password.
    bool HoldsSecret() const;
};
