#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/IPointerClickHandler.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/CategoryListItem.h"
#include "screens/LevelListItem.h"
#include "screens/ScreenPlaces.h"
#include "screens/TopBarController.h"
#include "support/HarnessQueries.h"
#include "support/SceneHarness.h"
#include "support/ScopedEnv.h"
#include "support/WindowTest.h"

// Every screen and every popup of the shipped game, in both languages at a small and a large
// window, kept as pictures under the build folder's screenshots/screens/ (scripts/screens.sh
// makes docs/screens.md of them). Each picture is checked to show what it should, and every
// caption on it to fit its box.

namespace {

struct Size {
    int width;
    int height;
};
// The small phone and the large one.
constexpr Size Sizes[] = {{360, 640}, {1080, 1920}};
// Pictures wider than this are also kept at half size, small enough for the docs.
constexpr int HalfFrom = 1000;
// Below this (canvas units: the canvas is 1080 wide) a shrunk caption is too small to read.
constexpr int ReadableFontSize = 26;

// The system's locale for the scope.
struct Locale {
    explicit Locale(const char* locale)
        : language("LANGUAGE", std::nullopt),
          all("LC_ALL", std::nullopt),
          messages("LC_MESSAGES", std::nullopt),
          lang("LANG", std::string(locale)) {}
    ScopedEnv language, all, messages, lang;
};

render::Bitmap HalfSize(const render::Bitmap& shot) {
    render::Bitmap half(shot.width() / 2, shot.height() / 2);
    const int w = shot.width();
    const std::uint8_t* from = shot.data();
    std::uint8_t* to = half.data();
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = from[((2 * y) * w + 2 * x) * 4 + c] +
                                from[((2 * y) * w + 2 * x + 1) * 4 + c] +
                                from[((2 * y + 1) * w + 2 * x) * 4 + c] +
                                from[((2 * y + 1) * w + 2 * x + 1) * 4 + c];
                to[(y * half.width() + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// The share of sampled pixels where the two pictures differ visibly.
float ChangedShare(const render::Bitmap& a, const render::Bitmap& b) {
    int changed = 0;
    int all = 0;
    for (int y = 0; y < a.height(); y += 4) {
        for (int x = 0; x < a.width(); x += 4) {
            const Color p = a.GetPixel(x, y);
            const Color q = b.GetPixel(x, y);
            ++all;
            changed +=
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 0.08f
                    ? 1
                    : 0;
        }
    }
    return all > 0 ? static_cast<float>(changed) / all : 0;
}

// The number of distinct colours (to a sixteenth a channel) among sampled pixels.
int Colours(const render::Bitmap& shot) {
    std::set<int> seen;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            const Color p = shot.GetPixel(x, y);
            seen.insert(static_cast<int>(p.r * 15) * 256 + static_cast<int>(p.g * 15) * 16 +
                        static_cast<int>(p.b * 15));
        }
    }
    return static_cast<int>(seen.size());
}

struct Box {
    float x0, y0, x1, y1;
};

// The rectangle of `object` in screen pixels.
Box WorldBox(const SceneObject& object) {
    const RectTransform& rt = *object.rectTransform();
    const Rect r = rt.rect();
    const Vector3 a = rt.TransformPoint({r.x, r.y, 0});
    const Vector3 b = rt.TransformPoint({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool IsAncestor(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* p = b.parent(); p != nullptr; p = p->parent()) {
        if (p == &a) {
            return true;
        }
    }
    return false;
}

// The captions shown under `roots` that do not fit their boxes: wider than the box (after
// any best-fit shrinking), more lines than its height holds, or shrunk below a readable size.
std::vector<std::string> TextsThatDoNotFit(const std::vector<SceneObject*>& roots) {
    render::FontCache& fonts = render::FontCache::Shared();
    std::vector<std::string> faults;
    for (const SceneObject* root : roots) {
        for (const ui::Text* label : root->GetComponentsInChildren<ui::Text>()) {
            if (label->text().empty() || label->color().a <= 0 || !label->enabled()) {
                continue;
            }
            const Rect r = label->rectTransform().rect();
            const int size = label->fittedFontSize();
            const float width = label->fittedWidth();
            const auto lines = fonts.BreakLines(
                label->text(), size, label->wrap() ? std::max(1, static_cast<int>(r.width)) : 0);
            const float lineHeight = static_cast<float>(fonts.LineHeight(size));
            const float height = static_cast<float>(lines.size()) * lineHeight;
            const std::string where = PathOf(label->gameObject()) + " \"" + label->text() + "\"";
            // Glyphs' side bearings may overhang a little.
            if (!label->wrap() && width > r.width + 4) {
                faults.push_back(where + ": " + std::to_string(static_cast<int>(width)) +
                                 " wide in a box " + std::to_string(static_cast<int>(r.width)));
            }
            // A line's height includes the gap under it: a single line may overhang a little.
            if (height > r.height + 0.3f * lineHeight) {
                faults.push_back(where + ": " + std::to_string(lines.size()) + " lines, " +
                                 std::to_string(static_cast<int>(height)) + " high in a box " +
                                 std::to_string(static_cast<int>(r.height)));
            }
            if (label->bestFit() && size < label->fontSize() &&
                size < std::min(ReadableFontSize, label->fontSize())) {
                faults.push_back(where + ": shrunk to " + std::to_string(size));
            }
        }
    }
    return faults;
}

bool Overlap(const Box& p, const Box& q, float margin) {
    return std::min(p.x1, q.x1) - std::max(p.x0, q.x0) > margin &&
           std::min(p.y1, q.y1) - std::max(p.y0, q.y0) > margin;
}

// Whether `label` is drawn at all: active, enabled, not see-through, under no faded group.
bool Shown(const ui::Text& label) {
    if (label.text().empty() || !label.enabled() || label.color().a <= 0.05f ||
        !label.gameObject().activeInHierarchy()) {
        return false;
    }
    for (const SceneObject* o = &label.gameObject(); o != nullptr; o = o->parent()) {
        for (const ui::CanvasGroup* group : o->GetComponents<ui::CanvasGroup>()) {
            if (group->enabled() && group->alpha() <= 0.05f) {
                return false;
            }
        }
    }
    return true;
}

// The box the letters of `label` cover, in screen pixels: its lines at the fitted size,
// placed in its rectangle as its alignment says.
Box InkBox(const ui::Text& label) {
    render::FontCache& fonts = render::FontCache::Shared();
    const Rect r = label.rectTransform().rect();
    const int size = label.fittedFontSize();
    const auto lines = fonts.BreakLines(label.text(), size,
                                        label.wrap() ? std::max(1, static_cast<int>(r.width)) : 0);
    // The glyphs' own height, without the gap under the last line.
    const float h = std::max(1.0f, static_cast<float>(lines.size())) *
                    static_cast<float>(fonts.LineHeight(size)) * 0.8f;
    const float w = std::min(label.fittedWidth(), label.wrap() ? r.width : label.fittedWidth());
    const int a = static_cast<int>(label.alignment());
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    const float y0 = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
    const RectTransform& rt = label.rectTransform();
    const Vector3 p = rt.TransformPoint({x0, y0, 0});
    const Vector3 q = rt.TransformPoint({x0 + w, y0 + h, 0});
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// What overlaps or cuts the captions shown under `roots`: a caption's letters over another
// caption's or over a button they do not belong to, or cut by the window's edge or by a
// mask (a scrolled list's viewport may cut its rows). `margin` is in screen pixels.
std::vector<std::string> CrowdedTexts(const std::vector<SceneObject*>& roots, float width,
                                      float height, float margin) {
    struct Shown_ {
        const ui::Text* label;
        Box box;
        // The scroll view the caption scrolls in, if any.
        const SceneObject* scroll;
    };
    std::vector<Shown_> texts;
    std::vector<const ui::Button*> buttons;
    std::vector<std::string> faults;
    const Box screen{0, 0, width, height};
    for (const SceneObject* root : roots) {
        for (const ui::Text* label : root->GetComponentsInChildren<ui::Text>()) {
            if (!Shown(*label)) {
                continue;
            }
            const Box box = InkBox(*label);
            // Out of sight altogether: a hidden panel waiting below the window.
            if (!Overlap(box, screen, 0)) {
                continue;
            }
            const std::string where = PathOf(label->gameObject()) + " \"" + label->text() + "\"";
            const SceneObject* scroll = nullptr;
            for (const SceneObject* o = label->gameObject().parent(); o != nullptr && !scroll;
                 o = o->parent()) {
                if (o->GetComponent<ui::ScrollRect>() != nullptr) {
                    scroll = o;
                }
            }
            // A scrolled list's rows go on past the window's edge, and past what covers it.
            const bool scrolled = scroll != nullptr;
            if (!scrolled && (box.x0 < -margin || box.y0 < -margin || box.x1 > width + margin ||
                              box.y1 > height + margin)) {
                faults.push_back(where + ": cut by the window's edge");
            }
            for (const SceneObject* o = label->gameObject().parent(); o != nullptr;
                 o = o->parent()) {
                const ui::Mask* mask = o->GetComponent<ui::Mask>();
                if (mask == nullptr || !mask->enabled() || o->rectTransform() == nullptr) {
                    continue;
                }
                const Box clip = WorldBox(*o);
                const bool inside = box.x0 >= clip.x0 - margin && box.y0 >= clip.y0 - margin &&
                                    box.x1 <= clip.x1 + margin && box.y1 <= clip.y1 + margin;
                if (!inside && !scrolled) {
                    faults.push_back(where + ": cut by the mask of " + PathOf(*o));
                }
            }
            texts.push_back({label, box, scroll});
        }
        for (const ui::Button* b : root->GetComponentsInChildren<ui::Button>()) {
            if (b->gameObject().activeInHierarchy() && b->enabled()) {
                buttons.push_back(b);
            }
        }
    }
    const float screenArea = width * height;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const SceneObject& a = texts[i].label->gameObject();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const SceneObject& b = texts[j].label->gameObject();
            if (texts[i].scroll != texts[j].scroll) {
                continue;  // one of them scrolls past the other
            }
            if (&a != &b && !IsAncestor(a, b) && !IsAncestor(b, a) &&
                Overlap(texts[i].box, texts[j].box, margin)) {
                faults.push_back(PathOf(a) + " \"" + texts[i].label->text() + "\" overlaps " +
                                 PathOf(b) + " \"" + texts[j].label->text() + "\"");
            }
        }
        for (const ui::Button* button : buttons) {
            const SceneObject& o = button->gameObject();
            const Box box = WorldBox(o);
            // A cover that closes a popup when tapped beside it is under everything.
            if ((box.x1 - box.x0) * (box.y1 - box.y0) >= 0.5f * screenArea) {
                continue;
            }
            if (&o == &a || IsAncestor(o, a) || IsAncestor(a, o)) {
                continue;
            }
            const SceneObject* scroll = nullptr;
            for (const SceneObject* p = o.parent(); p != nullptr && !scroll; p = p->parent()) {
                if (p->GetComponent<ui::ScrollRect>() != nullptr) {
                    scroll = p;
                }
            }
            if (scroll != texts[i].scroll) {
                continue;
            }
            // A caption laid whole on a button beside it (a list row's tap area under its
            // name) reads as the button's own.
            const Box& t = texts[i].box;
            const bool onIt = t.x0 >= box.x0 && t.y0 >= box.y0 && t.x1 <= box.x1 && t.y1 <= box.y1;
            if (onIt && o.parent() != nullptr && IsAncestor(*o.parent(), a)) {
                continue;
            }
            if (Overlap(texts[i].box, box, margin)) {
                faults.push_back(PathOf(a) + " \"" + texts[i].label->text() +
                                 "\" overlaps the button " + PathOf(o));
            }
        }
    }
    return faults;
}

// The captions drawn on a button of `roots` that crowd it: letters that run past the
// button's edge, or that leave less than a tenth of its width clear at its left or right
// rim (a caption filling its button edge to edge). Captions laid beside or under a button
// (a side button's name below it) are not on it.
std::vector<std::string> CaptionsCrowdingTheirButtons(const std::vector<SceneObject*>& roots) {
    std::vector<std::string> faults;
    for (const SceneObject* root : roots) {
        for (const ui::Button* button : root->GetComponentsInChildren<ui::Button>()) {
            const SceneObject& o = button->gameObject();
            if (!o.activeInHierarchy()) {
                continue;
            }
            const Box b = WorldBox(o);
            const float w = b.x1 - b.x0;
            const float h = b.y1 - b.y0;
            // A wide row or a cover is a tap area, not a captioned button.
            if (w <= 0 || h <= 0 || w > 6 * h) {
                continue;
            }
            for (const ui::Text* label : o.GetComponentsInChildren<ui::Text>()) {
                if (!Shown(*label)) {
                    continue;
                }
                // The nearest button above the caption is this one, and the caption is not on
                // a plate of its own (a price tag hung on the button).
                const ui::Button* owner = nullptr;
                bool plate = false;
                for (const SceneObject* p = &label->gameObject(); p != nullptr && !owner;
                     p = p->parent()) {
                    owner = p->GetComponent<ui::Button>();
                    plate = plate || (owner == nullptr && p->GetComponent<ui::Image>() != nullptr);
                }
                if (owner != button || plate) {
                    continue;
                }
                const Box t = InkBox(*label);
                // A caption beside its button, or under an icon button (it may touch the
                // button's rim): its middle lies outside the button.
                const float middle = (t.y0 + t.y1) / 2;
                if (!Overlap(t, b, 0) || middle < b.y0 || middle > b.y1) {
                    continue;
                }
                const std::string where =
                    PathOf(label->gameObject()) + " \"" + label->text() + "\"";
                const float rim = 0.1f * w;
                if (t.x0 < b.x0 || t.x1 > b.x1 || t.y0 < b.y0 - 1 || t.y1 > b.y1 + 1) {
                    faults.push_back(where + ": runs past its button's edge");
                } else if (t.x0 - b.x0 < rim - 1 || b.x1 - t.x1 < rim - 1) {
                    faults.push_back(where + ": fills its button edge to edge (" +
                                     std::to_string(static_cast<int>(t.x0 - b.x0)) + " and " +
                                     std::to_string(static_cast<int>(b.x1 - t.x1)) +
                                     " px clear of " + std::to_string(static_cast<int>(w)) + ")");
                }
            }
        }
    }
    return faults;
}

// The buttons of `popup` that stand on or almost on its panel's edge (its close button sits
// on the rim in the top-right corner on purpose): each keeps 5 % of the panel's width clear.
std::vector<std::string> ButtonsOnThePanelsEdge(const SceneObject& popup) {
    std::vector<std::string> faults;
    const Box panel = WorldBox(popup);
    const float clear = 0.05f * (panel.x1 - panel.x0);
    for (const ui::Button* b : popup.GetComponentsInChildren<ui::Button>()) {
        const SceneObject& o = b->gameObject();
        if (!o.activeInHierarchy() || o.name() == "close" || &o == &popup) {
            continue;
        }
        const Box box = WorldBox(o);
        // A cover beyond the panel that closes the popup when tapped beside it.
        if (box.x1 - box.x0 > panel.x1 - panel.x0) {
            continue;
        }
        if (box.x0 - panel.x0 < clear || panel.x1 - box.x1 < clear || box.y0 - panel.y0 < clear ||
            panel.y1 - box.y1 < clear) {
            faults.push_back(PathOf(o) + " stands on the panel's edge");
        }
    }
    return faults;
}

// The pairs of buttons of `popup` that overlap (neither inside the other).
std::vector<std::string> OverlappingButtons(const SceneObject& popup, float screenArea) {
    std::vector<const ui::Button*> buttons;
    for (const ui::Button* b : popup.GetComponentsInChildren<ui::Button>()) {
        const Box box = WorldBox(b->gameObject());
        // A cover that closes the popup when tapped beside it.
        if ((box.x1 - box.x0) * (box.y1 - box.y0) < 0.5f * screenArea) {
            buttons.push_back(b);
        }
    }
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const SceneObject& a = buttons[i]->gameObject();
            const SceneObject& b = buttons[j]->gameObject();
            if (&a == &b || IsAncestor(a, b) || IsAncestor(b, a)) {
                continue;
            }
            const Box p = WorldBox(a);
            const Box q = WorldBox(b);
            const float w = std::min(p.x1, q.x1) - std::max(p.x0, q.x0);
            const float h = std::min(p.y1, q.y1) - std::max(p.y0, q.y0);
            if (w > 2 && h > 2) {
                faults.push_back(PathOf(a) + " and " + PathOf(b));
            }
        }
    }
    return faults;
}

}  // namespace

namespace {

// Walks a new player's road through every screen and every popup, in both languages at both
// window sizes, in the game as it ships and with the outside services' sandboxes on, checking
// the captions on each; with `pictures`, in a real window (the large one off-screen), taking
// a picture of each for docs/screens.md: every screen and popup of the game as it ships, and
// the popups only the sandboxes bring.
void VisitEveryScreenAndPopup(bool pictures) {
    std::set<std::string> faults;
    // The pictures' names in the order a player meets them, for the page made of them.
    std::vector<std::string> order;
    // The names pictured in the game as it ships.
    std::set<std::string> shipped;
    for (const bool sandboxes : {false, true}) {
        for (const Size size : Sizes) {
            for (const std::string lang : {"tr", "en"}) {
                const std::string folder =
                    "screens/" + std::to_string(size.width) + "x" + std::to_string(size.height);
                const std::string edition = sandboxes ? "sandboxes on: " : "";
                SCOPED_TRACE(edition + folder + " " + lang);
                const Locale locale("en_US.UTF-8");
                SceneHarness h(SceneHarness::With([&](SceneHarness::Options& o) {
                    o.lang.clear();
                    o.existingPlayer = false;
                    o.shippedAssets = true;
                    // A second 1080 x 1920 software window crashes inside SDL's present under
                    // Xvfb; off-screen the same renderer draws the same frame.
                    o.window = pictures && size.width < HalfFrom;
                    o.width = size.width;
                    o.height = size.height;
                    o.sandboxes = sandboxes;
                    // One seed for every walk, so that scripts/screens.sh makes the same
                    // pictures each time (the message popup draws its kind at random).
                    o.seed = 1907;
                }));
                if (pictures && size.width < HalfFrom) {
                    TILECROSS_NEED_WINDOW(h.display);
                }
                const float screenArea = static_cast<float>(size.width) * size.height;
                // Letters may touch a neighbour's box by a pixel or two of side bearing.
                const float margin = 3.0f * static_cast<float>(size.width) / 1080.0f + 1.0f;
                auto crowded = [&](const std::string& name,
                                   const std::vector<SceneObject*>& roots) {
                    for (const std::string& fault :
                         CrowdedTexts(roots, static_cast<float>(size.width),
                                      static_cast<float>(size.height), margin)) {
                        faults.insert(edition + lang + " " + name + ": " + fault);
                    }
                    for (const std::string& fault : CaptionsCrowdingTheirButtons(roots)) {
                        faults.insert(edition + lang + " " + name + ": " + fault);
                    }
                };
                auto shoot = [&](const std::string& name) {
                    for (const std::string& fault : TextsThatDoNotFit(h.engine.RootObjects())) {
                        faults.insert(edition + lang + " " + name + ": " + fault);
                    }
                    if (!sandboxes) {
                        shipped.insert(name);
                    }
                    if (!pictures || (sandboxes && shipped.count(name) > 0)) {
                        return pictures ? h.display.Capture() : render::Bitmap();
                    }
                    render::Bitmap shot = h.display.Capture();
                    EXPECT_EQ(shot.width(), size.width) << name;
                    EXPECT_EQ(shot.height(), size.height) << name;
                    EXPECT_GT(Colours(shot), 12) << name << ": blank";
                    SaveScreenshot(shot, folder, name + "_" + lang);
                    if (std::find(order.begin(), order.end(), name) == order.end()) {
                        order.push_back(name);
                    }
                    if (shot.width() >= HalfFrom) {
                        SaveScreenshot(HalfSize(shot), folder + "-half", name + "_" + lang);
                    }
                    return shot;
                };

                h.Run("wait 0.5\nclick " + lang + "\nwait 1.2");
                ASSERT_EQ(Language::GetLanguage(), lang);
                shoot("language");
                crowded("language", h.engine.RootObjects());
                h.Run("click Confirm\nwait 3");
                ASSERT_EQ(h.State()["screen"].Value(), "main");
                shoot("main");
                crowded("main", h.engine.RootObjects());
                h.Run("click Category\nwait 1");
                ASSERT_EQ(h.State()["screen"].Value(), "categories");
                shoot("categories");
                crowded("categories", h.engine.RootObjects());
                h.Run("click-path Category_1/Continue\nwait 0.5");
                WaitForBoard(h);
                h.Run("wait 1");
                ASSERT_FALSE(h.session().HasPopup());
                const render::Bitmap game = shoot("game");
                crowded("game", h.engine.RootObjects());

                // Whatever popups the scene has, each over the game in play.
                std::vector<std::string> ids;
                for (const PopupInfo& info : h.session().popups) {
                    ids.push_back(info.name);
                }
                ASSERT_GE(ids.size(), sandboxes ? 13u : 9u);
                for (const std::string& id : ids) {
                    SCOPED_TRACE(id);
                    const PopupData data = DataFor(id, h);
                    h.session().OpenPopup(id, &data);
                    h.Run("wait 1.5");
                    ASSERT_TRUE(h.session().HasPopup());
                    const SceneObject& popup = *h.session().activePopups().back();
                    EXPECT_NE(popup.name().find(id), std::string::npos);
                    const render::Bitmap shot = shoot("popup_" + id);
                    // The dimmed game under the popup is out of play.
                    crowded("popup_" + id, {h.session().activePopups().back().get()});
                    if (pictures) {
                        EXPECT_GT(ChangedShare(shot, game), 0.1f) << "the popup's panel";
                    }
                    for (const std::string& fault : OverlappingButtons(popup, screenArea)) {
                        faults.insert(edition + lang + " " + id + ": buttons overlap: " + fault);
                    }
                    for (const std::string& fault : ButtonsOnThePanelsEdge(popup)) {
                        faults.insert(edition + lang + " " + id + ": " + fault);
                    }
                    // The tutorial's last page ends with its own button.
                    if (id == "Tutorial") {
                        // Its second page: a selection kept and one turned down.
                        h.Run("click right\nwait 1");
                        shoot("popup_Tutorial_page2");
                        h.Run("click right\nclick right\nwait 0.5");
                        crowded("popup_Tutorial, last page",
                                {h.session().activePopups().back().get()});
                    }
                    while (h.session().HasPopup()) {
                        h.session().ClosePopup();
                        h.Run("wait 0.6");
                    }
                }
            }
        }
    }
    if (pictures) {
        std::ofstream index(ScreenshotDir("screens") / "index.txt");
        for (const std::string& name : order) {
            index << name << "\n";
        }
    }
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << faults.size()
                                << " captions or buttons do not fit, overlap or are cut:" << all;
}

}  // namespace

// Runs in a real window under Xvfb, in presentation_window and through scripts/screens.sh.
TEST(ScreensTest, WindowPicturesOfEveryScreenAndPopup) {
    TILECROSS_NEED_DISPLAY();
    VisitEveryScreenAndPopup(true);
}

// The same walk headless, without pictures: every caption fits its box, keeps clear of the
// others and of the buttons, and is cut by nothing.
TEST(ScreensTest, CaptionsOfEveryScreenAndPopupFitAndKeepApart) {
    VisitEveryScreenAndPopup(false);
}

// The game's top bar names the category and the level: the longest shipped name with the
// last level number fits the small window and keeps clear of the gold counter.
TEST(ScreensTest, TheLongestCategoryTitleFitsTheTopBar) {
    for (const std::string lang : {"tr", "en"}) {
        int longest = 0;
        int widest = 0;
        const std::filesystem::path levels =
            std::filesystem::path(TILECROSS_ASSETS_DIR) / "Levels" / lang;
        for (const auto& entry : std::filesystem::directory_iterator(levels)) {
            std::ifstream header(entry.path() / "0.txt");
            std::string name;
            std::getline(header, name, ',');
            const int width = render::FontCache::Shared().MeasureLine(name + " 25", 64);
            if (width > widest) {
                widest = width;
                longest = std::stoi(entry.path().filename().string());
            }
        }
        SCOPED_TRACE(lang + " category " + std::to_string(longest));
        SceneHarness h(SceneHarness::With([&](SceneHarness::Options& o) {
            o.lang = lang;
            o.shippedAssets = true;
            o.width = 360;
            o.height = 640;
            o.saveText = "{\"currentGolds\":100,\"activeCategory\":" + std::to_string(longest) +
                         ",\"activeLevelIndex\":24,\"savedBoardStates\":[],"
                         "\"lastWeeklyIndex\":-1,\"weeklyLevel\":\"\"}";
        }));
        h.Run("wait 1\nclick Continue");
        WaitForBoard(h);
        h.Run("wait 1");
        TopBarController& topBar = *h.scene->topBar;
        SceneObject* bar = &topBar.gameObject();
        const ui::Text& title = *topBar.text;
        EXPECT_NE(title.text().find("25"), std::string::npos) << title.text();
        EXPECT_EQ(TextsThatDoNotFit({bar}), std::vector<std::string>{});
        EXPECT_EQ(CrowdedTexts({bar}, 360, 640, 2), std::vector<std::string>{});
    }
}
