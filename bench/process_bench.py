#!/usr/bin/env python3
"""Whole-process figures of the game, printed as one table with the micro-benchmarks.

Usage: process_bench.py BUILD_DIR [--scale]   (scripts/bench.sh runs it under Xvfb)

--scale prints only the growth figures: start-up time and peak memory with 0 to 10,000
saved boards, and with an art cache of 50,000 files.

Each figure comes from the real binary: bench/firstpixel (built by scripts/bench.sh) for the
time from exec to the first non-black pixel on the X screen and the peak resident memory of
the whole process tree, measured alike for the game and for the peer word game beside it;
--stats FILE for frame times; /proc for processor time. Nothing here is a pass/fail check;
the targets are printed beside the measured figures.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
BUILD = os.path.abspath(ARGS[0] if ARGS else "build/release")
GAME = os.path.join(BUILD, "tilecross")
BENCH = os.path.join(BUILD, "bench", "tilecross_bench")
RUNS = int(os.environ.get("BENCH_RUNS", "5"))
# Rounds of the side-by-side start-up measure, each a run of the game and one of the peer.
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "12"))
FIRSTPIXEL = os.path.join(BUILD, "firstpixel")
# A bare SDL2 window (bench/barewindow.c, built by scripts/bench.sh): the floor of a first pixel.
BAREWINDOW = os.path.join(BUILD, "barewindow")
SIZES = ("540x960", "1080x1920")
TICK = os.sysconf("SC_CLK_TCK")


def run_game(args, data_dir, env_extra=None, stats=True):
    """Runs the game to its end; returns (stats dict, launch time on the steady clock)."""
    env = dict(os.environ)
    env.update(env_extra or {})
    stats_file = os.path.join(data_dir, "stats.json")
    cmd = [GAME, "--data-dir", data_dir] + args + (["--stats", stats_file] if stats else [])
    launched = time.monotonic()
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    if not stats:
        return None, launched
    with open(stats_file) as f:
        return json.load(f), launched


def first_frame_ms(args):
    """Median milliseconds from launching the process to its first shown frame: at a first
    start (an empty data folder: the art is rasterized) and at a later one (its rasters are
    in the cache folder)."""
    first, later = [], []
    for _ in range(RUNS):
        with tempfile.TemporaryDirectory() as d:
            # --lang: the game opens on the main screen, as for a returning player.
            for times in (first, later):
                s, launched = run_game(["--lang", "tr", "--frames", "2"] + args, d)
                times.append((s["firstPresentSteadySeconds"] - launched) * 1000.0)
    return statistics.median(first), statistics.median(later)


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    k = min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))
    return ordered[k]


def write_script(d, lines):
    path = os.path.join(d, "script.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def animating_frames(window):
    """Frame times on the game screen while letters fly and eggs open (in a window): the
    drawing and presenting alone, and the whole frame. A scripted run waits for each save to
    reach the disk on the frame that makes it (so that it repeats exactly), which a player's
    game does on a thread of its own: the whole frame's figure carries those waits."""
    with tempfile.TemporaryDirectory() as d:
        # Category 3, level 4 hides three eggs; solving it flies every word into its cells.
        script = write_script(d, ["start 3 3", "wait 3", "solve", "wait 4"])
        args = ["--lang", "tr", "--seed", "7", "--window", window, "--script", script]
        run_game(args, d)  # the art in the cache, as for a returning player
        s, _ = run_game(args, d)
    rows = s["frame"][30:]  # past the start-up frames
    drawing = [r[1] + r[2] for r in rows]
    totals = [r[0] + r[1] + r[2] for r in rows]
    return percentile(drawing, 50), percentile(drawing, 99), percentile(totals, 99), s


def curtain_frames(window):
    """Frame times (drawing and presenting) while the curtain opens on the next category, in
    a window: the autoplayer plays the first category's levels; the frames the run with its
    last level adds to the run without it are that level's end, its finish popup and the
    curtain. Returns (median, p99, worst, frames) of those frames' drawing and presenting."""
    # The category's header (0.txt) is "name,level count".
    header = os.path.join(os.path.dirname(os.path.dirname(BUILD)), "assets", "Levels", "tr", "1",
                          "0.txt")
    with open(header, encoding="utf-8") as f:
        levels = int(f.readline().strip().split(",")[-1])
    runs = []
    for count in (levels - 1, levels):
        with tempfile.TemporaryDirectory() as d:
            script = write_script(d, [f"play-through {count}"])
            args = ["--lang", "tr", "--seed", "7", "--window", window, "--script", script]
            run_game(args, d)  # the art in the cache, as for a returning player
            for name in os.listdir(d):
                if name not in ("cache", os.path.basename(script)):
                    path = os.path.join(d, name)
                    shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
            s, _ = run_game(args, d)
            runs.append(s["frame"])
    tail = runs[1][len(runs[0]):]
    drawing = [r[1] + r[2] for r in tail if r[3]]
    return percentile(drawing, 50), percentile(drawing, 99), max(drawing), len(tail)


def peer_command():
    """The peer word game's command: BENCH_PEER_COMMAND, else Debian's tanglet when it is
    installed; None when neither is there."""
    cmd = os.environ.get("BENCH_PEER_COMMAND", "")
    if not cmd and os.path.exists("/usr/games/tanglet"):
        cmd = "/usr/games/tanglet"
    if not cmd or shutil.which(cmd.split()[0]) is None:
        return None
    return cmd.split()


def first_pixel(cmd, env):
    """(milliseconds to the first non-black pixel, peak MiB of the process tree) of one run."""
    for attempt in range(3):
        out = subprocess.run([FIRSTPIXEL, "20", "2"] + cmd, env=env, capture_output=True,
                             text=True, timeout=60)
        if out.returncode == 0:
            break
        # A window of the run before may still be going away: the screen must be black.
        time.sleep(0.5)
    else:
        raise RuntimeError(f"firstpixel {' '.join(cmd)}: {out.stderr.strip()}")
    ms, kib = out.stdout.split()
    return float(ms), int(kib) / 1024.0


def side_by_side(peer):
    """Start-up beside the peer, in rounds that alternate the two, at each window size: a
    first start (an empty data folder, and a new home folder for the peer) and a later one
    (the same folders again). Returns {(size, start): {"game": [...], "peer": [...]}} of
    (ms, MiB) pairs."""
    results = {}
    for size in SIZES:
        w, h = size.split("x")
        for start in ("first", "later"):
            results[(size, start)] = {"game": [], "peer": [], "floor": []}
        for _ in range(ROUNDS):
            if os.path.exists(BAREWINDOW):
                results[(size, "first")]["floor"].append(
                    first_pixel([BAREWINDOW, size], dict(os.environ)))
            with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as home:
                game = [GAME, "--data-dir", data, "--lang", "tr", "--window", size]
                env = dict(os.environ)
                peer_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                XDG_DATA_HOME=os.path.join(home, ".local/share"))
                for start in ("first", "later"):
                    results[(size, start)]["game"].append(first_pixel(game, env))
                    if peer:
                        results[(size, start)]["peer"].append(
                            first_pixel(peer + ["-geometry", f"{w}x{h}+0+0"], peer_env))
    return results


def still_level_presents():
    """Frames presented in the last three seconds of six on a level left alone."""
    with tempfile.TemporaryDirectory() as d:
        script = write_script(d, ["start 1 2", "wait 6"])
        s, _ = run_game(["--lang", "tr", "--script", script], d)
    return sum(r[3] for r in s["frame"][-90:])


def both_languages_rss(extra):
    """Peak resident memory of a run that plays a level in Turkish, goes home, switches
    to English on the main screen and plays a level there: at a first start and at a later
    start in the same data folder (whose cache holds the art rasterized by the first)."""
    with tempfile.TemporaryDirectory() as d:
        script = write_script(d, [
            # Closing the finish popup of a level started out of turn opens the categories
            # screen; the back key goes on to the main screen.
            "wait 1", "start 1 2", "wait 3", "solve", "wait 4", "click close", "wait 1",
            "key back", "wait 2",
            "click Language", "wait 0.5", "click en", "click Confirm", "wait 2",
            "start 1 2", "wait 3", "solve", "wait 4"])
        # One seed for both: the later start draws the same praise pictures, all cached.
        extra = ["--seed", "7"] + extra
        first, _ = run_game(["--lang", "tr", "--script", script] + extra, d)
        # The same play again: only the cache folder is kept.
        for name in os.listdir(d):
            if name != "cache" and name != os.path.basename(script):
                path = os.path.join(d, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        later, _ = run_game(["--lang", "tr", "--script", script] + extra, d)
    return first["peakResidentKiB"] / 1024.0, later["peakResidentKiB"] / 1024.0


def idle_cpu_percent(window="540x960", seconds=12.0, cmd=None):
    """Processor use of the game idling on its main screen, from /proc: over two turns of
    the mascot's idle (about two seconds of moves, then a rest), so that a window of the
    measure neither catches only moves nor only rests."""
    with tempfile.TemporaryDirectory() as d:
        cmd = cmd or [GAME, "--data-dir", d, "--lang", "tr", "--window", window]
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, HOME=d))
        try:
            time.sleep(3.0)  # the main screen's entrance is over

            def cpu():
                with open(f"/proc/{proc.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                return (int(fields[11]) + int(fields[12])) / TICK

            c0, t0 = cpu(), time.monotonic()
            time.sleep(seconds)
            c1, t1 = cpu(), time.monotonic()
            return 100.0 * (c1 - c0) / (t1 - t0)
        finally:
            proc.terminate()
            proc.wait(timeout=10)


def a_real_board():
    """The text of one board as the game saves it: a level of category 3 started and left."""
    with tempfile.TemporaryDirectory() as d:
        script = write_script(d, ["start 3 3", "wait 1"])
        run_game(["--lang", "tr", "--headless", "--script", script], d, stats=False)
        with open(os.path.join(d, "save.dat"), encoding="utf-8") as f:
            text = f.read()
    return re.search(r'"savedBoardStates":\[(.*)\],"lastWeeklyIndex"', text).group(1)


def write_save(data_dir, board, count):
    """A sealed save file of `count` boards, each the real board under its own level."""
    boards = ",".join(re.sub(r'"levelIndex":\d+', f'"levelIndex":{1000 + i}', board, count=1)
                      for i in range(count))
    doc = ('{"currentGolds":120,"activeCategory":3,"activeLevelIndex":3,"savedBoardStates":['
           + boards + '],"lastWeeklyIndex":-1,"weeklyLevel":""}')
    crc = zlib.crc32(doc.encode("utf-8"))
    with open(os.path.join(data_dir, "save.dat"), "w", encoding="utf-8") as f:
        f.write(doc[:-1] + f',"checksum":"{crc:08x}"}}')


def run_own_peak(args, data_dir):
    """Runs the game to its end; returns (stats dict, launch time, peak RSS in MiB of the
    game's own process). The stats' peakResidentKiB is getrusage's, which keeps the high
    mark of the process that started it across the exec (this script's, when larger): the
    game's own mark is VmHWM, read from /proc while it runs."""
    stats_file = os.path.join(data_dir, "stats.json")
    launched = time.monotonic()
    proc = subprocess.Popen([GAME, "--data-dir", data_dir] + args + ["--stats", stats_file],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak_kib = 0
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak_kib = max(peak_kib, int(line.split()[1]))
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
        time.sleep(0.002)
    if proc.returncode != 0:
        raise RuntimeError(f"the game ended with {proc.returncode}")
    with open(stats_file) as f:
        return json.load(f), launched, peak_kib / 1024.0


def later_starts(prepare):
    """Median milliseconds to the first shown frame and median peak RSS (MiB) of headless
    later starts in a data folder made by `prepare` (its art cache warmed by one start)."""
    times, rss = [], []
    args = ["--lang", "tr", "--headless", "--frames", "2"]
    with tempfile.TemporaryDirectory() as d:
        prepare(d)
        run_game(args, d)
        for _ in range(RUNS):
            prepare(d)
            s, launched, peak = run_own_peak(args, d)
            times.append((s["firstPresentSteadySeconds"] - launched) * 1000.0)
            rss.append(peak)
    return statistics.median(times), statistics.median(rss)


def scale_rows():
    """Start-up and peak memory as the saved boards and the art cache grow."""
    rows = []
    board = a_real_board()
    base = None
    for count in (0, 100, 1000, 10000):
        ms, mib = later_starts(lambda d, n=count: write_save(d, board, n))
        base = base or (ms, mib)
        rows.append((f"later start, headless, {count} saved boards",
                     f"{ms:.0f} ms {mib:.1f} MiB",
                     f"{ms / base[0]:.2f} x time, {mib / base[1]:.2f} x memory"
                     + (" (target <= 1.10 x)" if count <= 1000 else "")))

    def art_files(d, count):
        art = os.path.join(d, "cache", "art")
        os.makedirs(art, exist_ok=True)
        for i in range(count):
            open(os.path.join(art, f"bench{i}-00112233aabbccdd-120x96.rgba"), "a").close()

    for count in (0, 50000):
        ms, mib = later_starts(lambda d, n=count: art_files(d, n))
        rows.append((f"later start, headless, art cache + {count} files",
                     f"{ms:.0f} ms {mib:.1f} MiB", ""))
    return rows


def print_rows(rows):
    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}}  {'measured':>14}  target")
    print(f"{'-' * width}  {'-' * 14}  ------")
    for name, value, target in rows:
        print(f"{name:<{width}}  {value:>14}  {target}")


def micro_benchmarks():
    if not os.path.exists(BENCH):
        return {}
    out = subprocess.run([BENCH, "--benchmark_format=json",
                          "--benchmark_filter=BM_Save/|BM_SaveToDisk/|BM_LoadAllCategories|BM_HostileEndpoint"
                          "|BM_ReadSave|BM_SaveFirstAfterStart|BM_ArtCacheListing"],
                         capture_output=True, text=True, check=True)
    figures = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        figures[b["name"]] = b.get("worst_frame_ms", b["real_time"] * unit)
    return figures


def main():
    if "--scale" in sys.argv[1:]:
        print_rows(scale_rows())
        return
    rows = []
    try:
        measure_all(rows)
    finally:
        # What was measured is printed even when a later measure fails.
        print_rows(rows)


def measure_all(rows):
    head = first_frame_ms(["--headless"])
    rows.append(("first frame by the game's own clock, headless, first start",
                 f"{head[0]:.0f} ms", ""))
    rows.append(("first frame by the game's own clock, headless, later start",
                 f"{head[1]:.0f} ms", ""))
    if os.environ.get("DISPLAY") and os.path.exists(FIRSTPIXEL):
        peer = peer_command()
        results = side_by_side(peer)
        for (size, start), runs in results.items():
            game_ms = statistics.median(r[0] for r in runs["game"])
            game_mib = statistics.median(r[1] for r in runs["game"])
            if runs["peer"]:
                peer_ms = statistics.median(r[0] for r in runs["peer"])
                peer_mib = statistics.median(r[1] for r in runs["peer"])
                # The ratio pair by pair, so that a drift of the machine's speed cancels.
                ratio = statistics.median(g[0] / p[0] for g, p in zip(runs["game"], runs["peer"]))
                mem = statistics.median(g[1] / p[1] for g, p in zip(runs["game"], runs["peer"]))
                rows.append((f"first pixel, {size}, {start} start (peer)",
                             f"{game_ms:.0f} ({peer_ms:.0f}) ms", f"{ratio:.2f} x, <= 0.75 x"))
                rows.append((f"tree peak memory, {size}, {start} start (peer)",
                             f"{game_mib:.1f} ({peer_mib:.1f}) MiB", f"{mem:.2f} x, <= 1 x"))
                if runs["floor"]:
                    floor_ms = statistics.median(r[0] for r in runs["floor"])
                    floor_mib = statistics.median(r[1] for r in runs["floor"])
                    rows.append((f"first pixel, {size}, a bare SDL2 window (the floor)",
                                 f"{floor_ms:.0f} ms {floor_mib:.1f} MiB",
                                 f"{floor_ms / peer_ms:.2f} x the peer's median"))
            else:
                rows.append((f"first pixel, {size}, {start} start", f"{game_ms:.0f} ms",
                             "peer not installed"))
                rows.append((f"tree peak memory, {size}, {start} start", f"{game_mib:.1f} MiB",
                             ""))
    elif os.environ.get("DISPLAY"):
        rows.append(("first pixel", "bench/firstpixel not built", ""))
    if os.environ.get("DISPLAY"):
        for size, target in zip(SIZES, ("< 8 ms", "< 16 ms")):
            median, p99, whole, s = animating_frames(size)
            rows.append((f"frame drawn and shown while letters fly, {size}, median ({s['renderer']})",
                         f"{median:.2f} ms", ""))
            rows.append((f"frame drawn and shown while letters fly, {size}, p99", f"{p99:.2f} ms",
                         target))
            rows.append((f"whole frame while letters fly (scripted: waits for saves), {size}, p99",
                         f"{whole:.2f} ms", ""))
            median, p99, worst, count = curtain_frames(size)
            rows.append((f"frame drawn and shown, the curtain, {size}, median / worst ({count} frames)",
                         f"{median:.2f} / {worst:.2f} ms", ""))
            rows.append((f"frame drawn and shown, the curtain, {size}, p99", f"{p99:.2f} ms",
                         target))
        rows.append(("frames presented, a still level, 3 s (90 run)", f"{still_level_presents()}",
                     ""))
        for size in SIZES:
            rows.append((f"idle CPU, main screen {size}", f"{idle_cpu_percent(size):.2f} %",
                         "< 0.5 %"))
        peer = peer_command()
        if peer:
            rows.append(("idle CPU, peer", f"{idle_cpu_percent(cmd=peer):.2f} %", ""))
        first, later = both_languages_rss([])
        rows.append(("peak RSS of the game, a level in each language, window, first start",
                     f"{first:.1f} MiB", ""))
        rows.append(("peak RSS of the game, a level in each language, window, later start",
                     f"{later:.1f} MiB", ""))
    first, later = both_languages_rss(["--headless"])
    rows.append(("peak RSS, a level in each language, headless, first start", f"{first:.1f} MiB",
                 ""))
    rows.append(("peak RSS, a level in each language, headless, later start", f"{later:.1f} MiB",
                 ""))
    micro = micro_benchmarks()
    for n in (10, 100, 500, 1000, 10000):
        key = f"BM_Save/{n}"
        if key in micro:
            rows.append((f"Save() with {n} boards, on the frame", f"{micro[key]:.3f} ms",
                         "< 2 ms" if n == 1000 else ""))
    for n in (1000, 10000):
        key = f"BM_SaveFirstAfterStart/{n}"
        if key in micro:
            rows.append((f"first save after a start, {n} boards", f"{micro[key]:.3f} ms", ""))
    for n in (0, 1000, 10000):
        for name, what in (("BM_ReadSave", "a board at a time"),
                           ("BM_ReadSaveAsOneTree", "as one tree (before)")):
            key = f"{name}/{n}"
            if key in micro:
                rows.append((f"reading a save of {n} boards, {what}", f"{micro[key]:.2f} ms",
                             ""))
    if "BM_ArtCacheListing/50000" in micro:
        rows.append(("art cache listing, 50,000 files", f"{micro['BM_ArtCacheListing/50000']:.1f} ms",
                     ""))
    if "BM_SaveToDisk/500" in micro:
        rows.append(("Save() with 500 boards, until on disk (writer thread)",
                     f"{micro['BM_SaveToDisk/500']:.3f} ms", ""))
    if "BM_LoadAllCategories" in micro:
        rows.append(("loading a language's categories", f"{micro['BM_LoadAllCategories']:.2f} ms",
                     ""))
    for key in sorted(k for k in micro if k.startswith("BM_HostileEndpoint/")):
        case = key.split("/")[1].replace("_", " ")
        rows.append((f"worst frame, hostile endpoint: {case}", f"{micro[key]:.2f} ms", "< 50 ms"))
    rows += scale_rows()


if __name__ == "__main__":
    main()
