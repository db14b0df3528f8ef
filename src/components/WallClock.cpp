/*
 * Reads the current engine's clock afresh on each call, caching nothing.
 */
#include "components/WallClock.h"

#include "platform/Engine.h"

double WallClock::NowMs() {
    return Engine::Current().clock().NowMs();
}
