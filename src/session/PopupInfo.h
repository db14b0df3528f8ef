#pragma once

#include <string>

#include "platform/Prefab.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// One popup that can be opened: its id, its template and the copy made at first opening.
struct PopupInfo {
    // The popup id; the template's name must contain it, since popups close by name.
    std::string name;
    Prefab popup;
    // The copy, kept (inactive) after closing and reused by later openings.
    Ref<SceneObject> popupInstance;
};
