#!/usr/bin/env python3
"""The measures of scripts/compare, run on the X display it was started on.

usage: compare.py WORK_FOLDER KESTOVA_EXECUTABLE

Every program is started the same way and watched the same way: its main
window counts as shown when `xdotool search --onlyvisible --pid PID --name
TITLE` finds a mapped window of that process whose title names the program;
its processor use has settled when its CPU time (all threads, /proc/PID/stat)
has not grown for QUIET seconds, and the settle time is when it last grew.
Peak resident memory is VmHWM of /proc/PID/status once the process settled.
Every process is started in its own process group and killed by its id.
"""
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import time

RUNS = int(os.environ.get("KESTOVA_COMPARE_RUNS", "3"))
POLL = 0.01      # seconds between two looks at the windows
SAMPLE = 0.02    # seconds between two readings of the CPU time
QUIET = 0.5      # seconds without processor use that count as settled
TIMEOUT = 120.0
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def window_shown(pid, title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", title],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return r.returncode == 0 and r.stdout.strip() != b""


class Run:
    """One program started with its own HOME; stopped when the block ends."""

    def __init__(self, argv, home, title):
        self.argv, self.home, self.title = argv, home, title

    def __enter__(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and not k.startswith("KESTOVA_")}
        env.update(HOME=self.home, NO_AT_BRIDGE="1", LANG="C.UTF-8")
        env.pop("SESSION_MANAGER", None)
        self.start = time.monotonic()
        self.proc = subprocess.Popen(self.argv, env=env, cwd=self.home, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()

    def shown(self):
        """Seconds from the start to the visible main window."""
        while time.monotonic() - self.start < TIMEOUT:
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.argv[0]} ended with {self.proc.returncode}")
            if window_shown(self.proc.pid, self.title):
                return time.monotonic() - self.start
            time.sleep(POLL)
        raise RuntimeError(f"{self.argv[0]} showed no window in {TIMEOUT} s")

    def settled(self):
        """Seconds from the start to the processor's last use before a quiet spell."""
        last = cpu_seconds(self.proc.pid)
        last_busy = time.monotonic()
        while time.monotonic() - self.start < TIMEOUT:
            time.sleep(SAMPLE)
            now = cpu_seconds(self.proc.pid)
            t = time.monotonic()
            if now > last:
                last, last_busy = now, t
            elif t - last_busy >= QUIET:
                return last_busy - self.start
        raise RuntimeError(f"{self.argv[0]} did not settle in {TIMEOUT} s")

    def peak_mb(self):
        return peak_kb(self.proc.pid) / 1024.0


def big_page(path):
    """A 20 MB Windows-1251 page of Russian and Latin words, CR LF lines."""
    rng = random.Random(22)
    words = ["страница", "сайт", "ссылка", "таблица", "рисунок", "стиль", "цвет", "ширина", "текст",
             "заголовок", "the", "site", "page", "link", "table", "image", "style", "color"]
    lines = ["<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
             "<title>Большая страница</title></head><body>"]
    size = 0
    n = 0
    while size < 20 * 1024 * 1024:
        line = f"<p class=\"c{n % 13}\">" + " ".join(rng.choice(words) for _ in range(10)) + "</p>"
        lines.append(line)
        size += len(line.encode("cp1251")) + 2
        n += 1
    lines.append("</body></html>")
    with open(path, "wb") as f:
        f.write("\r\n".join(lines).encode("cp1251"))


def fresh_home(work, name):
    home = os.path.join(work, name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return home


def median(values):
    return statistics.median(values)


def main():
    work, kestova = sys.argv[1], sys.argv[2]
    page = os.path.join(work, "big.html")
    big_page(page)
    programs = {
        "Kestova": ([kestova], "Kestova"),
        "Bluefish": (["bluefish"], "Bluefish"),
        "Geany": (["geany", "--new-instance"], "Geany"),
    }
    # Each program is measured on what it is compared by: Bluefish on the
    # starts, Geany on memory and the page, Kestova on everything.
    pages = {"Kestova", "Geany"}
    first, second, empty_mb, page_mb, settle = {}, {}, {}, {}, {}
    for name, (argv, title) in programs.items():
        first[name], second[name], empty_mb[name], page_mb[name], settle[name] = [], [], [], [], []
        for i in range(RUNS):
            home = fresh_home(work, f"home-{name}-{i}")
            with Run(argv, home, title) as r:
                first[name].append(r.shown())
                r.settled()
            with Run(argv, home, title) as r:
                second[name].append(r.shown())
                r.settled()
                empty_mb[name].append(r.peak_mb())
            if name not in pages:
                continue
            with Run(argv + [page], home, title) as r:
                r.shown()
                settle[name].append(r.settled())
                page_mb[name].append(r.peak_mb())
        print(f"measured {name}", file=sys.stderr)

    rows = [
        ("first start to the main window", first, "Bluefish", "s", 0.5),
        ("second start", second, "Bluefish", "s", 0.5),
        ("peak memory, empty main window", empty_mb, "Geany", "MB", 1.0),
        ("peak memory with the 20 MB Windows-1251 page", page_mb, "Geany", "MB", 1.0),
        ("20 MB page open until the CPU settles", settle, "Geany", "s", 0.3),
    ]
    print(f"Medians of {RUNS} runs under Xvfb, installed programs.\n")
    print("| measure | Kestova | anchor | ratio | goal |")
    print("|---|---|---|---|---|")
    failed = 0
    for label, values, anchor, unit, goal in rows:
        ours, theirs = median(values["Kestova"]), median(values[anchor])
        ratio = ours / theirs if theirs else float("inf")
        fmt = (lambda v: f"{v:.2f} s") if unit == "s" else (lambda v: f"{v:.0f} MB")
        mark = "" if ratio <= goal else " (missed)"
        failed += ratio > goal
        print(f"| {label} | {fmt(ours)} | {anchor} {fmt(theirs)} | {ratio:.2f}×{mark} | ≤ {goal}× |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
