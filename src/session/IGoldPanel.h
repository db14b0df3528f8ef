#pragma once

// What the session needs of the gold egg panel.
class IGoldPanel {
public:
    virtual ~IGoldPanel() = default;
    // The panel is in view and busy with eggs: board completion waits for it.
    virtual bool panelActive() const = 0;
};
