// libFuzzer target: any answer body of the weekly endpoint, served over loopback to the
// session of the real scene, either makes a waiting weekly puzzle whose board passes the
// board checks and can be played on the real letter board and word grid, or changes
// nothing that matters; the puzzle id only grows, and what the session took survives a save
// and a restart of the language. Nothing else.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "data/Utilities.h"

namespace {

// The weekly endpoint on a loopback port, answering every request with the current body.
class Endpoint {
public:
    Endpoint() {
        server_.Get("/brenmo", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(body_, "application/json");
        });
        // Headers and body leave in separate writes; without this each answer waits for a
        // delayed acknowledgement.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        fuzz::Check(port_ > 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Endpoint() {
        server_.stop();
        thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetBody(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        body_ = std::move(body);
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::string body_;
    int port_ = 0;
    std::thread thread_;
};

// A player past the first category who last took puzzle 4 and has none waiting.
constexpr int kLastId = 4;
const char* const kPlayer =
    "{\"currentGolds\":100,\"activeCategory\":2,\"activeLevelIndex\":1,\"savedBoardStates\":[],"
    "\"lastWeeklyIndex\":4,\"weeklyLevel\":\"\"}";

// Runs frames until the session's requests are answered and their routines have gone on.
void Drain(fuzz::Scene& scene) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (scene.session().web().PendingCount() > 0) {
        fuzz::Check(std::chrono::steady_clock::now() < until);
        scene.Frames(1);
    }
    scene.Frames(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Endpoint endpoint;
    static fuzz::Scene scene;
    GameManager& session = scene.session();
    session.SetEndpointBaseUrl(endpoint.BaseUrl());
    endpoint.SetBody(std::string(fuzz::Text(data, size)));

    scene.ClearSaves();
    fuzz::WriteText(scene.savePath(), kPlayer);
    session.LanguageSet();
    Drain(scene);

    const int id = session.LastWeeklyIndex();
    fuzz::Check(id >= kLastId);
    const std::string boardId = Utilities::FormatBoardId(-1, id);
    for (const auto& [key, state] : session.SavedBoardStates()) {
        fuzz::Check(Utilities::FindBoardStateFault(*state).empty());
        fuzz::Check(key == boardId && id > kLastId);
    }
    const std::string level = session.WeeklyLevel();

    // Saved and read again, the puzzle is the same; with one waiting, nothing is asked.
    session.Save();
    session.FlushSaves();
    session.LanguageSet();
    Drain(scene);
    fuzz::Check(session.LastWeeklyIndex() == id);
    fuzz::Check(session.WeeklyLevel() == level);

    if (session.SavedBoardStates().contains(boardId)) {
        fuzz::Check(scene.scene().PlayLevel(-1, id));
        scene.Frames(1);
    }
    return 0;
}
