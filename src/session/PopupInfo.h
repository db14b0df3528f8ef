#pragma once

#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// One popup that can be opened: its id, its template and the copy made at first opening.
struct PopupInfo {
    // The popup id; the template's name must contain it, since popups close by name.
    std::string name;
    Prefab popup;
    // The copy, kept (inactive) after closing and reused by later openings.
    Ref<SceneObject> popupInstance;
};
