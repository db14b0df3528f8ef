#pragma once

#include <filesystem>

#include "platform/math/Vector2.h"

// What a script drives: frames, pointer input in design pixels (from the top-left of the
// 1080 x 1920 canvas, y down), the back key and state dumps.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void RunFrames(int count) = 0;
    virtual void PointerDown(Vector2 designPoint) = 0;
    virtual void PointerMove(Vector2 designPoint) = 0;
    virtual void PointerUp(Vector2 designPoint) = 0;
    virtual void BackKey() = 0;
    virtual void DumpState(const std::filesystem::path& file) = 0;
    virtual void Screenshot(const std::filesystem::path& file) = 0;
};
