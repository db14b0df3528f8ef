/*
 * Reads the server's settings from a JSON file over the values already present, and checks them as
 * a whole. LoadFile verifies the form of values, while Check verifies ranges and combinations, so
 * Check belongs after the last change to the settings. Both report problems by throwing
 * std::runtime_error.
 */
#include "server/ServerConfig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/JsonNode.h"

namespace {
int ReadInt(const JsonNode& node, const char* key) {
    if (!node.IsNumber()) {
        throw std::runtime_error(std::string("configuration: \"") + key + "\" must be a number");
    }
    return node.AsInt();
}

std::string ReadString(const JsonNode& node, const char* key) {
    if (!node.IsString()) {
        throw std::runtime_error(std::string("configuration: \"") + key + "\" must be a string");
    }
    return node.Value();
}
}  // namespace

// A key that is absent leaves its field alone. Fields are assigned one by one, so an exception
// halfway leaves the earlier ones already changed.
void ServerConfig::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("configuration " + file.string() + " cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    JsonNode root;
    try {
        root = JsonNode::Parse(text.str());
    } catch (const JsonError& e) {
        // Adds the file name to the parser's message and turns it into the exception type callers
        // expect.
        throw std::runtime_error("configuration " + file.string() + ": " + e.what());
    }
    if (!root.IsObject()) {
        throw std::runtime_error("configuration " + file.string() + " is not a JSON object");
    }
    if (root.HasKey("listen"))
        listen = ReadString(root["listen"], "listen");
    if (root.HasKey("port"))
        port = ReadInt(root["port"], "port");
    if (root.HasKey("dataDir"))
        dataDir = ReadString(root["dataDir"], "dataDir");
    if (root.HasKey("database"))
        database = ReadString(root["database"], "database");
    if (root.HasKey("postgres"))
        postgres = ReadString(root["postgres"], "postgres");
    if (root.HasKey("seasonDir"))
        seasonDir = ReadString(root["seasonDir"], "seasonDir");
    if (root.HasKey("prize"))
        prize = ReadInt(root["prize"], "prize");
    if (root.HasKey("maxCacheSeconds")) {
        maxCacheSeconds = ReadInt(root["maxCacheSeconds"], "maxCacheSeconds");
    }
    if (root.HasKey("threads"))
        threads = ReadInt(root["threads"], "threads");
    if (root.HasKey("maxRequestBytes")) {
        const int bytes = ReadInt(root["maxRequestBytes"], "maxRequestBytes");
        // A negative number cast to size_t would become a huge limit; as 0 it is refused by the
        // minimum of 256 in Check.
        maxRequestBytes = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
    }
    if (root.HasKey("trustForwardedFor")) {
        if (!root["trustForwardedFor"].IsBool()) {
            throw std::runtime_error("configuration: \"trustForwardedFor\" must be true or false");
        }
        trustForwardedFor = root["trustForwardedFor"].AsBool();
    }
    if (root.HasKey("languages")) {
        const JsonNode& list = root["languages"];
        if (!list.IsArray()) {
            throw std::runtime_error("configuration: \"languages\" must be an array");
        }
        // The file's list replaces the defaults instead of adding to them; an empty array leaves
        // none, which Check refuses.
        languages.clear();
        for (std::size_t i = 0; i < list.Count(); ++i) {
            languages.push_back(ReadString(list[i], "languages"));
        }
    }
    if (root.HasKey("rateLimit")) {
        const JsonNode& rate = root["rateLimit"];
        if (rate.HasKey("perSecond"))
            ratePerSecond = ReadInt(rate["perSecond"], "perSecond");
        if (rate.HasKey("burst"))
            rateBurst = ReadInt(rate["burst"], "burst");
    }
}

void ServerConfig::Check() const {
    // Throws, so the first failing test ends the check and the order of the tests decides which
    // problem is named.
    const auto fail = [](const std::string& what) {
        throw std::runtime_error("configuration: " + what);
    };
    if (port < 0 || port > 65535)
        fail("port " + std::to_string(port) + " is outside 0 to 65535");
    if (threads < 1 || threads > 256)
        fail("threads must be 1 to 256");
    if (maxCacheSeconds < 0)
        fail("maxCacheSeconds must not be negative");
    if (maxRequestBytes < 256)
        fail("maxRequestBytes must be at least 256");
    if (ratePerSecond <= 0 || rateBurst < 1)
        fail("rateLimit needs perSecond > 0 and burst >= 1");
    if (languages.empty())
        fail("no languages");
    for (const std::string& code : languages) {
        // The code names a file of the season folder: letters only.
        if (code.empty() || code.size() > 8 ||
            code.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
            fail("language code \"" + code + "\" is not 1 to 8 small letters");
        }
    }
    // Without this, a connection URI under the wrong key would be taken for a file name.
    if (database.starts_with("postgres://") || database.starts_with("postgresql://")) {
        fail("\"database\" is the SQLite file; give a PostgreSQL connection as \"postgres\"");
    }
    // AttributionStore::Open prefers PostgreSQL, so with both set the SQLite file would be ignored
    // without a word.
    if (!database.empty() && !postgres.empty()) {
        fail("give either \"database\" (SQLite) or \"postgres\", not both");
    }
}

// With the defaults this gives /var/lib/tilecross-server/attribution.sqlite3. A relative
// "database" is not joined to dataDir, so it counts from the working directory.
std::filesystem::path ServerConfig::DatabasePath() const {
    return database.empty() ? dataDir / "attribution.sqlite3" : std::filesystem::path(database);
}
