// libFuzzer target: any remote-configuration value for a level ("brenmo_tr_level_1_2"),
// written to the data folder's remote configuration file as the game's sandbox reads it,
// fetched and activated by the game's own Analytics, and so arriving through the session's
// level loader, either replaces that level and starts a board that passes the board checks
// on the real letter board and word grid, or is refused and the shipped level starts.
// Nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzSupport.h"
#include "data/Utilities.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/IRemoteConfigService.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/Utf.h"
#include "services/Analytics.h"

namespace {

constexpr const char* Key = "brenmo_tr_level_1_2";

struct Setup {
    fuzz::Scene scene;
    Analytics* analytics = nullptr;
    IRemoteConfigService* remote = nullptr;
    std::vector<CategoryInfo> categories;

    Setup() {
        // The game's start: the analytics sets its defaults and makes its first fetch.
        scene.Frames(5);
        analytics = scene.scene().analytics.get();
        fuzz::Check(analytics != nullptr && scene.session().analytics.get() == analytics);
        remote = analytics->remoteConfig.get();
        fuzz::Check(remote != nullptr && analytics->isAnalyticsInitialized);
        scene.session().LanguageSet();
        categories = scene.session().CategoryInfos();
        fuzz::Check(categories.size() == 2 && categories[0].levelInfos.size() > 2);
    }

    // The value as the remote configuration's file holds it, fetched and activated as the
    // game does; the frames let the sandbox answer.
    void Fetch(const std::string& value) {
        JsonWriter w;
        w.BeginObject().Key(Key).String(value).EndObject();
        fuzz::WriteText(scene.dataDir() / "remote_config.json", w.str());
        // The sandboxes' record of calls would grow by a few lines an input for the whole run.
        std::error_code ignored;
        std::filesystem::resize_file(scene.dataDir() / EventLog::FileName, 0, ignored);
        analytics->FetchDataAsync();
        scene.Frames(2);
    }
};

bool IsUtf8(const std::string& text) {
    try {
        (void)Utf::ToUtf16(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    GameManager& session = setup.scene.session();
    session.CategoryInfos() = setup.categories;
    session.SavedBoardStates().clear();
    const std::string value(fuzz::Text(data, size));
    setup.Fetch(value);

    // Valid text is stored and fetched whole; other bytes fail the fetch, and then no value
    // of the file is used.
    const bool fetched =
        setup.remote->Info().lastFetchStatus == IRemoteConfigService::LastFetchStatus::Success;
    fuzz::Check(fetched || !IsUtf8(value));
    const std::string line = fetched ? value : std::string();
    fuzz::Check(setup.analytics->GetLevelData(1, 2) == line);

    const bool started = setup.scene.scene().PlayLevel(1, 2);
    const LevelInfo& level = session.CategoryInfos()[0].levelInfos[2];
    // A level always plays: the override when its board passes the checks, else the
    // shipped level.
    fuzz::Check(started);
    const auto& state = session.ActiveBoardState();
    fuzz::Check(state != nullptr && Utilities::FindBoardStateFault(*state).empty());
    fuzz::Check(state->categoryId == 1 && state->levelIndex == 2);
    fuzz::Check(state->words == level.words && level.index == 2);
    const bool shipped = level == setup.categories[0].levelInfos[2];
    fuzz::Check(shipped || (!line.empty() && level == Utilities::CreateLevelInfo(2, line)));
    setup.scene.Frames(1);
    return 0;
}
