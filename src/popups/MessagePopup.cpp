/*
 * Chooses one promotional message per opening and carries it out. Prepare collects the kinds whose
 * conditions hold, draws one into `type` and shows its panel and texts; OnClick later closes the
 * card and, for "continue", has Act switch on that same `type`. The settings store links one
 * opening to the next: Act writes the stamps and the RATE value that FittingKinds reads when the
 * card is prepared again. A kind is also an index into the text table and the panels, so their
 * orders must agree with the constants.
 */
#include "popups/MessagePopup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "components/SceneRefs.h"
#include "data/TimeStamp.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/IGameScreen.h"
#include "session/IScreenController.h"
#include "session/Session.h"
#include "session/UIScreen.h"

namespace {

constexpr double kMsPerDay = 24.0 * 3600.0 * 1000.0;

// True when the stamp under `key` is "0" (never) or more than five days away either way.
bool StampLongPast(const Engine& engine, const std::string& key) {
    const std::int64_t stamp = TimeStamp::Parse(engine.settings().GetString(key, "0"));
    if (stamp == 0) {
        return true;
    }
    // Five days are 432,000,000 ms, and exactly that much does not count yet. The absolute value
    // below makes a stamp far in the future, as after the clock was set back, count as past too;
    // otherwise that message could stay away for a long time.
    const double days = TimeStamp::MsSince(stamp, engine.clock()) / kMsPerDay;
    return std::abs(days) > MessagePopup::ReturnDays;
}

// The game screen, which is the current screen while the message is open.
IGameScreen* GameScreen(const GameManager& session) {
    // Null when there is no controller, no current screen or another screen in front, so callers
    // must check the result.
    const IScreenController* screens = session.screens.get();
    const UIScreen* screen = screens != nullptr ? screens->CurrentUIScreen() : nullptr;
    return screen != nullptr && screen->id == IScreenController::GameScreenId
               ? session.gameScreen.get()
               : nullptr;
}

}  // namespace

const MessagePopup::Texts& MessagePopup::TextsOf(int kind) {
    // Rows stand in the order of the kind constants, VIDEO first and HINT last. A new kind needs
    // its row at the matching place and a larger KindCount.
    static const std::array<Texts, KindCount> texts{{
        {"messageVideoTitle", "messageVideoText", "messageVideoButton"},
        {"messageFollowTitle", "messageFollowText", "messageFollowButton"},
        {"messageShareTitle", "messageShareText", "messageShareButton"},
        {"messageRateTitle", "messageRateText", "messageRateButton"},
        {"messagePromotionTitle", "messagePromotionText", "messagePromotionButton"},
        {"messageHintTitle", "messageHintText", "messageHintButton"},
    }};
    // A kind outside 0 to 5 throws std::out_of_range; a negative one turns into a huge index and
    // throws as well.
    return texts.at(static_cast<std::size_t>(kind));
}

bool MessagePopup::PromotionForSale(const std::string& purchases) const {
    // The purchases are ids each followed by ","; a whole entry counts, not part of one.
    const auto bought = [&](const std::string& id) {
        // The commas on both sides keep ids apart: in "pack10,gold," the id "pack1" is not found,
        // while "gold" is.
        return purchases.starts_with(id + ",") ||
               purchases.find("," + id + ",") != std::string::npos;
    };
    // none_of is true for an empty list, so a store without packs has to be ruled out first. A
    // single bought pack ends the promotion for all of them.
    return !promotionIds.empty() && std::none_of(promotionIds.begin(), promotionIds.end(), bought);
}

std::vector<int> MessagePopup::FittingKinds() const {
    std::vector<int> kinds;
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return kinds;
    }
    const Engine& e = engine();
    const int golds = session->CurrentGolds();
    // An exception ends the checks but keeps the kinds already found, so Prepare can still choose
    // among those.
    try {
        IAds* ads = session->ads.get();
        if (ads != nullptr && ads->HasRewardedVideo() && golds <= LowGolds) {
            kinds.push_back(VIDEO);
        }
        if (StampLongPast(e, "INSTAGRAM")) {
            kinds.push_back(INSTAGRAM);
        }
        if (StampLongPast(e, "SHARE")) {
            kinds.push_back(SHARE);
        }
        // VotePopup sets the same key, so rating from either popup ends this message.
        if (e.settings().GetInt("RATE", 0) == 0) {
            kinds.push_back(RATE);
        }
        const CategoryInfo* category = session->ActiveCategory();
        // The promotion leads to the market: without one in the scene it would lead nowhere.
        const bool hasMarket =
            std::any_of(session->popups.begin(), session->popups.end(),
                        [](const PopupInfo& info) { return info.name == "Market"; });
        if (category != nullptr && category->id >= 2 && golds <= LowGolds && hasMarket &&
            PromotionForSale(e.settings().GetString("PURCHASES", ""))) {
            kinds.push_back(PROMOTION);
        }
        // The gold ranges overlap: with 50 golds both the hint and the video can fit, with 5 only
        // the video, with 150 only the hint.
        if (golds >= HintGolds) {
            kinds.push_back(HINT);
        }
    } catch (const std::exception& ex) {
        Log::Error(std::string("MessagePopup.Prepare Exception : ") + ex.what());
    }
    return kinds;
}

void MessagePopup::Prepare(const PopupData* /*data*/) {
    choices = FittingKinds();
    // Nothing fits, or there is no session: follow and share are offered even if used within the
    // last five days, so that the draw below has something to pick from.
    if (choices.empty()) {
        choices = {INSTAGRAM, SHARE};
    }
    type = choices.at(engine().random().Index(choices.size()));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SceneRefs::SetShown(panels[i], static_cast<int>(i) == type);
    }
    const Texts& texts = TextsOf(type);
    SceneRefs::SetText(title, Language::getText(texts.title));
    SceneRefs::SetText(description, Language::getText(texts.description));
    SceneRefs::SetText(button1, Language::getText(texts.button1));
    SceneRefs::SetText(button2, Language::getText(Button2Text));
    engine().settings().SetString("MESSAGE", TimeStamp::Now(engine().clock()));
}

void MessagePopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    // Closed before acting, because Act may open the market, which should not come up while this
    // card is still open.
    session->ClosePopup("Message");
    if (action == "continue") {
        Act();
    }
}

void MessagePopup::Act() {
    // Dereferenced without a check: OnClick has already returned when there is no session, and any
    // new caller must do the same.
    GameManager& session = *Session::Current();
    Settings& settings = engine().settings();
    IGameScreen* game = GameScreen(session);
    switch (type) {
        case VIDEO:
            if (game != nullptr) {
                game->OnVideoClicked();
            }
            break;
        case INSTAGRAM:
            if (IAnalytics* analytics = session.analytics.get()) {
                analytics->Log("InstagramUsed", 0, "");
            }
            settings.SetString("INSTAGRAM", TimeStamp::Now(engine().clock()));
            Url::Open(socialProfileUrl);
            break;
        case SHARE:
            settings.SetString("SHARE", TimeStamp::Now(engine().clock()));
            if (game != nullptr) {
                game->OnShareClicked();
            }
            break;
        case RATE:
            settings.SetInt("RATE", 1);
            Url::Open(ratingUrl);
            break;
        case PROMOTION:
            session.OpenPopup("Market");
            break;
        case HINT:
            if (game != nullptr) {
                game->OnHintClicked();
            }
            break;
        default:
            break;
    }
    // The other kinds open a page or the market and work without the game screen, so only these
    // three are worth a warning.
    if (game == nullptr && (type == VIDEO || type == SHARE || type == HINT)) {
        Log::Warning("MessagePopup.OnClick: the game screen is not shown");
    }
}
