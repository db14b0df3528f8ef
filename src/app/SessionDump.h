#pragma once

#include <string>

#include "data/JsonValue.h"

class GameManager;

// The session's part of the state dump (--dump-state and the script's dump-state): the
// language, the open popups, the gold, the progress, the weekly puzzle, the categories and
// the boards in play.
class SessionDump {
public:
    // The session's state as a JSON object, with an empty "screen" for the scene to fill.
    static JsonValue Value(const GameManager& session);
    // Value() as standard JSON text.
    static std::string Text(const GameManager& session);
};
