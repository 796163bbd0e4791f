"""Kinemo, the 2-D Verlet physics library, from Python.

    import kinemo
    world = kinemo.World(800, 600, gravity=(0, 0.1))
    ball = kinemo.Mass(100, 50, radius=5)

The classes (World, Mass, Constraint, Body, Zone, ColEvent) wrap the library's objects; kinemo.raw
has every function of the library's flat interface under its own name. The library is
libkinemo_c.so.0: the one inside the package (a wheel carries it), else the file the
KINEMO_LIBRARY environment variable names, else the system's; ImportError says when none loads.
"""

__version__ = "0.1.0"

from . import _raw as raw
from ._objects import (FILL, HOLE, LINE, LOOP, MASS_BOUNDS, MASS_CUSTOM, MASS_MASS, MASS_ZONE, MODE_DISCARD,
                       MODE_REPLACE, MODE_UPDATE, Body, ColEvent, Constraint, EventKind, EventMode, Mass, QueryResult,
                       RayHit, Rig, Snapshot, Style, World, Zone, set_event_mode)
from ._raw import KinemoError

__all__ = ["__version__", "World", "Mass", "Constraint", "Body", "Zone", "ColEvent", "Rig", "Snapshot", "KinemoError", "set_event_mode", "raw",
           "LINE", "LOOP", "FILL", "HOLE", "MASS_CUSTOM", "MASS_MASS", "MASS_ZONE", "MASS_BOUNDS", "MODE_DISCARD",
           "MODE_UPDATE", "MODE_REPLACE", "Style", "EventKind", "EventMode", "QueryResult", "RayHit"]
