#pragma once

class SceneObject;

// What the session and the word grid's cells need of the gold egg panel.
class IGoldPanel {
public:
    virtual ~IGoldPanel() = default;
    // The panel is in view and busy with eggs: board completion waits for it.
    virtual bool panelActive() const = 0;
    // Opens `egg`, whose letter was revealed, at the panel (or queues it behind the one
    // opening).
    virtual void OpenEgg(SceneObject& egg) = 0;
};
