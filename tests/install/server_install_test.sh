#!/usr/bin/env bash
# Installs tilecross-server with server/install.sh into a staging root under another prefix,
# checks the files it puts there, starts the installed program with the installed
# configuration, and verifies the installed systemd unit (where systemd-analyze is).
# Argument: the built tilecross-server.
set -euo pipefail
binary="$1"
cd "$(dirname "$0")/../.."
root=$(mktemp -d "${TMPDIR:-/tmp}/tilecross-server-install-XXXXXX")
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=/opt/tilecross
bash server/install.sh --destdir "$root" --prefix "$prefix" --binary "$binary" >"$root/install.log" ||
    fail "install.sh failed: $(cat "$root/install.log")"

program="$root$prefix/bin/tilecross-server"
unit="$root/etc/systemd/system/tilecross-server.service"
config="$root/etc/tilecross-server/config.json"
[ -x "$program" ] || fail "the program was not installed"
cmp -s "$program" "$binary" || fail "the installed program is not the one given"
for lang in tr en; do
    cmp -s "assets/weekly/$lang.txt" "$root$prefix/share/tilecross-server/weekly/$lang.txt" ||
        fail "the $lang season was not installed"
done
[ -f "$unit" ] || fail "the unit was not installed"
grep -qx "ExecStart=$prefix/bin/tilecross-server --config /etc/tilecross-server/config.json" \
    "$unit" || fail "the unit does not start the prefix's program: $(grep ExecStart "$unit")"
[ -f "$config" ] || fail "the configuration was not installed"
grep -qF "\"seasonDir\": \"$prefix/share/tilecross-server/weekly\"" "$config" ||
    fail "the configuration does not name the prefix's seasons"
[ "$(stat -c %a "$config")" = 640 ] ||
    fail "the configuration, which may hold a password, is mode $(stat -c %a "$config")"
if find "$root" -path "$root/usr/*" -o -path "$root/var/*" | grep -q .; then
    fail "install.sh wrote outside the prefix and /etc: $(find "$root/usr" "$root/var" 2>/dev/null | head -3)"
fi

# Installing again keeps the operator's configuration.
echo '{"port": 8123}' >"$config"
bash server/install.sh --destdir "$root" --prefix "$prefix" --binary "$binary" >"$root/install.log"
grep -qF '"port": 8123' "$config" || fail "installing again replaced the configuration"
# ... and is the one whose port it would ask.
grep -qF "http://127.0.0.1:8123/healthz" "$root/install.log" ||
    fail "install.sh would not ask the configured port: $(tail -1 "$root/install.log")"
sed "s|/usr/local/|$prefix/|g" server/config.example.json >"$config"

# The installed program runs with the installed configuration; only the folders, which
# are outside the staging root, and the port are overridden.
mkfifo "$root/out"
"$program" --config "$config" --port 0 --data-dir "$root/data" \
    --season-dir "$root$prefix/share/tilecross-server/weekly" >"$root/out" 2>"$root/server.log" &
server_pid=$!
read -r -t 20 line <"$root/out" || fail "the installed program did not start: $(cat "$root/server.log")"
port="${line##*:}"
[ "$(curl -fsS "http://127.0.0.1:$port/healthz")" = '{"status":"ok"}' ] || fail "no health answer"
status=$(curl -sS -o "$root/weekly.json" -w '%{http_code}' "http://127.0.0.1:$port/brenmo?lang=tr")
case "$status" in
200) grep -q '"level"' "$root/weekly.json" || fail "weekly answer: $(cat "$root/weekly.json")" ;;
# After the committed season ends no week has a puzzle.
404) grep -q '"error"' "$root/weekly.json" || fail "weekly answer: $(cat "$root/weekly.json")" ;;
*) fail "weekly answer $status: $(cat "$root/weekly.json")" ;;
esac
kill -TERM "$server_pid"
wait "$server_pid" || fail "the installed program did not end cleanly on SIGTERM"
server_pid=""
[ -f "$root/data/attribution.sqlite3" ] || fail "no attribution database in the data folder"

# systemd checks the unit against this machine's units; its program is the staged one.
if command -v systemd-analyze >/dev/null; then
    sed "s|^ExecStart=$prefix/|ExecStart=$root$prefix/|" "$unit" >"$root/tilecross-server.service"
    if ! verified=$(systemd-analyze verify "$root/tilecross-server.service" 2>&1) ||
        [ -n "$verified" ]; then
        fail "systemd-analyze verify: $verified"
    fi
    # The unit stays confined: systemd rates its exposure 1.2 of 10 today.
    if systemd-analyze security --help 2>/dev/null | grep -q -- --offline; then
        systemd-analyze security --offline=true --threshold=20 "$root/tilecross-server.service" \
            >"$root/security.txt" 2>&1 ||
            fail "the unit is exposed: $(grep Overall "$root/security.txt")"
    fi
else
    echo "systemd-analyze is not installed: the unit was not verified"
fi
echo "installed to $root$prefix and ran from there"
