#pragma once

#include <string>

#include "platform/core/Component.h"
#include "session/PopupData.h"

// Base of every popup component.
class Popup : public Component {
public:
    // Called at every opening, before the popup is shown; `data` is nullptr when none.
    virtual void Prepare(const PopupData* data);
    // A button of the popup was pressed: "close" closes the top popup; every action clicks.
    virtual void OnClick(const std::string& action);
    // Called after the popup has closed, however it was closed: by one of its own buttons,
    // the back key, or the session. The base does nothing.
    virtual void OnClosed();

protected:
    // OnClick for a popup that closes itself by `popupId`, not whichever popup is on top.
    static void CloseOnClick(const std::string& action, const std::string& popupId);
};
