"""Draws masses, bodies and zones with matplotlib (Debian's python3-matplotlib), for looking at a
scene or saving a picture of it:

    import kinemo.plot
    axes = kinemo.plot.draw([chain, ground])
    axes.figure.savefig("scene.png")

matplotlib is imported only when this module is, so the rest of the package needs none. The y axis
grows downwards, as the library's world coordinates do.
"""

from __future__ import annotations

from collections.abc import Iterable
from typing import TYPE_CHECKING

import matplotlib

from ._objects import FILL, HOLE, LINE, Body, Mass, Zone

if TYPE_CHECKING:
    from matplotlib.axes import Axes

__all__ = ["draw"]


def _zone(axes: Axes, zone: Zone) -> None:
    x0, y0 = zone.position
    points = [(x0 + x, y0 + y) for x, y in zone.area]
    if not points:
        return
    closed = zone.style != LINE
    if closed:
        points.append(points[0])
    xs, ys = zip(*points)
    if zone.style == FILL:
        axes.fill(xs, ys, color="0.75", zorder=1)
    axes.plot(xs, ys, color="0.2", linestyle="--" if zone.style == HOLE else "-", linewidth=1.5, zorder=2)


def _masses(axes: Axes, masses: Iterable[Mass]) -> None:
    for mass in masses:
        x, y = mass.position
        axes.add_patch(matplotlib.patches.Circle((x, y), max(mass.radius, 0.5), facecolor="tab:blue",
                                                 edgecolor="navy", linewidth=0.5, zorder=4))


def _body(axes: Axes, body: Body) -> None:
    for constraint in body.constraints:
        a, b = constraint.mass1, constraint.mass2
        if a is None or b is None:
            continue
        (ax, ay), (bx, by) = a.position, b.position
        axes.plot([ax, bx], [ay, by], color="tab:orange", linewidth=1, zorder=3)
    _masses(axes, body.masses)


def draw(objects: Iterable[Zone | Body | Mass], axes: Axes | None = None) -> Axes:
    """Draws every Zone, Body and Mass of `objects` on `axes` (a new figure's when None) with equal
    scales and y growing downwards; returns the axes."""
    if axes is None:
        import matplotlib.pyplot as pyplot
        _, axes = pyplot.subplots()
    for obj in objects:
        if isinstance(obj, Zone):
            _zone(axes, obj)
        elif isinstance(obj, Body):
            _body(axes, obj)
        elif isinstance(obj, Mass):
            _masses(axes, [obj])
        else:
            raise TypeError("kinemo.plot.draw draws Zone, Body and Mass objects, not %s" % type(obj).__name__)
    axes.set_aspect("equal")
    axes.autoscale_view()
    if not axes.yaxis_inverted():
        axes.invert_yaxis()
    return axes
