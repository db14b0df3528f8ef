/*
 * Drives the categories screen through scripted clicks and frame steps and checks what the list
 * shows and starts. A test builds a harness from a save at a chosen place and may rewrite level
 * files. Then it opens the screen, which reads those files, so file changes have to come first.
 * Small accessors find an entry by its object name and read its heights and position, and one
 * shared check compares a whole entry with the expected progress. The tests cover opening and
 * scrolling, starting levels, refreshing after play, going back, changing the language and a
 * missing level file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/CategoryListItem.h"
#include "screens/LevelListItem.h"
#include "screens/UIScreenCategories.h"
#include "support/SceneHarness.h"

namespace {

using Type = LevelListItem::Type;

// A player at level `levelIndex` of category `categoryId`.
std::string SaveAt(int categoryId, int levelIndex) {
    return "{\"currentGolds\":100,\"activeCategory\":" + std::to_string(categoryId) +
           ",\"activeLevelIndex\":" + std::to_string(levelIndex) +
           ",\"savedBoardStates\":[],\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
}

// The text tables are switched on because the tests compare translated captions such as "Devam"
// and "Kategoriler".
SceneHarness::Options PlayerAt(int categoryId, int levelIndex) {
    return SceneHarness::With([&](auto& o) {
        o.saveText = SaveAt(categoryId, levelIndex);
        o.textTables = true;
    });
}

// Category 2 of the scene's levels gets ten levels in place of four.
void TenLevelsInCategory2() {
    // The files go under the resource root, so each caller runs this after building its harness
    // and before the list is first shown.
    const std::filesystem::path folder = Resources::Root() / "Levels/tr/2";
    const std::string line = FourByFour;
    // Cuts the level's own name, the part up to the first space, so that the same board can be
    // given a new name for each file.
    const std::string board = line.substr(line.find(' ') + 1);
    WriteText(folder / "0.txt", "Bölüm_2,10");
    // Files are numbered from 1 and levels from 0: 5.txt to 10.txt become the levels at index 4 to
    // 9, behind the four already there.
    for (int n = 5; n <= 10; ++n) {
        WriteText(folder / (std::to_string(n) + ".txt"),
                  "Seviye_" + std::to_string(n) + " " + board);
    }
}

// The cast is to a reference, so a screen of another type throws instead of giving a null pointer.
UIScreenCategories& Screen(const SceneHarness& h) {
    return dynamic_cast<UIScreenCategories&>(*h.scene->categoriesScreen);
}

RectTransform& Container(const SceneHarness& h) {
    return *Screen(h).categoriesListContainer;
}

// Looks the entry up again by name on every call, so it also finds the new one after the list was
// rebuilt. A missing entry throws with its id, which fails the test with a readable reason.
CategoryListItem& Entry(const SceneHarness& h, int id) {
    SceneObject* object = Container(h).gameObject().FindChild("Category_" + std::to_string(id));
    if (object == nullptr || object->GetComponent<CategoryListItem>() == nullptr) {
        throw std::runtime_error("no entry of category " + std::to_string(id));
    }
    return *object->GetComponent<CategoryListItem>();
}

// The index is the line's place in the list, from 0; at() throws when it is past the end.
LevelListItem& Line(const CategoryListItem& entry, std::size_t index) {
    return *entry.items.at(index)->GetComponent<LevelListItem>();
}

// The mask is the part that grows and shrinks as an entry opens and closes; the header above it is
// not included.
float MaskHeight(const CategoryListItem& entry) {
    return entry.lineMask->rect().height;
}

// The full height, which the tests expect to be the mask's height plus the header's currentHeight.
float EntryHeight(const CategoryListItem& entry) {
    return entry.gameObject().rectTransform()->rect().height;
}

float EntryY(const CategoryListItem& entry) {
    return entry.gameObject().rectTransform()->anchoredPosition().y;
}

float ContainerY(const SceneHarness& h) {
    return Container(h).anchoredPosition().y;
}

bool Open(const CategoryListItem& entry) {
    return entry.lineContent->gameObject().activeSelf();
}

std::string Caption(const CategoryListItem& entry) {
    return entry.continueButton->GetComponentInChildren<ui::Text>(true)->text();
}

std::string TitleOf(const SceneHarness& h) {
    return h.scene->categoriesScreen->gameObject()
        .Find("Heading/Title")
        ->GetComponent<ui::Text>()
        ->text();
}

// The fill of a bar for d of n levels done.
float Bar(float d, float n) {
    // The bar is moved, not scaled: 0 is full and -BarWidth is empty. With a width of 253, 3 of 10
    // gives 75.9 - 253 = -177.1. n must not be 0.
    return d / n * CategoryListItem::BarWidth - CategoryListItem::BarWidth;
}

// A failed assertion here ends only this helper; the calling test runs on.
void ShowCategories(SceneHarness& h) {
    h.Run("wait 0.1\nclick Category\nwait 1");
    ASSERT_EQ(h.State()["screen"].Value(), "categories");
}

// What an entry shows: the bar, how many of its levels are done, the continue button (the
// level after the done ones is then the current one, playable with a play mark) and the gift
// in place of the mascot.
struct Shows {
    int id;
    float bar;
    // Counts the done levels only. The current level can be played too but is not included, so
    // this is also its index.
    int playable;
    int levels;
    bool continues;
    bool gift;
};

// Checks an entry against the expected values, deriving the state of each line from playable and
// continues alone.
void ExpectShows(const SceneHarness& h, const Shows& c) {
    SCOPED_TRACE("category " + std::to_string(c.id));
    const CategoryListItem& entry = Entry(h, c.id);
    EXPECT_NEAR(entry.bar->anchoredPosition().x, c.bar, 1e-3f);
    // Has to be fatal: the loop below reads lines by index and would run past the end of a shorter
    // list.
    ASSERT_EQ(entry.items.size(), static_cast<std::size_t>(c.levels));
    for (int i = 0; i < c.levels; ++i) {
        const LevelListItem& line = Line(entry, static_cast<std::size_t>(i));
        const bool current = c.continues && i == c.playable;
        const bool locked = i >= c.playable && !current;
        EXPECT_EQ(line.type, locked ? Type::Locked : current ? Type::Current : Type::Normal) << i;
        EXPECT_EQ(line.levelText->color(),
                  locked ? LevelListItem::LockedColor : LevelListItem::NormalColor)
            << i;
        EXPECT_EQ(line.lockIcon->activeSelf(), locked) << i;
        EXPECT_EQ(line.playIcon->activeSelf(), current) << i;
        EXPECT_EQ(line.doneIcon->activeSelf(), !locked && !current) << i;
        EXPECT_EQ(line.gameObject().name(), "Level_" + std::to_string(i));
        EXPECT_EQ(line.categoryId, c.id);
        EXPECT_EQ(line.levelIndex, i);
    }
    EXPECT_EQ(entry.continueButton->activeSelf(), c.continues);
    EXPECT_EQ(entry.button->enabled(), c.continues);
    EXPECT_EQ(entry.line->activeSelf(), !c.continues);
    for (const Ref<SceneObject>& object : entry.continueActives) {
        EXPECT_EQ(object->activeSelf(), c.continues);
    }
    EXPECT_EQ(entry.gift->activeSelf(), c.gift);
    EXPECT_EQ(entry.character->gameObject().activeSelf(), !c.gift);
    // The idle animation is checked only where the mascot is on show, since the gift takes its
    // place.
    if (!c.gift) {
        EXPECT_EQ(entry.character->current().animationName,
                  "Character_" + std::to_string(c.id) + "_Idle");
        EXPECT_TRUE(entry.character->current().loop);
    }
    EXPECT_FALSE(entry.closedLine->activeSelf());
}

}  // namespace

TEST(CategoriesScreenTest, EachEntryShowsTheProgressMadeInItsCategory) {
    SceneHarness h(PlayerAt(2, 3));
    TenLevelsInCategory2();
    ShowCategories(h);
    const SceneObject& list = Container(h).gameObject();
    ASSERT_EQ(list.childCount(), 5u);
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(list.child(static_cast<std::size_t>(id - 1)).name(),
                  "Category_" + std::to_string(id));
    }
    EXPECT_EQ(Entry(h, 1).title->text(), "Başlangıç");
    EXPECT_EQ(Caption(Entry(h, 2)), "Devam");
    EXPECT_EQ(TitleOf(h), "Kategoriler");
    EXPECT_EQ(Line(Entry(h, 2), 0).levelText->text(), "Seviye 1");
    // Pins the helper to a plain number, so a changed bar width cannot pass unnoticed in the tests
    // that compute their expected value with it.
    EXPECT_NEAR(Bar(3, 10), -177.1f, 1e-3f);
    // Category 1 lies before the player's place and is all done, 2 is in progress, and 3 and 5 lie
    // ahead, so they are locked and show the gift.
    for (const Shows& c : {Shows{1, 0, 6, 6, false, false}, Shows{2, -177.1f, 3, 10, true, false},
                           Shows{3, -253, 0, 4, false, true}, Shows{5, -253, 0, 2, false, true}}) {
        ExpectShows(h, c);
    }
    // The line kept after the last level line stays last.
    const CategoryListItem& second = Entry(h, 2);
    const SceneObject& content = second.lineContent->gameObject();
    // Compared by address, so it has to be the same object. It is inactive here, as the entry can
    // be continued, and still has to keep its place.
    EXPECT_EQ(&content.child(content.childCount() - 1), second.line.get());
}

TEST(CategoriesScreenTest, ACategoryWithEveryLevelDoneHasNothingToContinue) {
    // The last category: no next one to move on to.
    SceneHarness h(PlayerAt(5, 2));
    // The main screen says by itself that new levels are to come.
    h.Run("wait 0.5");
    // The back key below is meant for this popup, so the test stops here if it did not open.
    ASSERT_TRUE(h.session().HasPopup());
    h.Run("key back");
    ShowCategories(h);
    // Level index 2 in a category of two levels is one past the last: every line is done, the bar
    // is full and no line is current.
    ExpectShows(h, Shows{5, 0, 2, 2, false, false});
    ExpectShows(h, Shows{4, 0, 4, 4, false, false});
    // A level of the current category is not started while it has no current level.
    h.Run("click-path Category_5/Level_1/Level\nwait 0.5");
    EXPECT_EQ(h.State()["screen"].Value(), "categories");
    EXPECT_EQ(h.session().ActiveBoardState(), nullptr);
}

TEST(CategoriesScreenTest, OpeningAnEntryClosesTheOthersAndScrollsItToTheTop) {
    SceneHarness h(PlayerAt(2, 3));
    TenLevelsInCategory2();
    ShowCategories(h);
    CategoryListItem& second = Entry(h, 2);
    CategoryListItem& third = Entry(h, 3);
    constexpr float LineHeight = 110;
    // Ten lines of 110 each add 1100 to the base height of an open entry.
    const float open = CategoryListItem::BaseOpenHeight + 10 * LineHeight;
    ASSERT_EQ(second.openHeight, open);
    EXPECT_EQ(MaskHeight(second), open);
    EXPECT_TRUE(Open(second));
    EXPECT_EQ(EntryHeight(second), open + second.currentHeight);
    for (int id : {1, 3, 4, 5}) {
        EXPECT_EQ(MaskHeight(Entry(h, id)), CategoryListItem::ClosedHeight) << id;
        EXPECT_FALSE(Open(Entry(h, id))) << id;
    }
    EXPECT_EQ(EntryHeight(third), CategoryListItem::ClosedHeight + third.currentHeight);
    // The current category's entry came to the top of the list.
    EXPECT_EQ(ContainerY(h), -EntryY(second));
    // Makes the check above meaningful: an entry at y 0 would pass it without any scrolling.
    EXPECT_LT(EntryY(second), 0);

    // The player can also drag the list.
    const float before = ContainerY(h);
    h.Run("drag 540 1500 540 1200 540 1100");
    // The pointer went from 1500 to 1100, so the list moves by 400. It also leaves the list away
    // from an entry's top, so the later scroll has a real distance to cover.
    EXPECT_NEAR(ContainerY(h), before + 400, 1.0f);

    const float thirdOpen = CategoryListItem::BaseOpenHeight + 4 * LineHeight;
    h.Run("click-path Category_3/Select");
    // Both animations start with the press: the new entry opens while the old one closes.
    EXPECT_TRUE(third.openning);
    EXPECT_TRUE(second.closing);
    EXPECT_TRUE(Open(third));
    // Heights change by 4000 units a second, so this is the change in one frame.
    const float step = 4000.0f / ScriptRunner::FramesPerSecond;
    float thirdWas = MaskHeight(third);
    float secondWas = MaskHeight(second);
    int frames = 0;
    // The limit of 30 frames keeps an animation that never ends from hanging the test; the height
    // check after the loop then fails.
    while (third.openning && frames < 30) {
        h.RunFrames(1);
        ++frames;
        // The last step is cut off at the target, so the height never overshoots; the closing
        // entry stops at ClosedHeight in the same way.
        EXPECT_NEAR(MaskHeight(third), std::min(thirdWas + step, thirdOpen), 0.01f);
        EXPECT_NEAR(MaskHeight(second), std::max(secondWas - step, CategoryListItem::ClosedHeight),
                    0.01f);
        EXPECT_EQ(EntryHeight(third), MaskHeight(third) + third.currentHeight);
        thirdWas = MaskHeight(third);
        secondWas = MaskHeight(second);
    }
    EXPECT_EQ(MaskHeight(third), thirdOpen);
    EXPECT_FALSE(third.closing);
    // Opened, it scrolls to the top at the same rate.
    EXPECT_TRUE(third.scrolling);
    h.Run("wait 1");
    EXPECT_FALSE(third.scrolling);
    // The second entry has six lines more to fold than the third had to unfold, 660 units or about
    // 0.165 seconds longer, so its end state is checked only after the wait.
    EXPECT_FALSE(second.closing);
    EXPECT_EQ(MaskHeight(second), CategoryListItem::ClosedHeight);
    EXPECT_FALSE(Open(second));
    EXPECT_EQ(ContainerY(h), -EntryY(third));
    const float viewTop = Screen(h).scrollRect->GetWorldCorners()[1].y;
    // Corner 1 is the top left one. Comparing world positions proves that the entry really meets
    // the top of the view, which the container's offset alone does not.
    EXPECT_NEAR(third.gameObject().rectTransform()->GetWorldCorners()[1].y, viewTop, 0.01f);
}

TEST(CategoriesScreenTest, LevelLinesReplayDoneLevelsAndContinuePlaysTheCurrentOne) {
    SceneHarness h(PlayerAt(2, 3));
    TenLevelsInCategory2();
    ShowCategories(h);
    // A locked level does nothing.
    h.Run("click-path Category_2/Level_4/Level\nwait 0.5");
    EXPECT_EQ(h.State()["screen"].Value(), "categories");
    EXPECT_EQ(h.session().ActiveBoardState(), nullptr);

    // A level done before is replayed without new eggs.
    h.Run("click-path Category_2/Level_1/Level");
    ASSERT_NE(h.session().ActiveBoardState(), nullptr);
    EXPECT_EQ(h.session().StartCategoryId(), 2);
    EXPECT_EQ(h.session().StartLevelIndex(), 1);
    // A board that starts with its eggs marked as shown gets no new ones; the current level below
    // starts with the mark unset.
    EXPECT_TRUE(h.session().ActiveBoardState()->eggsShown);
    h.Run("wait 1");
    EXPECT_EQ(h.State()["screen"].Value(), "game");

    h.scene->screenController->Show(UIScreenController::CategoriesScreenId, true, true);
    h.Run("wait 1\nclick-path Category_2/Continue");
    EXPECT_EQ(h.session().StartCategoryId(), 2);
    EXPECT_EQ(h.session().StartLevelIndex(), 3);
    EXPECT_FALSE(h.session().ActiveBoardState()->eggsShown);
    h.Run("wait 1");
    EXPECT_EQ(h.State()["screen"].Value(), "game");
    // No sound on entry or line presses.
    EXPECT_EQ(h.sounds->Count("Click"), 1);  // the top bar's categories button
}

// The current level's own line plays it as the continue button does, eggs and all.
TEST(CategoriesScreenTest, TheCurrentLevelsLinePlaysIt) {
    SceneHarness h(PlayerAt(2, 3));
    ShowCategories(h);
    h.Run("click-path Category_2/Level_3/Level");
    ASSERT_NE(h.session().ActiveBoardState(), nullptr);
    EXPECT_EQ(h.session().StartLevelIndex(), 3);
    EXPECT_FALSE(h.session().ActiveBoardState()->eggsShown);
    h.Run("wait 1");
    EXPECT_EQ(h.State()["screen"].Value(), "game");
}

TEST(CategoriesScreenTest, TheListShowsProgressMadeSinceItWasBuilt) {
    SceneHarness h(PlayerAt(2, 2));
    ShowCategories(h);
    ExpectShows(h, Shows{2, Bar(2, 4), 2, 4, true, false});
    // The reference is kept across the game to tell whether the list was refreshed in place or
    // built anew.
    const Ref<CategoryListItem> second(Entry(h, 2));
    const float headerHeight = second->currentHeight;

    h.Run("click-path Category_2/Continue\nwait 3\nsolve\nwait 3");
    // The solved level moved the progress from index 2 to 3, which the list has to pick up when it
    // is shown again.
    ASSERT_EQ(h.session().ActiveLevelIndex(), 3);
    h.session().ClosePopup();
    h.scene->screenController->Show(UIScreenController::CategoriesScreenId, true, true);
    h.Run("wait 1");
    ASSERT_EQ(h.State()["screen"].Value(), "categories");
    // The same entries, set up again.
    ASSERT_EQ(second.get(), &Entry(h, 2));
    ExpectShows(h, Shows{2, Bar(3, 4), 3, 4, true, false});
    // Setting an entry up a second time must not add to its header height, or the entry would grow
    // with each visit.
    EXPECT_EQ(second->currentHeight, headerHeight);
    EXPECT_EQ(EntryHeight(*second), second->openHeight + headerHeight);
    EXPECT_EQ(Container(h).gameObject().childCount(), 5u);
}

TEST(CategoriesScreenTest, BackGoesToTheMainScreen) {
    // The back key is the screen's own back; the bar's button has its own sound.
    for (const auto& [line, sound] :
         {std::pair{"key back", "Click"}, std::pair{"click Back", "Exit"}}) {
        SCOPED_TRACE(line);
        SceneHarness h(PlayerAt(1, 0));
        ShowCategories(h);
        // Opening the screen has already played "Click" once, so only the difference counts.
        const int before = h.sounds->Count(sound);
        h.Run(std::string(line) + "\nwait 1");
        EXPECT_EQ(h.State()["screen"].Value(), "main");
        EXPECT_EQ(h.sounds->Count(sound), before + 1);
    }
}

TEST(CategoriesScreenTest, ALanguageChangeBuildsTheListAgain) {
    SceneHarness h(PlayerAt(2, 3));
    ShowCategories(h);
    const Ref<CategoryListItem> turkish(Entry(h, 1));
    h.Run("key back\nwait 1\nclick Language\nwait 1\nclick en\nclick Confirm\nwait 1");
    ASSERT_EQ(Language::GetLanguage(), "en");
    // The change only marks the list as out of date; it is built again when the screen is next
    // shown.
    EXPECT_FALSE(Screen(h).isSet);
    ShowCategories(h);
    EXPECT_TRUE(Screen(h).isSet);
    // The reference reads null once its object is destroyed, which shows that the Turkish entries
    // were removed and not relabelled.
    EXPECT_EQ(turkish.get(), nullptr);
    ASSERT_EQ(Container(h).gameObject().childCount(), 1u);
    const CategoryListItem& animals = Entry(h, 1);
    EXPECT_EQ(animals.title->text(), "Animals");
    EXPECT_EQ(Line(animals, 1).levelText->text(), "Dog Days");
    EXPECT_EQ(Caption(animals), "Continue");
    EXPECT_EQ(TitleOf(h), "Categories");
    // The Turkish place, category 2 level 3, does not carry over: in English the first level is
    // the current one.
    ExpectShows(h, Shows{1, -253, 0, 2, true, false});
}

// After a level file that could not be found, a level's own index runs ahead of its place in
// the list: the list and its buttons go by the place, as the progress does.
TEST(CategoriesScreenTest, AfterAMissingLevelFileTheCurrentLevelIsTheOneAtThePlayersPlace) {
    SceneHarness h(PlayerAt(2, 2));
    std::filesystem::remove(Resources::Root() / "Levels/tr/2/2.txt");
    ShowCategories(h);
    // Three levels remain at places 0 to 2, so two done ones fill two thirds of the bar and the
    // last line is the current one.
    ExpectShows(h, Shows{2, Bar(2, 3), 2, 3, true, false});
    h.Run("click-path Category_2/Continue");
    EXPECT_EQ(h.session().StartLevelIndex(), 2);
    EXPECT_FALSE(h.session().ActiveBoardState()->eggsShown);  // the current level's eggs
    h.Run("wait 3");
    EXPECT_EQ(h.State()["screen"].Value(), "game");
    h.Run("solve\nwait 6");
    EXPECT_EQ(h.session().ActiveLevelIndex(), 3);  // the category is done
}
