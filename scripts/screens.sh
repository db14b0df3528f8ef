#!/usr/bin/env bash
# Takes a picture of every screen and popup of the game in both languages at 360 x 640 and
# 1080 x 1920 (the window test ScreensTest.WindowPicturesOfEveryScreenAndPopup, in a real
# window under Xvfb) and makes docs/screens.md of them, with the pictures in docs/screens/.
# The 1080 x 1920 pictures are kept at half size. Argument: the build folder (build/asan).
# Exits non-zero when the test found a fault; the page is written all the same. The walk
# seeds the game's random draws with one fixed seed (1907), so that the same tree makes the
# same pictures: a change in them is a change in the game.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/asan}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: scripts/setup.sh installs it" >&2
    exit 1
fi
cmake --build "$build" --target tilecross_tests tilecross -j3 || exit 1
shots="$build/screenshots/screens"
rm -rf "$shots"
export TILECROSS_REQUIRE_WINDOW=1
# No session bus for the sanitized test (see tests/presentation/window_test.sh).
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tilecross-tests-have-no-session-bus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# A screen tall enough for the 1080 x 1920 window.
xvfb-run -a -s "-screen 0 1280x2000x24" "$build/tests/tilecross_tests" \
    --gtest_filter='ScreensTest.WindowPicturesOfEveryScreenAndPopup'
status=$?
if [ ! -s "$shots/index.txt" ]; then
    echo "no pictures were taken" >&2
    exit 1
fi

rm -rf docs/screens
mkdir -p docs/screens/small docs/screens/large
cp "$shots"/360x640/*.png docs/screens/small/
cp "$shots"/1080x1920-half/*.png docs/screens/large/

title() {
    case "$1" in
        language) echo "Language screen" ;;
        main) echo "Main screen" ;;
        categories) echo "Categories (a list open)" ;;
        game) echo "Game (a level in play)" ;;
        popup_Tutorial_page2) echo "Popup: Tutorial, its second page" ;;
        popup_*) echo "Popup: ${1#popup_}" ;;
        *) echo "$1" ;;
    esac
}

{
    echo "# Screens and popups"
    echo
    echo "Every screen and popup of the game, in Turkish and English, in a 360 x 640 window"
    echo "and a 1080 x 1920 one (shown at half size). Made by \`scripts/screens.sh\`, which"
    echo "runs the window test \`ScreensTest.WindowPicturesOfEveryScreenAndPopup\` under"
    echo "Xvfb and writes this page; do not edit it by hand."
    echo
    while read -r name; do
        [ -n "$name" ] || continue
        echo "## $(title "$name")"
        echo
        echo "| Türkçe 360 x 640 | English 360 x 640 | Türkçe 1080 x 1920 | English 1080 x 1920 |"
        echo "|---|---|---|---|"
        printf '| <img src="screens/small/%s_tr.png" width="180"> ' "$name"
        printf '| <img src="screens/small/%s_en.png" width="180"> ' "$name"
        printf '| <img src="screens/large/%s_tr.png" width="180"> ' "$name"
        printf '| <img src="screens/large/%s_en.png" width="180"> |\n' "$name"
        echo
    done <"$shots/index.txt"
    # The browser build at a phone's size: the pictures of the browser test's last run
    # (web_phone writes them to BUILD/web-screens/), else those kept in docs/phone/.
    if ls "$build"/web-screens/*.png >/dev/null 2>&1; then
        mkdir -p docs/phone
        cp "$build"/web-screens/*.png docs/phone/
    fi
    if ls docs/phone/*.png >/dev/null 2>&1; then
        echo "## On a phone: the browser build"
        echo
        echo "The browser build in Debian's chromium as a phone (390 x 844 CSS pixels at a device"
        echo "pixel ratio of 3), from one run of the browser test \`web_phone\`."
        echo
        for picture in docs/phone/*.png; do
            printf '<img src="phone/%s" width="180"> ' "$(basename "$picture")"
        done
        echo
    fi
} >docs/screens.md
echo "wrote docs/screens.md ($(du -sh docs/screens | cut -f1) of pictures)"
exit "$status"
