#pragma once

// What the finish popup needs of its progress ring.
class IProgressRing {
public:
    virtual ~IProgressRing() = default;
    // Shows the fill `p` (0 to 1) at once.
    virtual void SetProgress(float p) = 0;
    // Lets the ring glide to `p`.
    virtual void ChangeProgress(float p) = 0;
    // Shows or hides the ring.
    virtual void SetShown(bool shown) = 0;
};
