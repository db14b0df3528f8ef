#!/usr/bin/env bash
# Installs what is missing to build and run the game, builds it and starts it. Extra
# arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --game
bash scripts/build-game.sh
exec ./build/game/tilecross "$@"
