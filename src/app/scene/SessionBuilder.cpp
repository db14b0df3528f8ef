/*
 * Makes the session object and the sounds object, both inactive, and copies the links into the
 * session's fields. The session also gets its letter-tile template, save folder and starting gold
 * here, and is pointed at the sounds component before either object is handed back.
 */
#include "app/scene/SessionBuilder.h"

#include "app/scene/LetterTileBuilder.h"
#include "components/Music.h"
#include "components/Sounds.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "session/GameManager.h"

namespace scene {

SessionParts BuildSession(Engine& engine, SessionLinks links, const std::filesystem::path& dataDir,
                          int startingGolds) {
    SceneObject& object = *engine.CreateObject("GameManager", nullptr, false, false).get();
    auto& session = object.AddComponent<GameManager>();
    session.startingGolds = startingGolds;
    session.letterBoard = links.letterBoard;
    session.wordGrid = links.wordGrid;
    session.letterTilePrefab = BuildLetterTilePrefab();
    session.popupBackground = links.popupBackground;
    session.loading = links.loading;
    session.weeklyButton = links.weeklyButton;
    session.succesWord = links.successWord;
    session.goldPanel = links.goldPanel;
    session.gameScreen = links.gameScreen;
    session.topBar = links.topBar;
    session.screens = links.screens;
    session.analytics = links.analytics;
    session.ads = links.ads;
    // `links` was taken by value, so its popup list can be moved out; do not read it after this.
    session.popups = std::move(links.popups);
    session.dataDir = dataDir;
    SceneObject& soundsObject = *engine.CreateObject("Sounds", nullptr, false, false).get();
    auto& sounds = soundsObject.AddComponent<Sounds>();
    sounds.effectList = audio::SoundSynth::MakeEffects();
    // Music gets the function, not a clip, while the effects above are made at once.
    soundsObject.AddComponent<Music>().makeClip = &audio::SoundSynth::MakeMusic;
    session.sounds = &sounds;
    // The order must match the fields of SessionParts.
    return {&object, &session, &soundsObject, &sounds};
}

}  // namespace scene
