// libFuzzer target: any remote-configuration value for a level ("brenmo_tr_level_1_2"),
// arriving through IAnalytics::GetLevelData into the session's level loader, either replaces
// that level and starts a board that passes the board checks on the real letter board and
// word grid, or is refused and the level is not started. Nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/LevelFormatError.h"
#include "data/Utilities.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "session/IAnalytics.h"

namespace {

// The remote configuration: one override, for level 2 of category 1.
struct RemoteConfig : Component, IAnalytics {
    void LogAttribute(const std::string&, int) override {}
    void StartTimer() override {}
    void Log(const std::string&, std::int64_t, const std::string&) override {}
    void TrackPurchase(const std::string&, double, const std::string&,
                       const std::string&) override {}
    void SetUserLevel(int, int) override {}
    void RegisterPush() override {}
    void UnregisterPush() override {}
    std::string GetLevelData(int categoryId, int level) override {
        return categoryId == 1 && level == 2 ? line : std::string();
    }
    std::string line;
};

struct Setup {
    fuzz::Scene scene;
    RemoteConfig* remote = nullptr;
    std::vector<CategoryInfo> categories;

    Setup() {
        remote = &scene.engine().CreateObject("RemoteConfig")->AddComponent<RemoteConfig>();
        scene.session().analytics = remote;
        scene.session().LanguageSet();
        categories = scene.session().CategoryInfos();
        fuzz::Check(categories.size() == 2 && categories[0].levelInfos.size() > 2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    GameManager& session = setup.scene.session();
    session.CategoryInfos() = setup.categories;
    session.SavedBoardStates().clear();
    setup.remote->line = std::string(fuzz::Text(data, size));

    const bool started = setup.scene.scene().PlayLevel(1, 2);
    const LevelInfo& level = session.CategoryInfos()[0].levelInfos[2];
    if (setup.remote->line.empty()) {
        // No override: the shipped level plays.
        fuzz::Check(started && level == setup.categories[0].levelInfos[2]);
    }
    if (started) {
        const auto& state = session.ActiveBoardState();
        fuzz::Check(state != nullptr && Utilities::FindBoardStateFault(*state).empty());
        fuzz::Check(state->categoryId == 1 && state->levelIndex == 2);
        fuzz::Check(state->words == level.words && level.index == 2);
        if (!setup.remote->line.empty()) {
            fuzz::Check(level == Utilities::CreateLevelInfo(2, setup.remote->line));
        }
    } else {
        fuzz::Check(!session.SavedBoardStates().contains("1_2"));
        bool malformed = false;
        try {
            (void)Utilities::CreateLevelInfo(2, setup.remote->line);
        } catch (const LevelFormatError&) {
            malformed = true;
        }
        // A line that does not parse leaves the shipped level in place.
        fuzz::Check(!malformed || level == setup.categories[0].levelInfos[2]);
    }
    setup.scene.Frames(1);
    return 0;
}
