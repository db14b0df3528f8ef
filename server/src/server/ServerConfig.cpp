/*
 * Fills the server's settings from a JSON file, checks their ranges and answers questions about
 * proxies and secrets. LoadFile replaces the fields whose keys are present and looks mainly at
 * their JSON types; the ranges are left to Check, which therefore has to run after the last
 * override. ParseNetwork gives Check and IsTrustedProxy the same reading of an address or network,
 * so an entry that Check accepts is one that IsTrustedProxy can compare.
 */
#include "server/ServerConfig.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/text/JsonNode.h"

namespace {
// An address or a network ("10.0.0.0/8", "fd00::/8") that a peer's address is compared with.
struct Network {
    // AF_INET or AF_INET6. An IPv4 address fills the first 4 of the 16 bytes, in network order.
    int family = 0;
    std::array<unsigned char, 16> bytes{};
    int prefix = 0;

    bool Contains(const std::string& address) const {
        std::array<unsigned char, 16> peer{};
        // Text of the other family does not parse, so an IPv6 peer never matches an IPv4 network,
        // nor the reverse.
        if (inet_pton(family, address.c_str(), peer.data()) != 1) {
            return false;
        }
        for (int bit = 0; bit < prefix; ++bit) {
            const int mask = 0x80 >> (bit % 8);
            if ((peer[bit / 8] & mask) != (bytes[bit / 8] & mask)) {
                return false;
            }
        }
        return true;
    }
};

std::optional<Network> ParseNetwork(const std::string& text) {
    Network network;
    const std::size_t slash = text.find('/');
    // Without a slash, npos makes substr take the whole text, and the prefix stays at 32 or 128: a
    // single address.
    const std::string address = text.substr(0, slash);
    if (inet_pton(AF_INET, address.c_str(), network.bytes.data()) == 1) {
        network.family = AF_INET;
        network.prefix = 32;
    } else if (inet_pton(AF_INET6, address.c_str(), network.bytes.data()) == 1) {
        network.family = AF_INET6;
        network.prefix = 128;
    } else {
        return std::nullopt;
    }
    if (slash != std::string::npos) {
        const std::string bits = text.substr(slash + 1);
        if (bits.empty() || bits.size() > 3 ||
            bits.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(bits) > network.prefix) {
            return std::nullopt;
        }
        network.prefix = std::stoi(bits);
    }
    return network;
}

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

std::vector<std::string> ReadStrings(const JsonNode& list, const char* key) {
    if (!list.IsArray()) {
        throw std::runtime_error(std::string("configuration: \"") + key + "\" must be an array");
    }
    std::vector<std::string> values;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        // One element that is not a string refuses the whole list; the message names the list's
        // key, not the element.
        values.push_back(ReadString(list[i], key));
    }
    return values;
}
}  // namespace

void ServerConfig::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Kept for the permission check further down, which needs the file's mode.
    struct stat info {};
    if (!in || stat(file.c_str(), &info) != 0) {
        throw std::runtime_error("configuration " + file.string() + " cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    JsonNode root;
    try {
        root = JsonNode::Parse(text.str());
    } catch (const JsonError& e) {
        throw std::runtime_error("configuration " + file.string() + ": " + e.what());
    }
    if (!root.IsObject()) {
        throw std::runtime_error("configuration " + file.string() + " is not a JSON object");
    }
    // A key that is absent leaves its field as it was, and a key that is not looked for below is
    // passed over without an error.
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
        // A negative number cast to std::size_t would become huge and pass Check. Stored as 0 it
        // is refused there, being under 256.
        maxRequestBytes = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
    }
    if (root.HasKey("trustForwardedFor")) {
        if (!root["trustForwardedFor"].IsBool()) {
            throw std::runtime_error("configuration: \"trustForwardedFor\" must be true or false");
        }
        trustForwardedFor = root["trustForwardedFor"].AsBool();
    }
    // Integer settings that need no conversion share one loop. A new one takes a row here and its
    // range in Check.
    const std::pair<const char*, int*> numbers[] = {
        {"databaseThreads", &databaseThreads},
        {"maxConnections", &maxConnections},
        {"maxConnectionsPerAddress", &maxConnectionsPerAddress},
        {"listenBacklog", &listenBacklog},
        {"idleSeconds", &idleSeconds},
        {"logLinesPerSecond", &logLinesPerSecond},
        {"tokensPerAddressPerDay", &tokensPerAddressPerDay},
        {"tokenRetentionDays", &tokenRetentionDays},
    };
    for (const auto& [key, value] : numbers) {
        if (root.HasKey(key))
            *value = ReadInt(root[key], key);
    }
    if (root.HasKey("trustedProxies"))
        trustedProxies = ReadStrings(root["trustedProxies"], "trustedProxies");
    if (root.HasKey("languages"))
        languages = ReadStrings(root["languages"], "languages");
    if (root.HasKey("webRoot"))
        webRoot = ReadString(root["webRoot"], "webRoot");
    if (root.HasKey("cors")) {
        const JsonNode& cors = root["cors"];
        if (!cors.IsObject()) {
            throw std::runtime_error("configuration: \"cors\" must be an object");
        }
        // A list in the file replaces the default whole: an empty "weekly" array takes away the
        // default "*".
        if (cors.HasKey("weekly"))
            weeklyOrigins = ReadStrings(cors["weekly"], "cors.weekly");
        if (cors.HasKey("attribution"))
            attributionOrigins = ReadStrings(cors["attribution"], "cors.attribution");
    }
    // A password in a file that anyone may rewrite is no secret: anyone could point the
    // server at a database of their own, or read the password back through it.
    if (HoldsSecret() && (info.st_mode & S_IWOTH) != 0) {
        throw std::runtime_error("configuration " + file.string() +
                                 " holds a database password and every user may write it: "
                                 "chmod o-w it (and keep it from other users' reading)");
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
    // Throws, so the first check that does not hold ends the method.
    const auto fail = [](const std::string& what) {
        throw std::runtime_error("configuration: " + what);
    };
    if (port < 0 || port > 65535)
        fail("port " + std::to_string(port) + " is outside 0 to 65535");
    if (threads < 1 || threads > 256 || databaseThreads < 1 || databaseThreads > 256)
        fail("threads and databaseThreads must be 1 to 256");
    if (maxConnections < 1 || maxConnectionsPerAddress < 0 || listenBacklog < 1)
        fail(
            "maxConnections and listenBacklog must be positive, maxConnectionsPerAddress not "
            "negative");
    if (idleSeconds < 1 || logLinesPerSecond < 0 || tokensPerAddressPerDay < 0 ||
        tokenRetentionDays < 0)
        fail(
            "idleSeconds must be positive; logLinesPerSecond, tokensPerAddressPerDay and "
            "tokenRetentionDays not negative");
    for (const std::string& proxy : trustedProxies) {
        // IsTrustedProxy silently passes over an entry it cannot parse, so a mistyped one has to
        // be reported here.
        if (!ParseNetwork(proxy)) {
            fail("trusted proxy \"" + proxy + "\" is not an IP address or network");
        }
    }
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
    for (const auto* list : {&weeklyOrigins, &attributionOrigins}) {
        for (const std::string& origin : *list) {
            // An origin is a scheme and a host (and port), with no path: what browsers send.
            const bool scheme = origin.starts_with("http://") || origin.starts_with("https://");
            if (origin != "*" &&
                (!scheme || origin.find('/', origin.find("//") + 2) != std::string::npos)) {
                fail("cors origin \"" + origin + "\" is not \"*\" or scheme://host[:port]");
            }
        }
    }
    // Otherwise DatabasePath would take the URI for a file name. The message leaves the value out,
    // as it may hold a password.
    if (database.starts_with("postgres://") || database.starts_with("postgresql://")) {
        fail("\"database\" is the SQLite file; give a PostgreSQL connection as \"postgres\"");
    }
    if (!database.empty() && !postgres.empty()) {
        fail("give either \"database\" (SQLite) or \"postgres\", not both");
    }
}

bool ServerConfig::IsTrustedProxy(const std::string& address) const {
    // A list of proxies is enough by itself. The flag counts only while the list is empty, and
    // then stands for loopback.
    if (!trustForwardedFor && trustedProxies.empty()) {
        return false;
    }
    const std::vector<std::string> loopback = {"127.0.0.1", "::1"};
    for (const std::string& proxy : trustedProxies.empty() ? loopback : trustedProxies) {
        const auto network = ParseNetwork(proxy);
        if (network && network->Contains(address)) {
            return true;
        }
    }
    return false;
}

bool ServerConfig::HoldsSecret() const {
    if (postgres.empty()) {
        return false;
    }
    // keyword=value form, or a URI with user:password@.
    if (postgres.find("password") != std::string::npos) {
        return true;
    }
    const std::size_t scheme = postgres.find("://");
    const std::size_t at = postgres.find('@');
    return scheme != std::string::npos && at != std::string::npos &&
           postgres.substr(scheme + 3, at - scheme - 3).find(':') != std::string::npos;
}

std::filesystem::path ServerConfig::DatabasePath() const {
    // Worked out at each call, so a dataDir that is changed later still takes effect.
    return database.empty() ? dataDir / "attribution.sqlite3" : std::filesystem::path(database);
}
