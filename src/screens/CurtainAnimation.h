#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ProgressRing;

// Sits with the curtain's animator: the animation's two events land here and go on to the
// ring, first Change, then Finish.
class CurtainAnimation : public Component {
public:
    // --- set by the scene ---
    Ref<ProgressRing> ring;

    void Change();
    void Finish();
};
