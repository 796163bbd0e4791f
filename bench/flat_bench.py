#!/usr/bin/env python3
"""Times one read of a mass's x from Python: the raw ctypes function of libkinemo_c.so, the raw
function of the kinemo package (with its misuse check) and the Mass.x property; then 10,000
positions read at once. Run by hand against a Release build:

    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/bench --target kinemo_c kinemo_bench
    KINEMO_LIBRARY=build/bench/lib/libkinemo_c.so.0 PYTHONPATH=bindings/python python3 bench/flat_bench.py
"""

import timeit

import kinemo

CALLS = 1_000_000


def per_call(statement, namespace):
    best = min(timeit.repeat(statement, globals=namespace, number=CALLS, repeat=5))
    return best / CALLS * 1e9


world = kinemo.World()
mass = kinemo.Mass(12.5, 3, radius=1, group=1)
handle = mass.handle
namespace = {"ctypes_function": kinemo.raw.library.kmMassGetX, "raw": kinemo.raw.MassGetX, "handle": handle,
             "mass": mass}
for label, statement in [("ctypes function, no check", "ctypes_function(handle)"),
                         ("kinemo.raw.MassGetX", "raw(handle)"),
                         ("Mass.x", "mass.x")]:
    print("%-28s %7.1f ns per call" % (label, per_call(statement, namespace)))
world.free()

# Many positions at once: a body of 10,000 masses read in one call, as an array and as tuples,
# against one property read per coordinate.
world = kinemo.World(100000, 100000, gravity=(0, 0))
body = kinemo.Body()
for i in range(10_000):
    body.add_mass(i % 100 * 10.0, i // 100 * 10.0, radius=1, group=1)
namespace = {"body": body, "masses": body.masses}
for label, statement, number in [("Body.positions_array()", "body.positions_array()", 1000),
                                  ("Body.positions()", "body.positions()", 100),
                                  ("m.x, m.y of every Mass", "[(m.x, m.y) for m in masses]", 10)]:
    best = min(timeit.repeat(statement, globals=namespace, number=number, repeat=5)) / number
    print("%-28s %7.3f ms for 10,000 positions" % (label, best * 1e3))
world.free()
