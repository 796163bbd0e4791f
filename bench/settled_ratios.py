#!/usr/bin/python3
"""Runs the settled scenes in one benchmark run (bench/settled_bench.cpp and Box2D v3's settled
rain): the ordered step, the reordered step on one and two threads, Box2D v3 with one and two
workers; then prints the ratios the step is measured by. Wall-clock medians, since threads are
what is compared. "Box2D v3" in a ratio is the better of its one- and two-worker runs.

    bench/settled_ratios.py [BENCH_PROGRAM] [--repetitions N]

BENCH_PROGRAM defaults to build/bench/bin/kinemo_bench, the release build of benchmarks the
README describes."""

import argparse
import json
import subprocess
import sys
import tempfile

FILTER = r"^Settled(Cloth)?/"


def run(program, repetitions):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [program, f"--benchmark_filter={FILTER}", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json", f"--benchmark_repetitions={repetitions}",
                   "--benchmark_report_aggregates_only=true"]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        results = json.load(out)
    times, bytes_per_mass = {}, {}
    for b in results["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or "error_occurred" in b:
            continue
        name = b["run_name"].replace("/real_time", "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        times[name] = b["real_time"] * scale
        if "bytes/mass" in b:
            bytes_per_mass[name] = b["bytes/mass"]
    return times, bytes_per_mass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", default="build/bench/bin/kinemo_bench")
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    t, bpm = run(args.program, args.repetitions)

    def line(text, value, target, holds):
        mark = "" if value is None or holds is None else ("meets" if holds(value) else "misses")
        shown = "n/a" if value is None else f"{value:.3f}"
        print(f"  {text:<60} {shown:>9}   target {target:<7} {mark}")

    def box2d(n):
        found = [t[k] for k in (f"Settled/box2d_v3/{n}/workers:1", f"Settled/box2d_v3/{n}/workers:2") if k in t]
        return min(found) if found else None

    def over(a, b):
        return a / b if a is not None and b else None

    print("wall-clock ms per step (median):")
    for name in sorted(t):
        print(f"  {name:<52} {t[name]:10.3f}")
    print("ratios (Box2D v3: the better of one and two workers):")
    for n in (1000, 10000, 50000):
        b = box2d(n)
        one = t.get(f"Settled/kinemo_reordered/{n}/threads:1")
        two = t.get(f"Settled/kinemo_reordered/{n}/threads:2")
        ordered = t.get(f"Settled/kinemo/{n}/threads:0")
        limit = 0.35 if n == 1000 else 0.25
        line(f"{n} discs, reordered 1 thread / Box2D v3", over(one, b), f"<= {limit}", lambda v: v <= limit)
        if n != 1000:
            line(f"{n} discs, reordered 2 threads / Box2D v3", over(two, b), "<= 0.25", lambda v: v <= 0.25)
        line(f"{n} discs, ordered / Box2D v3", over(ordered, b), "<= 1", lambda v: v <= 1)
    line("50000 discs, speed-up from 1 to 2 threads",
         over(t.get("Settled/kinemo_reordered/50000/threads:1"), t.get("Settled/kinemo_reordered/50000/threads:2")),
         ">= 1.8", lambda v: v >= 1.8)
    line("100000 discs, reordered 2 threads, ms", t.get("Settled/kinemo_reordered/100000/threads:2"), "<= 16.7",
         lambda v: v <= 16.7)
    cloth1 = t.get("SettledCloth/kinemo_reordered/threads:1")
    cloth2 = t.get("SettledCloth/kinemo_reordered/threads:2")
    line("cloth 100x100 reordered 1 thread, ms", cloth1, "<= 0.5", lambda v: v <= 0.5)
    line("cloth 100x100 reordered, 2 threads / 1 thread", over(cloth2, cloth1), "< 1", lambda v: v < 1)
    line("cloth 100x100 ordered, ms", t.get("SettledCloth/kinemo/threads:0"), "<= 1.0", lambda v: v <= 1.0)
    line("bytes per mass, 50000 discs", bpm.get("Settled/kinemo/50000/threads:0"), "<= 138", lambda v: v <= 138.5)
    return 0


if __name__ == "__main__":
    sys.exit(main())
