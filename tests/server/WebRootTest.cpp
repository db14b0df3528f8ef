/*
 * Checks how the server hands out a folder of web files next to its own endpoints. The static
 * WebRoot functions are tested first on names and headers alone. Then a bundle is written to disk
 * and fetched, from a server in the test process and from the real program started with a flag.
 * The bundle holds files with and without compressed siblings, hashed and plain names, a hidden
 * file, and links that stay inside the folder or leave it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ServerTestTimes.h"
#include "platform/text/JsonNode.h"
#include "server/WebRoot.h"
#include "support/RunningServer.h"
#include "support/ServerProcess.h"

namespace {
// Parent folders are created on demand, so the first call also makes the bundle's root. The stream
// is a temporary that closes at the end of the statement, which puts the text on disk before the
// next step.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A bundle as the web build lays it out, with a file outside it that links try to reach.
struct Bundle {
    Bundle() {
        // The closing <html> is a marker: tests look for it to see that the page arrived whole, or
        // that a refused path gave none of it away.
        Write(root / "index.html", std::string(3000, 'i') + "<html>");
        Write(root / "sw.js", "self.addEventListener('fetch', () => {});");
        Write(root / "app.webmanifest", "{\"name\": \"Tilecross\"}");
        Write(root / "game.3fa9c01b.wasm", std::string(5000, '\x01'));
        Write(root / "game.js", std::string(4000, 'j'));
        // A sibling compressed at build time: sent as it is.
        Write(root / "game.js.br", "brotli bytes");
        // Only a gzip sibling: taken before a brotli copy made at the first request.
        Write(root / "levels.json", std::string(3000, '['));
        Write(root / "levels.json.gz", "gzip bytes");
        Write(root / "icon.png", "\x89PNG");
        Write(root / "v3" / "levels.data", std::string(2000, 'd'));
        Write(root / ".env", "password=x");
        Write(outside.path() / "secret.txt", "secret");
        // Two links with opposite outcomes: this one leads out of the root and must give 404, the
        // next stays inside and is served like the page it points to.
        std::filesystem::create_symlink(outside / "secret.txt", root / "escape.txt");
        std::filesystem::create_symlink(root / "index.html", root / "start.html");
    }
    TempFolder outside;
    TempFolder folder;
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path root = folder / "web";
};
}  // namespace

TEST(WebRootTest, NamesDecideTypeCachingAndCoding) {
    struct Case {
        std::string path, cacheControl;
    };
    const std::string forever = "public, max-age=31536000, immutable";
    // Names that change with their content may be kept for a year, 31536000 seconds; the rest must
    // be checked with the server again. A run of hexadecimal digits counts after a dot or dash or
    // as a folder name, and so does a folder such as v3. facade12 is eight hexadecimal digits too,
    // but does not count as the start of a file name, and vintage has no number after its v.
    for (const Case& c : std::vector<Case>{{"/", "no-cache"},
                                           {"/index.html", "no-cache"},
                                           {"/sw.js", "no-cache"},
                                           {"/app.webmanifest", "no-cache"},
                                           {"/game.js", "no-cache"},
                                           {"/facade12.js", "no-cache"},
                                           {"/game.3fa9c01b.wasm", forever},
                                           {"/game-3fa9c01b77.js", forever},
                                           {"/v3/levels.data", forever},
                                           {"/3fa9c01b/icon.png", forever},
                                           {"/vintage/icon.png", "no-cache"}}) {
        EXPECT_EQ(WebRoot::CacheControl(c.path), c.cacheControl) << c.path;
    }
    EXPECT_EQ(WebRoot::ContentType("a/game.WASM"), "application/wasm");
    EXPECT_EQ(WebRoot::ContentType("app.webmanifest"), "application/manifest+json");
    EXPECT_EQ(WebRoot::ContentType("README"), "application/octet-stream");
    EXPECT_FALSE(WebRoot::Compressible("icon.png"));
    EXPECT_TRUE(WebRoot::Compressible("game.data"));

    // The result is the weight the client gives the coding: 1 when none is stated, 0 when q=0
    // rules it out or nothing names it, and the weight of * when just the wildcard covers it.
    EXPECT_EQ(WebRoot::Accepts("gzip, deflate, br", "br"), 1);
    EXPECT_EQ(WebRoot::Accepts("gzip;q=0.5, br;q=0", "br"), 0);
    EXPECT_EQ(WebRoot::Accepts("gzip;q=0.5, br;q=0", "gzip"), 0.5);
    EXPECT_EQ(WebRoot::Accepts("*;q=0.2", "gzip"), 0.2);
    EXPECT_EQ(WebRoot::Accepts("", "gzip"), 0);
}

TEST(WebRootTest, TheServerServesTheBundleBesideItsEndpoints) {
    Bundle bundle;
    RunningServer running(
        StoreKind::Sqlite,
        [&](ServerConfig& c) {
            c.webRoot = bundle.root;
            c.attributionOrigins = {"https://play.example.org"};
        },
        SeasonTime(12, 23));
    httplib::Client raw = running.Client();
    // Keeps the client from unpacking the bodies, which it could not do for the siblings: their
    // contents are plain words, not compressed data.
    raw.set_decompress(false);

    struct Case {
        std::string path, acceptEncoding;
        int status;
        std::string contentType, cacheControl, contentEncoding;
    };
    const std::string forever = "public, max-age=31536000, immutable";
    // A sibling on disk decides between codings the client likes equally: levels.json goes out as
    // gzip although br is accepted too, while sw.js, without a sibling, gets br. For game.js q=0
    // rules br out even though that sibling exists. The two %2e%2e paths decode to .. and would
    // lead back to index.html, yet must get 404.
    const std::vector<Case> cases = {
        {"/", "gzip", 200, "text/html; charset=utf-8", "no-cache", "gzip"},
        {"/start.html", "", 200, "text/html; charset=utf-8", "no-cache", ""},
        {"/sw.js", "br, gzip", 200, "text/javascript; charset=utf-8", "no-cache", "br"},
        {"/levels.json", "br, gzip", 200, "application/json", "no-cache", "gzip"},
        {"/app.webmanifest", "", 200, "application/manifest+json", "no-cache", ""},
        {"/game.js", "gzip;q=1, br;q=0", 200, "text/javascript; charset=utf-8", "no-cache", "gzip"},
        {"/game.js", "br", 200, "text/javascript; charset=utf-8", "no-cache", "br"},
        {"/game.3fa9c01b.wasm", "gzip", 200, "application/wasm", forever, "gzip"},
        {"/v3/levels.data", "", 200, "application/octet-stream", forever, ""},
        {"/icon.png", "gzip, br", 200, "image/png", "no-cache", ""},
        // Nothing outside the folder, and nothing hidden in it.
        {"/.env", "", 404, "", "", ""},
        {"/escape.txt", "", 404, "", "", ""},
        {"/%2e%2e/web/index.html", "", 404, "", "", ""},
        {"/v3/%2E%2E/%2E%2E/web/index.html", "", 404, "", "", ""},
        {"/missing.js", "", 404, "", "", ""},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (!c.acceptEncoding.empty()) {
            headers.emplace("Accept-Encoding", c.acceptEncoding);
        }
        const auto res = raw.Get(c.path.c_str(), headers);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        // For a refused path the body must hold neither the text of the file outside nor the
        // page's marker; the header checks below do not apply.
        if (c.status != 200) {
            EXPECT_EQ(res->body.find("secret"), std::string::npos) << c.path;
            EXPECT_EQ(res->body.find("<html>"), std::string::npos) << c.path;
            continue;
        }
        EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType) << c.path;
        EXPECT_EQ(res->get_header_value("Cache-Control"), c.cacheControl) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Encoding"), c.contentEncoding) << c.path;
        // Vary is expected even where the body went out uncoded, because another Accept-Encoding
        // could have got another body. The PNG is not compressible, so its answer does not depend
        // on that header.
        EXPECT_EQ(res->get_header_value("Vary") == "Accept-Encoding", c.path != "/icon.png")
            << c.path;
        const std::string etag = res->get_header_value("ETag");
        ASSERT_FALSE(etag.empty()) << c.path;
        // The Accept-Encoding of the first request stays in headers, so the tag is compared for
        // the same coding of the file.
        headers.emplace("If-None-Match", etag);
        const auto again = raw.Get(c.path.c_str(), headers);
        ASSERT_TRUE(again) << c.path;
        EXPECT_EQ(again->status, 304) << c.path;
    }

    // What the client decodes is the file, byte for byte; the sibling goes out as it is.
    httplib::Client decoding = running.Client();
    for (const char* coding : {"gzip", "br", "identity"}) {
        const auto res = decoding.Get("/index.html", {{"Accept-Encoding", coding}});
        ASSERT_TRUE(res) << coding;
        EXPECT_EQ(res->body, std::string(3000, 'i') + "<html>") << coding;
    }
    const auto sibling = raw.Get("/game.js", {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(sibling);
    EXPECT_EQ(sibling->body, "brotli bytes");
    const auto gzipSibling = raw.Get("/levels.json", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_TRUE(gzipSibling);
    EXPECT_EQ(gzipSibling->body, "gzip bytes");

    const auto head = raw.Head("/game.3fa9c01b.wasm");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "5000");
    EXPECT_TRUE(head->body.empty());

    // The endpoints answer as before, and a page of another origin may read the weekly answer
    // but register only from the configured origin.
    const auto weekly = raw.Get("/brenmo?lang=tr", {{"Origin", "https://elsewhere.example"}});
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->status, 200);
    EXPECT_EQ(JsonNode::Parse(weekly->body)["id"].AsInt(), 1);
    EXPECT_EQ(weekly->get_header_value("Access-Control-Allow-Origin"), "*");
    const std::string registerPath = "/attribution?application=brenmo_tr&action=register";
    // The server still answers; it is the absent Access-Control-Allow-Origin that makes a browser
    // keep the answer from the page. Vary: Origin stops a shared cache from giving one origin's
    // answer to another.
    const auto stranger = raw.Get(registerPath.c_str(), {{"Origin", "https://elsewhere.example"}});
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(stranger->get_header_value("Vary"), "Origin");
    const auto player = raw.Get(registerPath.c_str(), {{"Origin", "https://play.example.org"}});
    ASSERT_TRUE(player);
    EXPECT_EQ(player->status, 200);
    EXPECT_EQ(player->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
    const auto preflight = raw.Options("/attribution", {{"Origin", "https://play.example.org"},
                                                        {"Access-Control-Request-Method", "GET"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"),
              "https://play.example.org");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("GET"),
              std::string::npos);
}

// Each throw must come from the value under test, so the others are valid: webRoot first names a
// file, then is put right before the origin gets a path, which an origin cannot have.
TEST(WebRootTest, AWebRootThatIsNoFolderStopsTheStart) {
    Bundle bundle;
    ServerConfig config;
    config.dataDir = bundle.folder / "data";
    config.seasonDir = std::filesystem::path(TILECROSS_SOURCE_DIR) / ".." / "assets" / "weekly";
    config.webRoot = bundle.root / "index.html";
    EXPECT_THROW(TilecrossServer server(config), std::runtime_error);
    config.webRoot = bundle.root;
    config.attributionOrigins = {"https://play.example.org/game"};
    EXPECT_THROW(TilecrossServer server(config), std::runtime_error);
}

TEST(WebRootTest, TheProgramServesTheFolderItIsGiven) {
    Bundle bundle;
    // The process works in the folder above the web root, so its log and database land beside the
    // served files and not among them.
    ServerProcess server(bundle.folder, {"--web-root", bundle.root.string()});
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(page->body.ends_with("<html>"));
    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}
