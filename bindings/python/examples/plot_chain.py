#!/usr/bin/env python3
"""Drops a chain onto a slope and saves a picture of it every 50 steps, four in one PNG:

    python3 bindings/python/examples/plot_chain.py chain.png

with the kinemo package installed (or PYTHONPATH and KINEMO_LIBRARY as in chain_on_zone.py), and
Debian's python3-matplotlib.
"""

import sys

import matplotlib

matplotlib.use("Agg")  # draws into files, no screen needed
import matplotlib.pyplot as pyplot  # noqa: E402

import kinemo  # noqa: E402
import kinemo.plot  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "chain.png"
world = kinemo.World(800, 600, gravity=(0, 0.1), iterations=4)
chain = kinemo.Body()
for i in range(10):
    chain.add_mass(100 + 12 * i, 220, radius=5, friction=0.1, group=1)
for i in range(1, 10):
    chain.add_constraint(i - 1, i)
chain.activate()
slope = kinemo.Zone([(40, 250), (700, 420)], kinemo.LINE, friction=0.1, group=2)
floor = kinemo.Zone([(0, 500), (800, 500), (800, 560), (0, 560)], kinemo.FILL, group=2)

figure, grid = pyplot.subplots(2, 2, figsize=(10, 7))
for panel, axes in enumerate(grid.flat):
    kinemo.plot.draw([slope, floor, chain], axes)
    axes.set_title("step %d" % (50 * panel))
    world.step(50)
figure.savefig(out, dpi=80)
print("wrote", out)
world.free()
