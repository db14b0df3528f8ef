#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "session/Popup.h"

class SceneObject;

// The paged lesson on how to play ("Tutorial"): one picture and one text a page, a marker
// for each page, and buttons to page left and right and to close it. Opened on the very
// first level with a callback that starts the level once the player has read it, and from
// the help buttons without one.
class TutorialPopup : public Popup {
public:
    static constexpr const char* PopupId = "Tutorial";

    // --- set by the scene ---
    Ref<SceneObject> leftButton;
    Ref<SceneObject> rightButton;
    // One entry per page: its picture, its text, and its marker as it looks when the page
    // is not shown (passive) and when it is (active).
    std::vector<Ref<SceneObject>> images;
    std::vector<Ref<SceneObject>> texts;
    std::vector<Ref<SceneObject>> passives;
    std::vector<Ref<SceneObject>> actives;

    // --- state ---
    // Run once when the player closes this opening; empty when the opening gave none.
    std::function<void()> callback;
    // The page shown.
    int head = 0;

    // Takes data["callback"] when given, starts the analytics timer and shows page 0.
    void Prepare(const PopupData* data) override;
    // "left" and "right" turn the pages round; "close" closes the popup and runs the
    // callback. Every action clicks.
    void OnClick(const std::string& action) override;
    // Shows page `head` with its marker and the buttons that lead away from it.
    void ArrangeView();

    int PageCount() const { return static_cast<int>(images.size()); }

protected:
    void OnDisable() override;
};
