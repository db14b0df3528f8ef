#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "session/ComponentLink.h"
#include "session/ILetterBoard.h"
#include "session/PopupData.h"
#include "session/PopupInfo.h"

class Engine;

// The open popups, bottom to top, over the session's list of popups that can be opened. A
// popup's copy is made under the dimming background at its first opening and reused after;
// while any popup is open the background is shown and the letter board takes no drag.
class PopupStack {
public:
    // The list, the background and the letter board are the session's, set by the scene.
    PopupStack(std::vector<PopupInfo>& popups, Ref<SceneObject>& background,
               ComponentLink<ILetterBoard>& letterBoard)
        : popups_(popups), background_(background), letterBoard_(letterBoard) {}

    // Opens (or reopens on top) the popup `popupId` with `data` (nullptr: none); an id that
    // names no popup logs one line and changes nothing.
    void Open(Engine& engine, const std::string& popupId, const PopupData* data);
    // Closes the first open popup whose name contains `popupId`.
    void Close(const std::string& popupId);
    // Closes the top popup.
    void CloseTop();
    bool Empty() const { return open_.empty(); }
    const std::vector<Ref<SceneObject>>& OpenPopups() const { return open_; }
    // The id of the list entry whose copy `popup` is, else its name.
    std::string IdOf(const SceneObject& popup) const;

private:
    // The last steps of closing `closed` (none when nothing matched).
    void AfterClosed(const Ref<SceneObject>& closed);

    std::vector<PopupInfo>& popups_;
    Ref<SceneObject>& background_;
    ComponentLink<ILetterBoard>& letterBoard_;
    std::vector<Ref<SceneObject>> open_;
};
