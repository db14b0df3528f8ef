#pragma once

class Engine;

// The parts of a frame that the window, input and drawing layer supply.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Before the components' Update: window events and input.
    virtual void PollInput(Engine& engine) = 0;
    // After Update and the routines: draw the frame.
    virtual void Render(Engine& engine) = 0;
};
