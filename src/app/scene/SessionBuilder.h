#pragma once

#include <filesystem>
#include <vector>

#include "components/ISounds.h"
#include "platform/core/Ref.h"
#include "session/ComponentLink.h"
#include "session/IAds.h"
#include "session/IAnalytics.h"
#include "session/IGameScreen.h"
#include "session/IGoldPanel.h"
#include "session/ILetterBoard.h"
#include "session/IScreenController.h"
#include "session/ISuccessWord.h"
#include "session/ITopBar.h"
#include "session/IWordGrid.h"
#include "session/PopupInfo.h"

class Engine;
class GameManager;
class SceneObject;
class Sounds;

namespace scene {

// What the session calls in the rest of the scene. A link left empty is skipped.
struct SessionLinks {
    ComponentLink<ILetterBoard> letterBoard;
    ComponentLink<IWordGrid> wordGrid;
    ComponentLink<ISuccessWord> successWord;
    ComponentLink<IGoldPanel> goldPanel;
    ComponentLink<IGameScreen> gameScreen;
    ComponentLink<ITopBar> topBar;
    ComponentLink<IScreenController> screens;
    ComponentLink<IAnalytics> analytics;
    ComponentLink<IAds> ads;
    Ref<SceneObject> popupBackground;
    Ref<SceneObject> loading;
    Ref<SceneObject> weeklyButton;
    // The popups it can open, each one line: {"Id", BuildIdPopupPrefab(), nullptr}.
    std::vector<PopupInfo> popups;
};

struct SessionParts {
    // Both inactive: wake the sounds, then the session, once the canvas is awake.
    SceneObject* object = nullptr;
    GameManager* session = nullptr;
    SceneObject* soundsObject = nullptr;
    Sounds* sounds = nullptr;
};

// The session object (GameManager) with the letter-tile template, linked to `links`, its
// save files in `dataDir`; and the sound effects it plays.
SessionParts BuildSession(Engine& engine, SessionLinks links, const std::filesystem::path& dataDir,
                          int startingGolds);

}  // namespace scene
