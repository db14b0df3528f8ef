/*
 * Makes the component that woke last the one instance() returns.
 */
#include "services/GameConfig.h"

void GameConfig::Awake() {
    instance_ = this;
}
