#!/usr/bin/env bash
# Runs every test named Window* (the widget scene, the game screen, each screen and popup)
# in a real window under Xvfb; each checks its screenshots pixel by pixel. Argument: the tilecross_tests binary.
set -euo pipefail
tests="$1"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: scripts/setup.sh installs it" >&2
    exit 1
fi
export TILECROSS_REQUIRE_WINDOW=1
# No session bus: without one SDL's video start-up has libdbus launch a bus of its own (a
# fork inside the sanitized process, which can deadlock in the sanitizer's allocator). An
# address that cannot be reached makes SDL go on without D-Bus at once.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tilecross-tests-have-no-session-bus"
# The X and GL client libraries keep some allocations until the process ends; our own code
# is leak-checked by the headless tests, which draw the same scene.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
exec xvfb-run -a -s "-screen 0 1280x2000x24" "$tests" --gtest_filter='*.Window*'
