#pragma once

// The praise animation after a found word.
class ISuccessWord {
public:
    virtual ~ISuccessWord() = default;
    virtual void Animate() = 0;
};
