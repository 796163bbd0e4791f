#!/usr/bin/env python3
"""Drops a chain of ten masses onto a sloping line and prints the contacts as they happen.

    KINEMO_LIBRARY=build/lib/lib/libkinemo_c.so.0 PYTHONPATH=bindings/python \
        python3 bindings/python/examples/chain_on_zone.py

with the release build of the README's "Use the library in your project".
"""

import kinemo

world = kinemo.World(800, 600, gravity=(0, 0.1), iterations=4)
chain = kinemo.Body()
for i in range(10):
    chain.add_mass(100 + 12 * i, 220, mass=1, radius=5, friction=0.3, group=1)
for i in range(1, 10):
    chain.add_constraint(i - 1, i)
chain.activate()
slope = kinemo.Zone([(0, 250), (800, 400)], kinemo.LINE, friction=0.4, group=2)

for step in range(200):
    world.step()
    for event in world.events():
        if event.kind == kinemo.MASS_ZONE:
            mass = event.mass1
            print("step %3d: mass %d touches the slope at (%.1f, %.1f), depth %.3f"
                  % (step, mass.index if mass is not None else -1, event.x, event.y, event.force))

x, y = chain.position
print("after 200 steps the chain's first mass is at (%.1f, %.1f)" % (x, y))
world.free()
