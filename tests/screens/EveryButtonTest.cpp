#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/EventSystem.h"
#include "platform/input/IPointerClickHandler.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Button.h"
#include "screens/CategoryListItem.h"
#include "screens/LevelListItem.h"
#include "screens/ScreenPlaces.h"
#include "session/GameManager.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"

// Every button of every screen and popup a player reaches answers a tap.

namespace {

// The places a player reaches: the screens, then each popup over a level in play.
const std::vector<std::string> Places = {
    "main",          "categories", "game",       "Finish",    "Pause",  "Settings",
    "Warning",       "Vote",       "Dictionary", "Message",   "Reward", "Push",
    "PurchasePopup", "Tutorial",   "Market",     "GiftPopup", "Quit",   "ExtraWords"};

bool IsScreen(const std::string& place) {
    return place == "main" || place == "categories" || place == "game";
}

// A harness at `place`, as a player with two levels behind them finds it.
std::unique_ptr<SceneHarness> Reach(const std::string& place) {
    auto h = std::make_unique<SceneHarness>(SceneHarness::With([](SceneHarness::Options& o) {
        o.saveText =
            "{\"currentGolds\":100,\"activeCategory\":1,\"activeLevelIndex\":2,"
            "\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
    }));
    h->Run("wait 3");
    if (place == "categories") {
        h->Run("click Category\nwait 1");
    } else if (place != "main") {
        h->Run("click Category\nwait 1\nclick-path Category_1/Continue\nwait 0.5");
        WaitForBoard(*h);
        h->Run("wait 1");
    }
    if (!IsScreen(place)) {
        const PopupData data = DataFor(place, *h);
        h->session().OpenPopup(place, &data);
        h->Run("wait 1.5");
    }
    return h;
}

// Where a button is: the child positions from the top-level object down (names repeat
// among a list's rows), and its path of names for messages.
struct ButtonPlace {
    std::vector<std::size_t> positions;
    std::string path;
};

SceneObject& At(const SceneHarness& h, const ButtonPlace& place) {
    SceneObject* object = h.engine.RootObjects().at(place.positions.at(0));
    for (std::size_t i = 1; i < place.positions.size(); ++i) {
        object = &object->transform().GetChild(place.positions[i]).gameObject();
    }
    return *object;
}

// The buttons of `place` that a tap reaches (the topmost widget at their centre leads to
// them), one of each kind of a list's rows.
std::vector<ButtonPlace> ReachableButtons(SceneHarness& h, const std::string& place) {
    std::vector<SceneObject*> roots = h.engine.RootObjects();
    if (!IsScreen(place)) {
        roots = {h.session().activePopups().back().get()};
    }
    const ui::EventSystem& events = *ui::EventSystem::current();
    const render::Bitmap window = h.display.Capture();
    const std::vector<SceneObject*> top = h.engine.RootObjects();
    std::vector<ButtonPlace> found;
    std::set<std::string> kinds;
    for (SceneObject* root : roots) {
        for (ui::Button* button : root->GetComponentsInChildren<ui::Button>()) {
            if (!button->IsInteractable()) {
                continue;
            }
            // Screens that slid away wait beside the window, out of a finger's reach.
            const Vector2 centre = button->ScreenCenter();
            if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(window.width()) ||
                centre.y >= static_cast<float>(window.height())) {
                continue;
            }
            SceneObject* hit = events.RaycastTopmost(centre);
            if (ui::EventSystem::GetEventHandler<ui::IPointerClickHandler>(hit) !=
                &button->gameObject()) {
                continue;
            }
            // Inert by design: a locked level opens nothing, and choosing the category that
            // is open keeps it open.
            const SceneObject* parent = button->gameObject().parent();
            const LevelListItem* row =
                parent != nullptr ? parent->GetComponent<LevelListItem>() : nullptr;
            const CategoryListItem* entry =
                parent != nullptr ? parent->GetComponent<CategoryListItem>() : nullptr;
            if ((row != nullptr && row->type == LevelListItem::Type::Locked) ||
                (entry != nullptr && button->gameObject().name() == "Select" &&
                 entry->categoryId == h.session().ActiveCategoryId())) {
                continue;
            }
            const std::string path = PathOf(button->gameObject());
            std::string kind = path;
            std::erase_if(kind, [](char c) { return c >= '0' && c <= '9'; });
            if (!kinds.insert(kind).second) {
                continue;
            }
            ButtonPlace at{{}, path};
            const SceneObject* o = &button->gameObject();
            for (; o->parent() != nullptr; o = o->parent()) {
                at.positions.insert(at.positions.begin(),
                                    static_cast<std::size_t>(o->transform().GetSiblingIndex()));
            }
            at.positions.insert(
                at.positions.begin(),
                static_cast<std::size_t>(std::find(top.begin(), top.end(), o) - top.begin()));
            found.push_back(at);
        }
    }
    return found;
}

// What a player can tell of the game after a moment: its state, the picture, the sounds.
struct Seen {
    std::string state;
    std::vector<std::uint8_t> picture;
    std::vector<std::string> sounds;
    bool operator==(const Seen&) const = default;
};

Seen Look(SceneHarness& h) {
    Seen seen;
    // The clock moves on either way.
    const std::string text = h.StateText();
    const std::size_t cut = text.find("\"language\"");
    seen.state = cut == std::string::npos ? text : text.substr(cut);
    const render::Bitmap shot = h.display.Capture();
    seen.picture.assign(shot.data(), shot.data() + shot.byteSize());
    seen.sounds = h.sounds->played;
    return seen;
}

class EveryButtonTest : public testing::TestWithParam<std::string> {};

}  // namespace

// Every button a player can reach on every screen and popup answers a tap with something
// seen or heard (a change of state, of the picture or a sound) that the same moment without
// the tap does not show.
TEST_P(EveryButtonTest, AnswersATap) {
    const std::string& place = GetParam();
    std::unique_ptr<SceneHarness> control = Reach(place);
    if (place == "game") {
        std::set<std::string> ids;
        for (const PopupInfo& info : control->session().popups) {
            ids.insert(info.name);
        }
        EXPECT_EQ(ids, std::set<std::string>(Places.begin() + 3, Places.end()))
            << "a popup is missing from the places";
    }
    const std::vector<ButtonPlace> buttons = ReachableButtons(*control, place);
    ASSERT_FALSE(buttons.empty());
    // As long as a tap and the wait after it.
    control->RunFrames(2);
    control->Run("wait 0.6");
    const Seen untouched = Look(*control);
    // One scene at a time: the event system and the session are the process's own.
    control.reset();
    std::vector<std::string> silent;
    for (const ButtonPlace& button : buttons) {
        std::unique_ptr<SceneHarness> h = Reach(place);
        const SceneObject& object = At(*h, button);
        ASSERT_EQ(PathOf(object), button.path);
        const Vector2 at = Input::ScreenToDesign(object.GetComponent<ui::Button>()->ScreenCenter());
        h->Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 0.6");
        if (Look(*h) == untouched) {
            silent.push_back(button.path);
        }
    }
    EXPECT_EQ(silent, std::vector<std::string>{}) << buttons.size() << " buttons tapped";
}

INSTANTIATE_TEST_SUITE_P(Places, EveryButtonTest, testing::ValuesIn(Places),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });
