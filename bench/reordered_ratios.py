#!/usr/bin/python3
"""Runs the disc rain and the cloth in one benchmark run: the ordered step, the reordered step on
one and two threads, and Box2D v3 with one and two workers; then prints the ratios the reordered
step is measured by. Wall-clock times, since threads are what is compared.

    bench/reordered_ratios.py [BENCH_PROGRAM] [--repetitions N]

BENCH_PROGRAM defaults to build/bench/bin/kinemo_bench, the release build of benchmarks the
README describes."""

import argparse
import json
import subprocess
import sys
import tempfile

FILTER = r"^(DiscRain/(kinemo|kinemo_reordered|box2d_v3)/|Cloth100x100/)"


def run(program, repetitions):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [program, f"--benchmark_filter={FILTER}", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json", f"--benchmark_repetitions={repetitions}",
                   "--benchmark_report_aggregates_only=true"]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        results = json.load(out)
    times = {}
    for b in results["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or "error_occurred" in b:
            continue
        name = b["run_name"].replace("/real_time", "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        times[name] = b["real_time"] * scale
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", default="build/bench/bin/kinemo_bench")
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    t = run(args.program, args.repetitions)

    def line(text, value, target, better):
        mark = "" if value is None or target == "-" else ("meets" if better(value, target) else "misses")
        shown = "n/a" if value is None else f"{value:.3f}"
        print(f"  {text:<58} {shown:>8}   target {target:<6} {mark}")

    def ratio(a, b):
        return t[a] / t[b] if a in t and b in t else None

    print("wall-clock ms per step (median):")
    for name in sorted(t):
        print(f"  {name:<50} {t[name]:10.3f}")
    print("ratios:")
    for n in (10000, 50000):
        one, two = f"DiscRain/kinemo_reordered/{n}/threads:1", f"DiscRain/kinemo_reordered/{n}/threads:2"
        b1, b2 = f"DiscRain/box2d_v3/{n}/workers:1", f"DiscRain/box2d_v3/{n}/workers:2"
        line(f"{n} discs, 1 thread / Box2D v3 1 worker", ratio(one, b1), "<= 0.5", lambda v, _: v <= 0.5)
        line(f"{n} discs, 2 threads / Box2D v3 1 worker", ratio(two, b1), "<= 0.333", lambda v, _: v <= 1 / 3)
        line(f"{n} discs, 2 threads / Box2D v3 2 workers", ratio(two, b2), "<= 0.5", lambda v, _: v <= 0.5)
        line(f"{n} discs, ordered step / Box2D v3 1 worker", ratio(f"DiscRain/kinemo/{n}", b1), "-", lambda v, _: True)
    line("50000 discs, speed-up from 1 to 2 threads",
         ratio("DiscRain/kinemo_reordered/50000/threads:1", "DiscRain/kinemo_reordered/50000/threads:2"), ">= 1.8",
         lambda v, _: v >= 1.8)
    for threads in (1, 2):
        name = f"Cloth100x100/kinemo_reordered/threads:{threads}"
        line(f"cloth 100x100 reordered, {threads} thread(s), ms", t.get(name), "<= 0.4", lambda v, _: v <= 0.4)
    hundred = t.get("DiscRain/kinemo_reordered/100000/threads:2")
    if hundred:
        print(f"  100000 discs on 2 threads: {hundred:.1f} ms a step, {1000 / hundred:.1f} steps a second "
              f"({60 * hundred / 1000:.2f} x the time 60 steps a second allow)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
