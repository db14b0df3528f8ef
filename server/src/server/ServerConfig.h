#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The server's settings: defaults, then a JSON configuration file, then command-line flags.
//
// File keys (all optional): "listen", "port", "dataDir", "database", "postgres", "seasonDir",
// "languages" (array of codes), "prize", "maxCacheSeconds", "threads", "maxRequestBytes",
// "trustForwardedFor", "rateLimit": {"perSecond", "burst"}.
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
    int threads = 8;
    // The largest request (request line and headers, or body) accepted.
    std::size_t maxRequestBytes = 8192;
    // Behind a reverse proxy every request comes from the proxy: the rate limit then counts
    // the address that the proxy appends to X-Forwarded-For.
    bool trustForwardedFor = false;
    double ratePerSecond = 20;
    double rateBurst = 40;

    // Overrides the fields that the JSON file sets; throws std::runtime_error when the file
    // cannot be read or a value has the wrong form.
    void LoadFile(const std::filesystem::path& file);
    // Throws std::runtime_error naming the first value out of range.
    void Check() const;
    // The database file to open.
    std::filesystem::path DatabasePath() const;
};
