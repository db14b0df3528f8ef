/*
 * Hands the curtain animation's events to the ring; with no ring they do nothing.
 */
#include "screens/CurtainAnimation.h"

#include "screens/ProgressRing.h"

void CurtainAnimation::Change() {
    if (ProgressRing* r = ring.get()) {
        r->Change();
    }
}

void CurtainAnimation::Finish() {
    if (ProgressRing* r = ring.get()) {
        r->Finish();
    }
}
