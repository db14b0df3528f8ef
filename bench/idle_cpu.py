#!/usr/bin/env python3
"""Processor use of the game left alone, on the real clock, screen by screen.

Usage: idle_cpu.py GAME [--seconds N] [--sizes 540x960,1080x1920] [--screens main,level,...]
                   [--peer] [--shots DIR]
(under an X server: xvfb-run -a -s "-screen 0 1280x2048x24" python3 bench/idle_cpu.py ...)

Each screen is reached the way a player reaches it: the game starts in a real window on a
data folder whose art is already in the cache (one start before it), and the harness
clicks through the screens with the X server's XTest extension (libXtst, through ctypes).
Then it waits for the screen's entrance to end and reads the process's processor time
(user + system, /proc/PID/stat) over N seconds (default 30) of wall-clock time.

Screens: "main" (the main screen), "level" (the first level, its tutorial closed, left
alone with its hand hint), "categories" (the category list), "levels" (a category's level
list). --peer also measures the peer word game (Debian's tanglet, or BENCH_PEER_COMMAND)
left alone. --shots DIR writes each screen's last frame as a PNG, to see that the clicks
reached it. Nothing here is a pass/fail check; the target (< 0.5 %) is printed beside.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
# Where the screens' buttons are, as fractions of the window (the layout keeps these at any
# portrait size whose width is at most 9/16 of its height).
START = (0.5, 0.645)
TUTORIAL_CLOSE = (0.861, 0.198)
CATEGORIES = (0.083, 0.036)
FIRST_CATEGORY = (0.5, 0.21)
SCREENS = {
    "main": [],
    "level": [START, TUTORIAL_CLOSE],
    "categories": [CATEGORIES],
    "levels": [CATEGORIES, FIRST_CATEGORY],
}


def option(name, default):
    args = sys.argv[1:]
    return args[args.index(name) + 1] if name in args else default


class Pointer:
    """Clicks on the X screen through XTest."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.dpy = ctypes.c_void_p(self.x11.XOpenDisplay(None))
        if not self.dpy:
            raise SystemExit("idle_cpu.py: no X display (run it under xvfb-run)")
        screen = self.x11.XDefaultScreen(self.dpy)
        self.width = self.x11.XDisplayWidth(self.dpy, screen)
        self.height = self.x11.XDisplayHeight(self.dpy, screen)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.1)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def measure(cmd, env, seconds, clicks=(), size=None, pointer=None, settle=4.0):
    """Percent of one core the process uses over `seconds` once its screen is reached."""
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        time.sleep(3.0)
        if clicks:
            w, h = size
            # The game's first window is centred on the screen.
            ox, oy = (pointer.width - w) // 2, (pointer.height - h) // 2
            for fx, fy in clicks:
                pointer.click(ox + fx * w, oy + fy * h)
                time.sleep(2.0)
        time.sleep(settle)
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(seconds)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        return 100.0 * (c1 - c0) / (t1 - t0)
    finally:
        proc.terminate()
        proc.wait(timeout=20)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    game = os.path.abspath(args[0] if args else "build/release/tilecross")
    seconds = float(option("--seconds", "30"))
    sizes = option("--sizes", "540x960,1080x1920").split(",")
    screens = option("--screens", ",".join(SCREENS)).split(",")
    shots = option("--shots", "")
    pointer = Pointer()
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {' '.join(f.read().split()[:3])}")
    print(f"{'screen':<24} {'CPU':>8}  target < 0.5 %  ({seconds:.0f} s each, real clock)")
    for size in sizes:
        w, h = (int(v) for v in size.split("x"))
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, HOME=data)
            base = [game, "--data-dir", data, "--lang", "tr", "--window", size]
            # A first start fills the art cache: what follows are later starts.
            subprocess.run(base + ["--frames", "60"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120, check=True)
            for screen in screens:
                # Each screen from the same point: the save of a level left is dropped.
                save = os.path.join(data, "save.dat")
                if os.path.exists(save):
                    os.remove(save)
                cmd = base + (["--screenshot", os.path.join(shots, f"{screen}-{size}.png")]
                              if shots else [])
                pct = measure(cmd, env, seconds, SCREENS[screen], (w, h), pointer)
                print(f"{screen + ' ' + size:<24} {pct:>6.2f} %", flush=True)
    if "--peer" in sys.argv[1:]:
        peer = os.environ.get("BENCH_PEER_COMMAND", "/usr/games/tanglet").split()
        if shutil.which(peer[0]):
            with tempfile.TemporaryDirectory() as home:
                env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
                pct = measure(peer + ["-geometry", "540x960+0+0"], env, seconds)
                print(f"{'peer 540x960':<24} {pct:>6.2f} %")
    with open("/proc/loadavg") as f:
        print(f"load average at the end: {' '.join(f.read().split()[:3])}")


if __name__ == "__main__":
    main()
