#!/usr/bin/env python3
"""The soak run: the autoplayer plays every shipped level of both languages in one process.

Usage: soak.py GAME [--levels N | --each N] [--keep DIR] [--no-memory] [--window]

GAME is the game binary (scripts/soak.sh passes the optimized game of the `game` preset and
the one of the `asan` preset). From a first start on an empty data folder the game is driven
by a script of player input alone: the language screen picks Turkish, `play-through` plays
every Turkish level, the main screen's language button switches to English, and
`play-through` plays every English level (--levels N: N levels in all, Turkish first;
--each N: the first N of each language). Checked afterwards:

- the game ends by itself with status 0 (under LeakSanitizer a leak makes it fail, and the
  report is printed);
- every level was played once, in the order of the level files;
- each language's save file: the last level done, no board left in play, the balance the
  rewards give from the gold the autoplayer saw;
- the resident memory (VmRSS, read from /proc at each level's log line) grows by less than
  5 MB from level 100 to the last level (left out with --no-memory: a sanitized build keeps
  freed memory in quarantine on purpose).

Prints one line per 100 levels and a summary; exits 1 when a check fails.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
LEVEL_LINE = re.compile(r"play-through: level (\d+) of category (\d+) done, gold (\d+)")
GROWTH_LIMIT_KIB = 5 * 1024
FIRST_MEASURED_LEVEL = 100


def level_reward(category):
    return min(5 * category, 15)


def eggs(category, index):
    return min(category, 3) if index % 4 == 3 else 0


def shipped_levels(lang):
    """(category, index) of every level of `lang`, in the order the game plays them."""
    levels = []
    category = 1
    while True:
        head = os.path.join(ASSETS, "Levels", lang, str(category), "0.txt")
        if not os.path.exists(head):
            return levels
        with open(head, encoding="utf-8") as f:
            count = int(f.read().rsplit(",", 1)[1])
        levels += [(category, index) for index in range(count)]
        category += 1


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def play(game, data, script, log_path, window):
    """Runs the game on `script`; returns (exit status, [(category, index, gold, rss KiB)])."""
    env = dict(os.environ)
    env.pop("TILECROSS_DATA_DIR", None)
    cmd = [game] + ([] if window else ["--headless"]) + [
        "--seed", "7", "--data-dir", data, "--script", script]
    played = []
    started = time.monotonic()
    with open(log_path, "w", encoding="utf-8", errors="replace") as log:
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, errors="replace")
        for line in proc.stderr:
            log.write(line)
            m = LEVEL_LINE.search(line)
            if not m:
                continue
            played.append((int(m[2]), int(m[1]), int(m[3]), resident_kib(proc.pid)))
            if len(played) % 100 == 0:
                rss = played[-1][3]
                print(f"  level {len(played):5d}  {time.monotonic() - started:7.1f} s  "
                      f"resident {rss / 1024 if rss else float('nan'):7.1f} MiB", flush=True)
        status = proc.wait()
    return status, played


def check_language(lang, levels, shipped, played, data, starting_golds, failures):
    """The order of the levels played and the save file of `lang` (`levels` of `shipped`)."""
    if [(c, i) for c, i, _, _ in played] != levels:
        failures.append(f"{lang}: the levels played are not the shipped ones in order")
        return
    golds = starting_golds
    for (category, index, seen, _) in played:
        egg_gold = seen - golds
        if not eggs(category, index) <= egg_gold <= 9 * eggs(category, index):
            failures.append(f"{lang}: level {index} of category {category}: the balance was "
                            f"{seen}, {golds} before it and {eggs(category, index)} eggs")
            return
        golds = seen + level_reward(category)
    name = "save.dat" if lang == "tr" else f"save_{lang}.dat"
    try:
        with open(os.path.join(data, name), encoding="utf-8") as f:
            # The save file writes its booleans as True and False.
            save = json.loads(re.sub(r"(?<=[:,\[])(True|False)(?=[,\]}])",
                                     lambda m: m[1].lower(), f.read()))
    except (OSError, ValueError) as e:
        failures.append(f"{lang}: {name} cannot be read: {e}")
        return
    # The level after the last one played, or past the last one of all.
    if len(levels) < len(shipped):
        next_category, next_index = shipped[len(levels)]
    else:
        next_category, next_index = levels[-1][0], levels[-1][1] + 1
    expected = {"currentGolds": golds, "activeCategory": next_category,
                "activeLevelIndex": next_index}
    for key, value in expected.items():
        if save.get(key) != value:
            failures.append(f"{lang}: {name} has {key} {save.get(key)!r}, expected {value}")
    # A run that stops before the end may leave the next level's board started.
    boards = [(b.get("categoryId"), b.get("levelIndex")) for b in save.get("savedBoardStates", [])]
    allowed = [] if len(levels) == len(shipped) else [(next_category, next_index)]
    if any(board not in allowed for board in boards):
        failures.append(f"{lang}: {name} holds the boards {boards}, expected {allowed or 'none'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game")
    parser.add_argument("--levels", type=int, default=0,
                        help="play only N levels in all, Turkish first")
    parser.add_argument("--each", type=int, default=0,
                        help="play only the first N levels of each language")
    parser.add_argument("--keep", help="keep the data folder and the log here")
    parser.add_argument("--no-memory", action="store_true")
    parser.add_argument("--window", action="store_true",
                        help="in a window (on $DISPLAY) instead of headless")
    args = parser.parse_args()

    shipped = {"tr": shipped_levels("tr"), "en": shipped_levels("en")}
    plan = dict(shipped)
    if args.each:
        plan = {lang: levels[:args.each] for lang, levels in shipped.items()}
    elif args.levels:
        plan["tr"] = plan["tr"][:args.levels]
        plan["en"] = plan["en"][:max(0, args.levels - len(plan["tr"]))]
    with open(os.path.join(ASSETS, "config", "game.json"), encoding="utf-8") as f:
        starting_golds = json.load(f)["startingGolds"]

    scratch = tempfile.mkdtemp(prefix="tilecross-soak-",
                               dir="/dev/shm" if os.access("/dev/shm", os.W_OK) else None)
    data = os.path.join(scratch, "data")
    os.makedirs(data)
    # The outside services' sandboxes run, as in every test; but the sandbox's interstitial
    # card takes presses on itself over its close button, which no tap reaches: the test
    # network is told to have none to show.
    with open(os.path.join(data, "services.json"), "w") as f:
        f.write('{"serviceSandboxes": true, "ads": {"interstitials": false}}\n')
    script = os.path.join(scratch, "play.txt")
    with open(script, "w") as f:
        f.write(f"wait 0.5\nclick tr\nclick Confirm\nwait 1\nplay-through {len(plan['tr'])}\n")
        if plan["en"]:
            if len(plan["tr"]) < len(shipped["tr"]):
                # The next Turkish board is in play: leave it through the pause popup.
                f.write("click Pause\nclick exit\nwait 1\n")
            f.write("click Language\nwait 0.5\nclick en\nclick Confirm\nwait 1\n"
                    f"play-through {len(plan['en'])}\n")
    log_path = os.path.join(scratch, "log.txt")

    total = len(plan["tr"]) + len(plan["en"])
    print(f"soak: {os.path.relpath(args.game, ROOT)}, {total} levels "
          f"({len(plan['tr'])} Turkish, then {len(plan['en'])} English) in one process",
          flush=True)
    started = time.monotonic()
    status, played = play(os.path.abspath(args.game), data, script, log_path, args.window)
    seconds = time.monotonic() - started

    if args.keep:
        shutil.rmtree(args.keep, ignore_errors=True)
        shutil.copytree(scratch, args.keep)
    failures = []
    with open(log_path, encoding="utf-8", errors="replace") as f:
        log = f.read()
    if status != 0:
        tail = "\n".join(log.splitlines()[-40:])
        failures.append(f"the game ended with status {status}:\n{tail}")
    if len(played) != total:
        failures.append(f"{len(played)} levels played of {total}")
    else:
        for lang, first in (("tr", 0), ("en", len(plan["tr"]))):
            if plan[lang]:
                check_language(lang, plan[lang], shipped[lang],
                               played[first:first + len(plan[lang])], data, starting_golds,
                               failures)

    print(f"soak: {len(played)} levels in {seconds:.1f} s")
    if len(played) > FIRST_MEASURED_LEVEL and played[-1][3] and played[FIRST_MEASURED_LEVEL - 1][3]:
        at_first = played[FIRST_MEASURED_LEVEL - 1][3]
        at_last = played[-1][3]
        peak = max(p[3] for p in played[FIRST_MEASURED_LEVEL - 1:] if p[3])
        growth = at_last - at_first
        print(f"soak: resident memory at level {FIRST_MEASURED_LEVEL} {at_first / 1024:.1f} MiB, "
              f"at level {len(played)} {at_last / 1024:.1f} MiB (growth {growth / 1024:+.2f} MiB, "
              f"limit {GROWTH_LIMIT_KIB / 1024:.0f}), peak between {peak / 1024:.1f} MiB")
        if not args.no_memory and growth >= GROWTH_LIMIT_KIB:
            failures.append(f"resident memory grew by {growth / 1024:.2f} MiB")

    shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print(f"soak: FAILED: {failure}")
    if failures:
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
