#!/usr/bin/env python3
"""tilecross-server under load and under hostile clients, beside nginx and the stores' own
insert rates, in one run. Nothing here is a pass/fail check: the targets are printed beside
the measured figures.

Usage: server_bench.py [SERVER_BINARY] [OTHER_SERVER_BINARY]
  SERVER_BINARY        default build/release/server/tilecross-server
  OTHER_SERVER_BINARY  a second build (another HTTP engine, an older commit) measured on the
                       weekly answer beside it

Needs wrk (Debian package wrk) and nginx (nginx-light); PostgreSQL (postgresql) for its rows.
Environment: BENCH_SECONDS (default 5) a wrk run, BENCH_ROUNDS (default 3) interleaved rounds
of each weekly figure (the median is printed), BENCH_THREADS (default 8) the server's threads
and nginx's workers.

What it measures:
  weekly     GET /brenmo?lang=tr with wrk at 1, 16, 64 and 256 connections, against nginx
             serving the same body as a static file (access log off)
  register   GET /attribution?action=register with wrk at 1 and 16 connections, against the
             store's own rate: a loop of single-row inserts into the server's own SQLite file
             (WAL, synchronous FULL) on as many threads, and pgbench with the same INSERT
  held       512 connections held open (256 idle, 256 sending a header byte a second) while
             wrk on one connection measures the weekly answer's latency
  burst      1200 connections opened at once, one request each: how many are answered
  body       four requests that announce a 300 MiB body and send it as fast as the server
             takes it; the server's peak resident memory (VmHWM) after them
  kill -9    16 clients registering until the server is killed with SIGKILL; tokens answered
             to a client that the store does not hold afterwards
"""
import datetime
import http.client
import os
import re
import resource
import shutil
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVER = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                         os.path.join(ROOT, "build", "release", "server", "tilecross-server"))
OTHER = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
SECONDS = int(os.environ.get("BENCH_SECONDS", "5"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
THREADS = int(os.environ.get("BENCH_THREADS", "8"))
PG_BIN = sorted(d for d in (os.path.join("/usr/lib/postgresql", v, "bin")
                            for v in (os.listdir("/usr/lib/postgresql")
                                      if os.path.isdir("/usr/lib/postgresql") else []))
                if os.path.exists(os.path.join(d, "postgres")))
PG_BIN = PG_BIN[-1] if PG_BIN else None
REGISTER = "/attribution?application=brenmo_tr&action=register"
WEEKLY = "/brenmo?lang=tr"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def season_of_this_week(folder):
    """The committed seasons, starting on this week's Monday, so that today has a puzzle."""
    today = datetime.datetime.now(datetime.timezone.utc).date()
    monday = today - datetime.timedelta(days=today.weekday())
    for lang in ("tr", "en"):
        with open(os.path.join(ROOT, "assets", "weekly", lang + ".txt"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        with open(os.path.join(folder, lang + ".txt"), "w", encoding="utf-8") as f:
            for line in lines:
                f.write(("start " + monday.isoformat() if line.startswith("start ") else line)
                        + "\n")


class Server:
    """tilecross-server on a free loopback port, with its own configuration file."""

    def __init__(self, binary, folder, seasons, postgres=""):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        config = os.path.join(folder, "config.json")
        with open(config, "w") as f:
            f.write('{"threads": %d, "rateLimit": {"perSecond": 1000000000, "burst": 1000000000},'
                    ' "tokensPerAddressPerDay": 0, "logLinesPerSecond": 10,'
                    ' "maxConnections": 10000, "postgres": "%s"}' % (THREADS, postgres))
        os.chmod(config, 0o600)
        self.log = open(os.path.join(folder, "server.log"), "w")
        # An older build passes over the keys it does not know.
        args = [binary, "--config", config, "--port", "0", "--data-dir", folder, "--season-dir",
                seasons]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        match = re.search(r":(\d+)$", line.strip())
        if not match:
            raise RuntimeError("the server did not start: " + open(self.log.name).read()[-2000:])
        self.port = int(match.group(1))
        self.url = "http://127.0.0.1:%d" % self.port

    def peak_memory_mb(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
            self.process.wait(timeout=30)
        self.log.close()


class Nginx:
    """nginx serving `body` at every path, from a configuration of its own."""

    def __init__(self, folder, body):
        self.port = free_port()
        www = os.path.join(folder, "www")
        os.makedirs(www)
        with open(os.path.join(www, "brenmo"), "wb") as f:
            f.write(body)
        for path in (folder, www, os.path.join(www, "brenmo")):
            os.chmod(path, 0o755)
        config = os.path.join(folder, "nginx.conf")
        with open(config, "w") as f:
            f.write("""worker_processes %d;
daemon off;
pid %s/nginx.pid;
error_log %s/error.log;
events { worker_connections 8192; }
http {
    access_log off;
    client_body_temp_path %s/body;
    proxy_temp_path %s/proxy;
    fastcgi_temp_path %s/fastcgi;
    uwsgi_temp_path %s/uwsgi;
    scgi_temp_path %s/scgi;
    default_type application/json;
    server { listen 127.0.0.1:%d; root %s; location / { try_files /brenmo =404; } }
}
""" % ((THREADS,) + (folder,) * 7 + (self.port, www)))
        self.process = subprocess.Popen(["nginx", "-c", config, "-p", folder],
                                        stderr=subprocess.DEVNULL)
        self.url = "http://127.0.0.1:%d" % self.port
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("nginx did not start")

    def stop(self):
        self.process.send_signal(signal.SIGQUIT)
        self.process.wait(timeout=30)


def wrk(url, connections, seconds=SECONDS):
    """(requests a second, p99 latency in ms, non-2xx answers) of one wrk run."""
    threads = max(1, min(connections, 4))
    out = subprocess.run(["wrk", "-t%d" % threads, "-c%d" % connections, "-d%ds" % seconds,
                          "--latency", url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)\b", out)
    scale = {"us": 0.001, "ms": 1.0, "s": 1000.0}[p99.group(2)]
    bad = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", out)
    errors = re.search(r"Socket errors: (.*)", out)
    return rate, float(p99.group(1)) * scale, int(bad.group(1)) if bad else 0, \
        errors.group(1) if errors else ""


def sqlite_loop(path, threads, seconds=SECONDS):
    """Inserts a second into the server's own SQLite file (its schema, WAL, synchronous FULL),
    `threads` at once, each on its own connection, one row a transaction."""
    counts = [0] * threads
    stop = time.monotonic() + seconds

    def run(i):
        own = sqlite3.connect(path, isolation_level=None, timeout=30, check_same_thread=False)
        while time.monotonic() < stop:
            own.execute("INSERT INTO tokens VALUES (?, 'brenmo_tr', 0)", (os.urandom(16).hex(),))
            counts[i] += 1
        own.close()

    workers = [threading.Thread(target=run, args=(i,)) for i in range(threads)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    return sum(counts) / seconds


class Postgres:
    """A PostgreSQL of Debian's package on a temporary folder, on a Unix socket only, with
    commits reaching the disk as in production."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder)
        self.prefix = []
        if os.getuid() == 0:
            # PostgreSQL refuses to run as root.
            shutil.chown(folder, "postgres")
            self.prefix = ["runuser", "-u", "postgres", "--"]
        data = os.path.join(folder, "data")
        subprocess.run(self.prefix + [os.path.join(PG_BIN, "initdb"), "-D", data, "-A", "trust",
                                      "-U", "postgres"], check=True, capture_output=True)
        self.process = subprocess.Popen(
            self.prefix + [os.path.join(PG_BIN, "postgres"), "-D", data, "-k", folder, "-c",
                           "listen_addresses=", "-c", "max_connections=300"],
            stderr=subprocess.DEVNULL)
        for _ in range(300):
            if subprocess.run(["pg_isready", "-h", folder], capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        subprocess.run(self.prefix + ["createdb", "-h", folder, "-U", "postgres", "bench"],
                       check=True)
        self.connection = "host=%s dbname=bench user=postgres" % folder

    def pgbench(self, clients, seconds=SECONDS):
        script = os.path.join(self.folder, "insert.sql")
        with open(script, "w") as f:
            f.write("INSERT INTO tokens (token, application, created_ms) "
                    "VALUES (md5(random()::text), 'brenmo_tr', 0);\n")
        os.chmod(script, 0o644)
        out = subprocess.run(self.prefix + ["pgbench", "-h", self.folder, "-U", "postgres", "-n",
                                            "-f", script, "-c", str(clients), "-j",
                                            str(clients), "-T", str(seconds), "bench"],
                             capture_output=True, text=True, check=True).stdout
        return float(re.search(r"tps = ([\d.]+)", out).group(1))

    def count(self):
        out = subprocess.run(["psql", "-h", self.folder, "-U", "postgres", "-At", "-c",
                              "SELECT token FROM tokens", "bench"],
                             capture_output=True, text=True, check=True).stdout
        return set(out.split())

    def stop(self):
        # The postmaster itself, not runuser in front of it: a fast shutdown.
        with open(os.path.join(self.folder, "data", "postmaster.pid")) as f:
            os.kill(int(f.readline()), signal.SIGINT)
        self.process.wait(timeout=60)


def hold_connections(port, idle, slow):
    """Opens `idle` silent connections and `slow` ones that send a header byte a second; returns
    (sockets, a function that stops the trickle and tells how many are still open)."""
    sockets = []
    for i in range(idle + slow):
        s = socket.create_connection(("127.0.0.1", port))
        sockets.append(s)
    slow_ones = sockets[idle:]
    for s in slow_ones:
        s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ")
    done = threading.Event()

    def trickle():
        while not done.wait(1):
            for s in slow_ones:
                try:
                    s.send(b"a")
                except OSError:
                    pass

    thread = threading.Thread(target=trickle)
    thread.start()

    def finish():
        done.set()
        thread.join()
        still = 0
        for s in sockets:
            s.setblocking(False)
            try:
                still += s.recv(1) != b""
            except BlockingIOError:
                still += 1
            except OSError:
                pass
            s.close()
        return still

    return finish


def burst(port, count=1200):
    """`count` connections opened at once, each sending one request; returns how many got an
    answer within ten seconds."""
    import selectors
    sockets = []
    for _ in range(count):
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", port))
        sockets.append(s)
    chooser = selectors.DefaultSelector()
    for s in sockets:
        chooser.register(s, selectors.EVENT_WRITE)
    answered = 0
    deadline = time.monotonic() + 10
    while answered < count and time.monotonic() < deadline:
        for key, events in chooser.select(timeout=0.5):
            s = key.fileobj
            if events & selectors.EVENT_WRITE:
                try:
                    s.send(b"GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                except OSError:
                    chooser.unregister(s)
                    continue
                chooser.modify(s, selectors.EVENT_READ)
            else:
                try:
                    data = s.recv(100)
                except OSError:
                    data = b""
                answered += data.startswith(b"HTTP/1.1 200")
                chooser.unregister(s)
    for s in sockets:
        s.close()
    return answered


def big_bodies(port, count=4, size=300 << 20):
    """Sends `count` requests that announce `size` bytes of body at once; returns the bytes
    each could push before the server closed it, and the status lines."""
    results = [None] * count

    def send(i):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n\r\n" % size)
        chunk = b"\0" * (1 << 20)
        sent = 0
        s.settimeout(5)
        try:
            while sent < size:
                sent += s.send(chunk)
        except OSError:
            pass
        try:
            answer = s.recv(200).split(b"\r\n")[0].decode()
        except OSError:
            answer = "(reset)"
        s.close()
        results[i] = (sent, answer)

    threads = [threading.Thread(target=send, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def kill_nine(server, count_tokens, clients=16, seconds=3):
    """Registers from `clients` connections until the server is killed; returns (tokens answered,
    tokens the store lacks)."""
    answered = []
    lock = threading.Lock()
    stop = threading.Event()

    def run():
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5)
        while not stop.is_set():
            try:
                connection.request("GET", REGISTER)
                response = connection.getresponse()
                body = response.read()
            except (OSError, http.client.HTTPException):
                return
            if response.status == 200:
                token = re.search(rb'"token":"([0-9a-f]{32})"', body).group(1).decode()
                with lock:
                    answered.append(token)

    threads = [threading.Thread(target=run) for _ in range(clients)]
    for t in threads:
        t.start()
    time.sleep(seconds)
    server.process.kill()
    server.process.wait()
    stop.set()
    for t in threads:
        t.join()
    server.log.close()
    held = count_tokens()
    return len(answered), len(set(answered) - held)


def sqlite_tokens(path):
    db = sqlite3.connect(path)
    tokens = {row[0] for row in db.execute("SELECT token FROM tokens")}
    db.close()
    return tokens


def median_pair(runs):
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def main():
    for tool in ("wrk", "nginx"):
        if shutil.which(tool) is None and not os.path.exists("/usr/sbin/" + tool):
            sys.exit("%s is not installed: apt-get install wrk nginx-light" % tool)
    os.environ["PATH"] += ":/usr/sbin"
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 65536), hard))
    folder = tempfile.mkdtemp(prefix="tilecross-server-bench-")
    # PostgreSQL runs as its own user, who must reach its folder inside this one.
    os.chmod(folder, 0o755)
    try:
        seasons = os.path.join(folder, "seasons")
        os.makedirs(seasons)
        season_of_this_week(seasons)
        server = Server(SERVER, os.path.join(folder, "server"), seasons)
        body = http.client.HTTPConnection("127.0.0.1", server.port)
        body.request("GET", WEEKLY)
        weekly_body = body.getresponse().read()
        nginx = Nginx(os.path.join(folder, "nginx"), weekly_body)
        other = Server(OTHER, os.path.join(folder, "other"), seasons) if OTHER else None
        print("tilecross-server %s, %d threads; nginx %d workers; wrk %ds runs, median of %d "
              "interleaved rounds; %d cores" % (SERVER, THREADS, THREADS, SECONDS, ROUNDS,
                                                os.cpu_count()))
        print()
        print("weekly answer (%d bytes)  req/s and p99 ms" % len(weekly_body))
        print("%-12s %12s %8s %12s %8s %7s %14s" % ("connections", "server", "p99", "nginx", "p99",
                                                  "ratio", "other / p99" if other else ""))
        for connections in (1, 16, 64, 256):
            ours, theirs, others = [], [], []
            for _ in range(ROUNDS):
                ours.append(wrk(server.url + WEEKLY, connections))
                theirs.append(wrk(nginx.url + WEEKLY, connections))
                if other:
                    others.append(wrk(other.url + WEEKLY, connections))
            rate, p99 = median_pair(ours)
            nrate, np99 = median_pair(theirs)
            extra = ""
            if other:
                orate, op99 = median_pair(others)
                extra = "%9.0f %6.1f" % (orate, op99)
            print("%-12d %12.0f %8.2f %12.0f %8.2f %7.2f %14s" % (connections, rate, p99, nrate,
                                                               np99, rate / nrate, extra))
        print("target: at least 0.6 x nginx at 64 and 256 connections, p99 under 10 ms")
        print()

        finish = hold_connections(server.port, 256, 256)
        held_rate, held_p99, held_bad, _ = wrk(server.url + WEEKLY, 1)
        health = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5)
        health.request("GET", "/healthz")
        health_status = health.getresponse().status
        still = finish()
        print("512 connections held (256 idle, 256 slow): one client's weekly requests "
              "%.0f req/s, p99 %.2f ms, %d failed; /healthz %d; %d of 512 still open after "
              "the run" % (held_rate, held_p99, held_bad, health_status, still))
        print("target: p99 under 50 ms")
        print()

        print("1200 connections at once, one request each: %d answered" % burst(server.port))
        print()

        results = big_bodies(server.port)
        print("four 300 MiB bodies: %s; server peak resident memory %.1f MB" % (
            ", ".join("%s after %.1f MiB" % (answer, sent / (1 << 20)) for sent, answer in results),
            server.peak_memory_mb()))
        print("target: refused, server under 100 MB resident")
        print()

        print("register  tokens/s  (store's own insert rate beside it, median of %d "
              "interleaved rounds)" % ROUNDS)
        rows = []
        database = os.path.join(folder, "server", "attribution.sqlite3")
        for connections in (1, 16):
            ours, theirs = [], []
            for _ in range(ROUNDS):
                ours.append(wrk(server.url + REGISTER, connections)[0])
                theirs.append(sqlite_loop(database, connections))
            rows.append(("SQLite", connections, statistics.median(ours),
                         statistics.median(theirs)))
        server.stop()
        nginx.stop()
        if other:
            other.stop()
        pg = None
        if PG_BIN:
            pg = Postgres(os.path.join(folder, "pg"))
            pgserver = Server(SERVER, os.path.join(folder, "pgserver"), seasons, pg.connection)
            for connections in (1, 16):
                ours, theirs = [], []
                for _ in range(ROUNDS):
                    ours.append(wrk(pgserver.url + REGISTER, connections)[0])
                    theirs.append(pg.pgbench(connections))
                rows.append(("PostgreSQL", connections, statistics.median(ours),
                             statistics.median(theirs)))
            pgserver.stop()
        for store, connections, rate, raw in rows:
            print("%-10s %2d connections: server %7.0f  store alone %7.0f  ratio %.2f" % (
                store, connections, rate, raw, rate / raw))
        print("target: at least 0.8 x the store's own rate at 1 and 16 connections")
        print()

        victim = Server(SERVER, os.path.join(folder, "victim"), seasons)
        answered, lost = kill_nine(
            victim, lambda: sqlite_tokens(os.path.join(folder, "victim", "attribution.sqlite3")))
        print("kill -9 while 16 clients register (SQLite): %d tokens answered, %d lost" % (
            answered, lost))
        if pg:
            victim = Server(SERVER, os.path.join(folder, "pgvictim"), seasons, pg.connection)
            answered, lost = kill_nine(victim, pg.count)
            print("kill -9 while 16 clients register (PostgreSQL): %d tokens answered, %d lost" % (
                answered, lost))
            pg.stop()
        print("target: none lost")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
