#pragma once

class GameScene;
class JsonWriter;

// The scene's sections of the state dump that scripts and tests read.
class StateDump {
public:
    // Writes the session's state, "screen", "letterBoard", "wordGrid", "goldPanelActive"
    // and "topBar" of `scene` into an open JSON object.
    static void Write(const GameScene& scene, JsonWriter& json);
};
