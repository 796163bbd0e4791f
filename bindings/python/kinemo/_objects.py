"""Python classes over the raw functions: World, Mass, Constraint, Body, Zone and ColEvent.

Each object owns one handle of the library and gives it back when it is garbage collected (or at
once with ``release()``). Two objects are equal when they stand for the same library object.
"""

from __future__ import annotations

import array
import enum
import operator
import weakref
from collections.abc import Callable, Iterable, Iterator, Sequence
from typing import NamedTuple, Optional, TypeVar, cast, overload

from . import _raw
from ._raw import EventRecord, Handle, KinemoError, RayHitRecord, StrPath


class Style(enum.IntEnum):
    """Zone styles, as the library numbers them."""
    LINE = 0
    LOOP = 1
    FILL = 2
    HOLE = 3


class EventKind(enum.IntEnum):
    """Kinds of collision event: what the partner of the mass is."""
    MASS_CUSTOM = -1
    MASS_MASS = 1
    MASS_ZONE = 2
    MASS_BOUNDS = 3


class EventMode(enum.IntEnum):
    """What a repeated contact of a pair does to its record in the step."""
    MODE_DISCARD = 0
    MODE_UPDATE = 1
    MODE_REPLACE = 2


LINE, LOOP, FILL, HOLE = Style.LINE, Style.LOOP, Style.FILL, Style.HOLE
MASS_CUSTOM, MASS_MASS, MASS_ZONE, MASS_BOUNDS = (EventKind.MASS_CUSTOM, EventKind.MASS_MASS, EventKind.MASS_ZONE,
                                                  EventKind.MASS_BOUNDS)
MODE_DISCARD, MODE_UPDATE, MODE_REPLACE = EventMode.MODE_DISCARD, EventMode.MODE_UPDATE, EventMode.MODE_REPLACE

_O = TypeVar("_O", bound="_Object")


class _Object:
    __slots__ = ("_handle", "__weakref__")

    _handle: Handle | None

    def __init__(self, handle: Handle | None) -> None:
        if not handle:
            raise KinemoError("the library made no %s" % type(self).__name__)
        self._handle = handle

    @classmethod
    def _own(cls: type[_O], handle: Handle | None) -> _O | None:
        """Wraps a handle the caller was given, or returns None for none."""
        if not handle:
            return None
        self = cls.__new__(cls)
        self._handle = handle
        return self

    @classmethod
    def _made(cls: type[_O], handle: Handle | None) -> _O:
        """Wraps a handle the caller was given where the library always gives one (a copy, a
        retained handle, an index that exists)."""
        made = cls._own(handle)
        if made is None:
            raise KinemoError("the library made no %s" % cls.__name__)
        return made

    @property
    def handle(self) -> Handle | None:
        """The library handle, for the raw functions; None once released."""
        return self._handle

    def __repr__(self) -> str:
        if not self._handle:
            return "<kinemo.%s, released>" % type(self).__name__
        return "<kinemo.%s %s>" % (type(self).__name__, self._describe())

    def _describe(self) -> str:
        return "#%x" % _raw.Identity(self._h)

    @property
    def identity(self) -> int:
        """A number that names the library object, the same through every handle of it."""
        return _raw.Identity(self._h)

    def release(self) -> None:
        """Gives the handle back now; the object is unusable afterwards."""
        if self._handle:
            handle, self._handle = self._handle, None
            _raw.Release(handle)

    def __del__(self) -> None:
        try:
            self.release()
        except Exception:
            pass  # at interpreter exit the library may already be unreachable

    def __eq__(self, other: object) -> bool:
        return isinstance(other, _Object) and _raw.Same(self._h, other._h)

    def __hash__(self) -> int:
        return hash(_raw.Identity(self._h))

    @property
    def _h(self) -> Handle:
        if not self._handle:
            raise KinemoError("%s: used after release()" % type(self).__name__)
        return self._handle


@overload
def _h(value: None) -> None: ...
@overload
def _h(value: _Object) -> Handle: ...
@overload
def _h(value: _Object | None) -> Handle | None: ...


def _h(value: _Object | None) -> Handle | None:
    """The handle of an object argument, None for none."""
    return None if value is None else value._h


# The World object that stands for the library's current world, as a weak reference; None before
# the first and after free().
_current_world: weakref.ref[World] | None = None


class World(_Object):
    """The world: bounds, gravity, friction, iterations and the step. Only the newest is current:
    a World that was freed, or replaced by a newer one, raises KinemoError when used.

    gravity, iterations, friction and reordered are properties; the library takes gravity, friction
    and reordered but does not give them back, so the World remembers what it was given, while
    iterations is what the library runs."""

    __slots__ = ("_gravity", "_friction", "_reordered")

    def __init__(self, width: float = 800.0, height: float = 600.0, gravity: tuple[float, float] = (0.0, 0.1),
                 iterations: int = 2) -> None:
        global _current_world
        super().__init__(_raw.WorldCreate(width, height, gravity[1], gravity[0], iterations))
        self._gravity = (float(gravity[0]), float(gravity[1]))
        self._friction = 0.0
        self._reordered = False
        _current_world = weakref.ref(self)

    @property
    def gravity(self) -> tuple[float, float]:
        """(x, y) added to every free mass's velocity each step."""
        return self._gravity

    @gravity.setter
    def gravity(self, xy: tuple[float, float]) -> None:
        self.set_gravity(*xy)

    @property
    def iterations(self) -> int:
        """Relaxation iterations a step runs: the count given, at most 1000 (a larger count runs
        1000), and 0 for a count of 0 or less (masses only move)."""
        self._current()
        return _raw.WorldGetIterations()

    @iterations.setter
    def iterations(self, n: int) -> None:
        self.set_iterations(n)

    @property
    def friction(self) -> float:
        """The bounds' friction, 0..1."""
        return self._friction

    @friction.setter
    def friction(self, value: float) -> None:
        self.set_friction(value)

    @property
    def reordered(self) -> bool:
        """False (the start): every step keeps the order of its work, so its results are the same
        bit for bit however it runs. True: a step may relax constraints and meet contacts in
        another order on several threads, which gives other (equally valid) results, the same for
        any number of threads; step_fallback says why a step kept its order all the same."""
        return self._reordered

    @reordered.setter
    def reordered(self, on: bool) -> None:
        self._current()
        _raw.WorldUseReorderedStep(1 if on else 0)
        self._reordered = bool(on)

    @property
    def threads(self) -> int:
        """Threads a reordered step runs on, the calling one among them: 1 at the start; a count
        given is clamped to 1..64."""
        self._current()
        return _raw.WorldGetThreadCount()

    @threads.setter
    def threads(self, n: int) -> None:
        self._current()
        _raw.WorldSetThreadCount(n)

    @property
    def step_fallback(self) -> str:
        """Why the last step kept the order of its work although reordered was True, in words (a
        collision hook, say); "" when it was reordered, when reordering was off, and before the
        first step."""
        self._current()
        return _raw.WorldStepFallback()

    @property
    def swept_zones(self) -> bool:
        """False (the start): a mass meets a zone where it is after each step, unless its own
        swept is True. True: every mass is swept: the path of its centre through each step is
        followed, and the first zone edge it crosses from the side the zone keeps masses on is a
        contact, so that no speed takes a mass through a zone."""
        self._current()
        return bool(_raw.WorldGetSweptZones())

    @swept_zones.setter
    def swept_zones(self, on: bool) -> None:
        self._current()
        _raw.WorldSetSweptZones(1 if on else 0)

    @property
    def mouse(self) -> tuple[float, float]:
        """The pointer in world units, (x, y), through the current view. Setting it places the
        pointer at that world point, as a host program's pointer events place it (in pixels of the
        drawing context, through the view as it is now)."""
        self._current()
        return (_raw.PhysicsMouseX(), _raw.PhysicsMouseY())

    @mouse.setter
    def mouse(self, xy: tuple[float, float]) -> None:
        self._current()
        x, y = float(xy[0]), float(xy[1])
        _raw.PhysicsSetMouse(_raw.PhysicsScreenX(x, y), _raw.PhysicsScreenY(x, y))

    def _current(self) -> None:
        """Raises unless this World is the library's current world."""
        if _current_world is None or _current_world() is not self:
            raise KinemoError("this World was freed or replaced by a newer one")

    def _describe(self) -> str:
        current = _current_world is not None and _current_world() is self
        return "(current)" if current else "(freed or replaced)"

    def step(self, count: int = 1) -> None:
        self._current()
        for _ in range(count):
            _raw.WorldUpdate()

    def free(self) -> None:
        """Retires the world: no step and no activation until the next World()."""
        global _current_world
        self._current()
        _raw.WorldFree()
        _current_world = None

    def set_gravity(self, x: float, y: float) -> None:
        self._current()
        _raw.WorldSetGravity(x, y)
        self._gravity = (float(x), float(y))

    def set_iterations(self, n: int) -> None:
        self._current()
        # Saturated to 32 bits, so that a huge count runs the most a step runs rather than wrapping.
        _raw.WorldSetIterations(min(max(operator.index(n), -(1 << 31)), (1 << 31) - 1))

    def set_friction(self, friction: float) -> None:
        self._current()
        _raw.WorldSetFriction(friction)
        self._friction = min(max(float(friction), 0.0), 1.0)

    def use_grid(self, on: bool = True, size: int | None = None) -> None:
        """Finds collision partners through the grid (size: cells per axis, 8..128)."""
        self._current()
        if size is not None:
            _raw.WorldSetGridSize(size)
        _raw.WorldUseShiftedGrid(1 if on else 0)

    @property
    def bounds(self) -> tuple[float, float, float, float]:
        """(min x, min y, max x, max y)."""
        self._current()
        return _raw.PhysicsGetBounds()

    @bounds.setter
    def bounds(self, corners: tuple[float, float, float, float]) -> None:
        self._current()
        _raw.WorldSetBounds(*corners)

    def snapshot(self) -> Snapshot:
        """The world's state now: every active mass's positions, the grid's lists, the pending
        collision events and the world's settings, for restore() to put back. Raises
        KinemoError inside a step."""
        self._current()
        snapshot = Snapshot._own(_raw.WorldSnapshot())
        if snapshot is None:
            raise KinemoError("no snapshot is taken inside a step")
        snapshot._settings = (self._gravity, self._friction)
        return snapshot

    def restore(self, snapshot: Snapshot) -> None:
        """Puts the snapshot's state back, so that the next steps give the same bits as the steps
        after it was taken gave. Raises KinemoError, changing nothing, when the world's masses,
        constraints or zones were added, removed or joined otherwise since (the message says
        which)."""
        self._current()
        if _raw.WorldRestore(snapshot._h) != 0:
            raise KinemoError("the snapshot was not restored: " + _raw.WorldRestoreRefusal(snapshot._h))
        if snapshot._settings is not None:
            self._gravity, self._friction = snapshot._settings

    def add_collision_hook(self, function: Callable[[ColEvent], bool | None], priority: int = 0) -> int:
        """Calls function(event) with a ColEvent for every contact during the step, before it is
        recorded; returning False drops the event. Higher priorities run first. Returns a key for
        remove_collision_hook. An exception the function raises comes out of step()."""
        return _raw.AddCollisionHook(lambda handle: function(ColEvent._made(_raw.Retain(handle))), priority)

    def remove_collision_hook(self, key: int) -> None:
        """Removes the hook add_collision_hook returned the key for."""
        _raw.RemoveCollisionHook(key)

    def add_record_hook(self, function: Callable[[ColEvent], object], priority: int = 0) -> int:
        """Calls function(event) with a ColEvent for each record of a step once the step is over,
        in queue order; what it returns is ignored. Unlike a collision hook it leaves the step free
        to keep its answers and to reorder its work, so it suits code that only reads contacts.
        Returns a key for remove_record_hook. An exception the function raises comes out of
        step()."""
        return _raw.AddRecordHook(lambda handle: function(ColEvent._made(_raw.Retain(handle))), priority)

    def remove_record_hook(self, key: int) -> None:
        """Removes the hook add_record_hook returned the key for."""
        _raw.RemoveRecordHook(key)

    @property
    def masses(self) -> list[Mass]:
        """The world's active masses, in the order of their slots (the order they were switched
        on, with the places of ones switched off used again)."""
        self._current()
        return [Mass._made(h) for h in _raw.WorldObjects("Masses")]

    @property
    def constraints(self) -> list[Constraint]:
        """The world's active constraints, in the order of their slots."""
        self._current()
        return [Constraint._made(h) for h in _raw.WorldObjects("Constraints")]

    @property
    def zones(self) -> list[Zone]:
        """The world's active zones, in the order of their slots."""
        self._current()
        return [Zone._made(h) for h in _raw.WorldObjects("Zones")]

    @property
    def bodies(self) -> list[Body]:
        """The world's bodies, every one made and not yet freed, in the order of their slots."""
        self._current()
        return [Body._made(h) for h in _raw.WorldObjects("Bodies")]

    def records(self) -> list[EventRecord]:
        """Every record of the last step as plain EventRecord tuples, in one call: kind, x, y,
        force, and the mass and partner as identities (compare with obj.identity)."""
        self._current()
        return _raw.EventRecords()

    def events(self) -> Iterator[ColEvent]:
        """Takes the recorded events of the last step off the queue, in order."""
        while True:
            event = ColEvent._own(_raw.ColEventPoll())
            if event is None:
                return
            yield event

    # --- queries: the rules are in docs/queries.md ------------------------------------------------

    def query_point(self, x: float, y: float, radius: float = 0.0, group: int = 0) -> QueryResult:
        """The active masses whose disc and the active zones whose shape come within radius (0 or
        more) of (x, y): a LINE or LOOP by an edge, a FILL by an edge or its inside, a HOLE by an
        edge or its outside; touching counts. A group other than 0 finds only what a mass of that
        group would touch. Each list in the order of world.masses and world.zones. KinemoError
        for a coordinate that is not finite or a negative radius."""
        self._current()
        return _query_result(_raw.PhysicsQueryPoint(x, y, radius, group))

    def query_box(self, x: float, y: float, width: float, height: float, group: int = 0) -> QueryResult:
        """The active masses whose disc and the active zones whose edges or solid part (a FILL's
        inside, a HOLE's outside) meet the box with corner (x, y) and size width x height (each 0
        or more); touching counts. Groups and order as query_point. KinemoError for a coordinate
        that is not finite or a negative size."""
        self._current()
        return _query_result(_raw.PhysicsQueryBox(x, y, width, height, group))

    def ray_cast(self, x1: float, y1: float, x2: float, y2: float, group: int = 0) -> RayHit | None:
        """The first object the ray from (x1, y1) to (x2, y2) meets, a mass's disc or an edge of a
        zone of any style, among those a mass of the group would touch (group 0: all); None when it
        meets nothing. At equal fractions masses come before zones. KinemoError for an end that is
        not finite."""
        self._current()
        return _ray_hit(_raw.PhysicsRayCast(x1, y1, x2, y2, group)[0])

    def ray_cast_all(self, x1: float, y1: float, x2: float, y2: float, group: int = 0) -> list[RayHit]:
        """Every object the ray meets, once each at its first point, by fraction (then masses
        before zones, then the order of world.masses and world.zones), as ray_cast sees them."""
        self._current()
        return [hit for hit in map(_ray_hit, _raw.PhysicsRayCastAll(x1, y1, x2, y2, group)[0]) if hit is not None]


class QueryResult(NamedTuple):
    """What World.query_point or World.query_box found: the masses and the zones."""
    masses: list[Mass]
    zones: list[Zone]


class RayHit(NamedTuple):
    """Where a ray met an object: the mass or the zone (the other is None), the point, the unit
    normal there turned towards the ray's start (against the ray for a ray that starts inside a
    disc or runs along an edge; (0, 0) for a ray of length 0), and the fraction along the ray, 0 at
    its start to 1 at its end."""
    mass: Mass | None
    zone: Zone | None
    x: float
    y: float
    normal_x: float
    normal_y: float
    fraction: float

    @property
    def object(self) -> Mass | Zone:
        """The mass or the zone, whichever was met."""
        met = self.mass if self.mass is not None else self.zone
        assert met is not None
        return met


def _query_result(lists: tuple[Handle | None, Handle | None]) -> QueryResult:
    """The objects of a query's two lists, which are given back."""
    masses, zones = lists
    try:
        found_masses = [Mass._made(h) for h in _raw.ListItems(masses)]
        found_zones = [Zone._made(h) for h in _raw.ListItems(zones)]
    finally:
        _raw.Release(masses)
        _raw.Release(zones)
    return QueryResult(found_masses, found_zones)


def _ray_hit(record: RayHitRecord | None) -> RayHit | None:
    if record is None:
        return None
    return RayHit(Mass._own(record.mass), Zone._own(record.zone), record.x, record.y, record.normal_x, record.normal_y,
                  record.fraction)


def set_event_mode(mode: EventMode) -> None:
    """MODE_DISCARD, MODE_UPDATE (repeated contacts add up) or MODE_REPLACE."""
    _raw.ColEventSetMode(mode)


class Snapshot(_Object):
    """A world's state between steps, from World.snapshot(), for World.restore(). It is written to
    a file with save() or to bytes with to_bytes(), and read back with Snapshot.load() and
    Snapshot.from_bytes(), in a world built the same way by this program or another."""
    __slots__ = ("_settings",)
    _settings: tuple[tuple[float, float], float] | None

    @classmethod
    def _own(cls, handle: Handle | None) -> Snapshot | None:
        snapshot = super()._own(handle)
        if snapshot is not None:
            snapshot._settings = None
        return snapshot

    @property
    def mass_count(self) -> int:
        """Active masses the snapshot holds."""
        return _raw.SnapshotMassCount(self._h)

    def save(self, path: StrPath) -> None:
        """Writes the snapshot file (".kms" added to a name without extension); the old file stays
        until the new one is complete. Raises KinemoError when nothing was written."""
        if _raw.SnapshotSave(self._h, path) != 0:
            raise KinemoError("the snapshot could not be written to %s" % (path,))

    def to_bytes(self) -> bytes:
        """The snapshot in the file layout. Raises KinemoError when an event names an object
        outside the world, which the layout cannot name."""
        data = _raw.SnapshotToBytes(self._h)
        if data is None:
            raise KinemoError("the snapshot names an object outside the world and cannot be written")
        return data

    @classmethod
    def load(cls, path: StrPath) -> Snapshot:
        """Reads a snapshot file. Raises KinemoError when it cannot be read or is not one."""
        snapshot = cls._own(_raw.SnapshotLoad(path))
        if snapshot is None:
            raise KinemoError("%s is not a snapshot file that can be read" % (path,))
        return snapshot

    @classmethod
    def from_bytes(cls, data: bytes) -> Snapshot:
        """A snapshot from bytes in the file layout. Raises KinemoError when they are not one."""
        snapshot = cls._own(_raw.SnapshotFromBytes(data))
        if snapshot is None:
            raise KinemoError("the bytes are not a snapshot")
        return snapshot


class Mass(_Object):
    """A point mass with radius, weight, friction and collision group (-1: a fresh group)."""

    __slots__ = ()

    def __init__(self, x: float, y: float, mass: float = 1.0, radius: float = 1.0, friction: float = 0.0,
                 group: int = -1) -> None:
        super().__init__(_raw.MassCreate(x, y, mass, radius, friction, group))

    def _describe(self) -> str:
        return "%r at (%g, %g)" % (self.name, self.x, self.y)

    def copy(self) -> Mass:
        return Mass._made(_raw.MassCopy(self._h))

    @property
    def name(self) -> str:
        return _raw.MassGetName(self._h)

    @name.setter
    def name(self, v: str) -> None:
        _raw.MassSetName(self._h, v)

    @property
    def x(self) -> float:
        return _raw.MassGetX(self._h)

    @property
    def y(self) -> float:
        return _raw.MassGetY(self._h)

    @property
    def position(self) -> tuple[float, float]:
        """Setting it places the mass at rest."""
        return _raw.MassGetPosition(self._h)

    @position.setter
    def position(self, xy: tuple[float, float]) -> None:
        _raw.MassPosition(self._h, *xy)

    @property
    def velocity(self) -> tuple[float, float]:
        """World units per step."""
        return (_raw.MassGetVX(self._h), _raw.MassGetVY(self._h))

    @velocity.setter
    def velocity(self, v: tuple[float, float]) -> None:
        _raw.MassSetVelocity(self._h, *v)

    @property
    def speed(self) -> float:
        return _raw.MassGetVelocity(self._h)

    @property
    def mass(self) -> float:
        return _raw.MassGetMass(self._h)

    @mass.setter
    def mass(self, v: float) -> None:
        _raw.MassSetMass(self._h, v)

    @property
    def radius(self) -> float:
        return _raw.MassGetRadius(self._h)

    @radius.setter
    def radius(self, v: float) -> None:
        _raw.MassSetRadius(self._h, v)

    @property
    def friction(self) -> float:
        return _raw.MassGetFriction(self._h)

    @friction.setter
    def friction(self, v: float) -> None:
        _raw.MassSetFriction(self._h, v)

    @property
    def group(self) -> int:
        return _raw.MassGetColGroup(self._h)

    @group.setter
    def group(self, v: int) -> None:
        _raw.MassSetColGroup(self._h, v)

    @property
    def frozen(self) -> bool:
        return bool(_raw.MassIsFrozen(self._h))

    @frozen.setter
    def frozen(self, v: bool) -> None:
        if v:
            _raw.MassFreeze(self._h)
        else:
            _raw.MassThaw(self._h)

    @property
    def active(self) -> bool:
        return bool(_raw.MassIsActive(self._h))

    @property
    def index(self) -> int:
        """Number within its body, -1 for none."""
        return _raw.MassGetIndex(self._h)

    @property
    def body(self) -> Body | None:
        return Body._own(_raw.MassGetAdvBody(self._h))

    @property
    def swept(self) -> bool:
        """True: this mass is swept against the zones in every step (see World.swept_zones),
        whatever the world's setting. Copied with the mass; not kept in body files."""
        return bool(_raw.MassGetSwept(self._h))

    @swept.setter
    def swept(self, on: bool) -> None:
        _raw.MassSetSwept(self._h, 1 if on else 0)

    def move(self, dx: float, dy: float) -> None:
        """Shifts the position; the shift becomes velocity."""
        _raw.MassMove(self._h, dx, dy)

    def translate(self, dx: float, dy: float) -> None:
        """Shifts position and previous position alike: the velocity stays."""
        _raw.MassTranslate(self._h, dx, dy)

    def add_velocity(self, vx: float, vy: float) -> None:
        _raw.MassAddVelocity(self._h, vx, vy)


class Constraint(_Object):
    """A distance constraint between two masses (rest length 0 or less: their current distance)."""

    __slots__ = ()

    def __init__(self, first: Mass, second: Mass, rest_length: float = 0.0, stiffness: float = 1.0) -> None:
        super().__init__(_raw.ConstraintCreate(_h(first), _h(second), rest_length, stiffness))

    @property
    def name(self) -> str:
        return _raw.ConstraintGetName(self._h)

    @name.setter
    def name(self, v: str) -> None:
        _raw.ConstraintSetName(self._h, v)

    @property
    def mass1(self) -> Mass | None:
        return Mass._own(_raw.ConstraintGetMass1(self._h))

    @property
    def mass2(self) -> Mass | None:
        return Mass._own(_raw.ConstraintGetMass2(self._h))

    @property
    def rest_length(self) -> float:
        return _raw.ConstraintGetRestLength(self._h)

    @rest_length.setter
    def rest_length(self, v: float) -> None:
        _raw.ConstraintSetRestLength(self._h, v)

    @property
    def stiffness(self) -> float:
        return _raw.ConstraintGetStiffness(self._h)

    @stiffness.setter
    def stiffness(self, v: float) -> None:
        _raw.ConstraintSetStiffness(self._h, v)

    @property
    def angle(self) -> float:
        """Degrees, -180..180."""
        return _raw.ConstraintGetAngle(self._h)

    @property
    def length(self) -> float:
        return _raw.ConstraintGetLength(self._h)

    @property
    def stress(self) -> float:
        """Length / rest length."""
        return _raw.ConstraintGetStress(self._h)

    @property
    def active(self) -> bool:
        return bool(_raw.ConstraintIsActive(self._h))

    @property
    def index(self) -> int:
        return _raw.ConstraintGetIndex(self._h)

    @property
    def body(self) -> Body | None:
        return Body._own(_raw.ConstraintGetAdvBody(self._h))

    def assign(self, body: Body) -> None:
        """Switches the constraint (and its masses) on for the body."""
        _raw.ConstraintAssign(self._h, _h(body))

    def free(self, body: Body) -> None:
        """Switches the constraint off for the body."""
        _raw.ConstraintFree(self._h, _h(body))


class Body(_Object):
    """A body whose masses, constraints and images keep their index numbers."""

    __slots__ = ()

    def __init__(self) -> None:
        super().__init__(_raw.AdvBodyCreate())

    @classmethod
    def load(cls, path: StrPath, activate: bool = False) -> Body:
        """Reads a body file (or an embedded name such as "embedded::media/sled.kmb")."""
        body = cls._own(_raw.AdvBodyLoad(path, 1 if activate else 0))
        if body is None:
            raise KinemoError("%s is not a body file that can be read" % path)
        return body

    def save(self, path: StrPath) -> None:
        """Writes a body file with the images inside; an existing file is kept as path.bak."""
        _raw.AdvBodySave(self._h, path)

    def copy(self) -> Body:
        """An inactive copy."""
        return Body._made(_raw.AdvBodyCopy(self._h))

    @property
    def name(self) -> str:
        return _raw.BodyGetName(self._h)

    @name.setter
    def name(self, v: str) -> None:
        _raw.BodySetName(self._h, v)

    def _describe(self) -> str:
        return "%r with %d masses" % (self.name, len(self.masses))

    @property
    def rigs(self) -> list[Rig]:
        """The body's rigs, in index order."""
        return [Rig._made(_raw.AdvBodyRigGet(self._h, i)) for i in range(_raw.AdvBodyRigMaxIndex(self._h) + 1)
                if _raw.AdvBodyRigExists(self._h, i)]

    def activate(self) -> None:
        _raw.AdvBodyActivate(self._h)

    def deactivate(self) -> None:
        _raw.AdvBodyDeActivate(self._h)

    def free(self) -> None:
        """Removes every element and switches the body off for good."""
        _raw.BodyFree(self._h)

    def clean_index(self) -> None:
        _raw.AdvBodyCleanIndex(self._h)

    def move(self, dx: float, dy: float) -> None:
        _raw.AdvBodyMove(self._h, dx, dy)

    def translate(self, dx: float, dy: float) -> None:
        _raw.AdvBodyTranslate(self._h, dx, dy)

    @property
    def position(self) -> tuple[float, float]:
        """Of the first mass."""
        return _raw.AdvBodyGetPosition(self._h)

    @position.setter
    def position(self, xy: tuple[float, float]) -> None:
        _raw.AdvBodyPosition(self._h, *xy)

    @property
    def rotation(self) -> float:
        return _raw.AdvBodyGetRotation(self._h)

    @rotation.setter
    def rotation(self, degrees: float) -> None:
        _raw.AdvBodyRotate(self._h, degrees)

    def spin(self, degrees: float) -> None:
        _raw.AdvBodySpin(self._h, degrees)

    def turn(self, degrees: float) -> None:
        _raw.AdvBodyTurn(self._h, degrees)

    def freeze(self) -> None:
        _raw.AdvBodyFreeze(self._h)

    def thaw(self) -> None:
        _raw.AdvBodyThaw(self._h)

    def add_mass(self, x: float, y: float, mass: float = 1.0, radius: float = 1.0, friction: float = 0.0,
                 group: int = -1) -> int:
        """Adds an inactive mass and returns its index."""
        return _raw.AdvBodyMassAdd(self._h, x, y, mass, radius, friction, group)

    def remove_mass(self, index: int) -> None:
        _raw.AdvBodyMassRemove(self._h, index)

    def mass(self, index: int) -> Mass | None:
        """The mass at an index, or None."""
        return Mass._own(_raw.AdvBodyMassGet(self._h, index))

    @property
    def masses(self) -> list[Mass]:
        return [Mass._made(_raw.AdvBodyMassGet(self._h, i)) for i in range(_raw.AdvBodyMassMaxIndex(self._h) + 1)
                if _raw.AdvBodyMassExists(self._h, i)]

    def positions(self, old: bool = False) -> list[list[float]]:
        """The [x, y] of every mass index, in one call; [nan, nan] for an empty index. old=True
        gives the positions of the step before."""
        flat = _raw.BodyPositions(self._h, old)
        if not flat:
            return []
        # A two-dimensional view lists its rows (the stubs know only flat views).
        return cast("list[list[float]]", memoryview(flat).cast("B").cast("f", shape=[len(flat) // 2, 2]).tolist())

    def positions_array(self, old: bool = False) -> array.array[float]:
        """The same as an array('f') x0, y0, x1, y1, ..., which memoryview() and numpy read as they
        are, with no copy."""
        return _raw.BodyPositions(self._h, old)

    def add_constraint(self, first: int, second: int, rest_length: float = 0.0, stiffness: float = 1.0) -> int:
        """Joins the masses at two indices; returns the new index, -1 when refused."""
        return _raw.AdvBodyConAdd(self._h, first, second, rest_length, stiffness)

    def connect_all(self) -> None:
        """Joins every pair of masses, stiffness 1."""
        _raw.AdvBodyConAddAll(self._h)

    def remove_constraint(self, index: int) -> None:
        _raw.AdvBodyConRemove(self._h, index)

    def constraint(self, index: int) -> Constraint | None:
        return Constraint._own(_raw.AdvBodyConGet(self._h, index))

    @property
    def constraints(self) -> list[Constraint]:
        return [Constraint._made(_raw.AdvBodyConGet(self._h, i)) for i in range(_raw.AdvBodyConMaxIndex(self._h) + 1)
                if _raw.AdvBodyConExists(self._h, i)]

    def add_image(self, path: StrPath) -> int:
        """Loads a PNG into the body; returns its index, -1 when it cannot be read."""
        return _raw.AdvBodyImageAdd(self._h, path)

    def _events(self, handle: Handle | None) -> list[ColEvent]:
        try:
            return [ColEvent._made(h) for h in _raw.ListItems(handle)]
        finally:
            _raw.Release(handle)

    def collisions_with(self, other: Body | Zone) -> list[ColEvent]:
        """The last step's contacts with another body (a Body) or a Zone."""
        if isinstance(other, Zone):
            return self._events(_raw.AdvBodyCollideZone(self._h, other._h))
        return self._events(_raw.AdvBodyCollideAdvBody(self._h, _h(other)))

    def bounds_collisions(self) -> list[ColEvent]:
        return self._events(_raw.AdvBodyCollideBounds(self._h))


class Rig(_Object):
    """An image riding on a mass (and turned along a constraint, when it has one), as a body draws
    it: its mass, constraint, angle, scale, colour, alpha and blend."""

    __slots__ = ()

    def __init__(self, mass: Mass | None = None, constraint: Constraint | None = None, angle: float = 0.0) -> None:
        super().__init__(_raw.RigCreate(None, _h(mass), _h(constraint), angle))

    def _describe(self) -> str:
        return "%r on %r" % (self.name, self.mass)

    @property
    def name(self) -> str:
        return _raw.RigGetName(self._h)

    @name.setter
    def name(self, v: str) -> None:
        _raw.RigSetName(self._h, v)

    @property
    def mass(self) -> Mass | None:
        """The mass it rides on, or None."""
        return Mass._own(_raw.RigGetMass(self._h))

    @mass.setter
    def mass(self, m: Mass | None) -> None:
        _raw.RigSetMass(self._h, _h(m))

    @property
    def constraint(self) -> Constraint | None:
        """The constraint it turns along, or None."""
        return Constraint._own(_raw.RigGetConstraint(self._h))

    @constraint.setter
    def constraint(self, c: Constraint | None) -> None:
        _raw.RigSetConstraint(self._h, _h(c))

    @property
    def angle(self) -> float:
        """Extra rotation in degrees."""
        return _raw.RigGetAngle(self._h)

    @angle.setter
    def angle(self, v: float) -> None:
        _raw.RigSetAngle(self._h, v)

    @property
    def scale(self) -> tuple[float, float]:
        """(x, y) scale of the image."""
        return _raw.RigGetScale(self._h)

    @scale.setter
    def scale(self, v: tuple[float, float]) -> None:
        _raw.RigSetScale(self._h, *v)

    @property
    def color(self) -> tuple[int, int, int]:
        """(red, green, blue), 0..255 each."""
        return _raw.RigGetColor(self._h)

    @color.setter
    def color(self, v: tuple[int, int, int]) -> None:
        _raw.RigSetColor(self._h, *v)

    @property
    def alpha(self) -> float:
        return _raw.RigGetAlpha(self._h)

    @alpha.setter
    def alpha(self, v: float) -> None:
        _raw.RigSetAlpha(self._h, v)


# A zone's collision response over objects: response(zone, mass, normal_x, normal_y, depth).
_ZoneResponse = Callable[["Zone", "Mass", float, float, float], Optional[int]]


class Zone(_Object):
    """Static collision geometry from (x, y) vertices; active from creation on."""

    __slots__ = ()

    def __init__(self, vertices: Iterable[Sequence[float]], style: Style = LINE, friction: float = 0.0,
                 group: int = -1, quadtree_level: int = 1) -> None:
        flat = [float(c) for vertex in vertices for c in vertex]
        super().__init__(_raw.ZoneCreate(flat, style, friction, group, quadtree_level))

    def _describe(self) -> str:
        return "%r, %s of %d vertices" % (self.name, Style(self.style).name if self.style in Style._value2member_map_
                                          else "style %d" % self.style, _raw.ZoneVertCount(self._h))

    @classmethod
    def load(cls, path: StrPath) -> Zone:
        zone = cls._own(_raw.ZoneLoad(path))
        if zone is None:
            raise KinemoError("%s is not a zone file that can be read" % path)
        return zone

    def save(self, path: StrPath, backup: bool = False, embed_image: bool = True) -> None:
        _raw.ZoneSave(self._h, path, 1 if backup else 0, 1 if embed_image else 0)

    def copy(self) -> Zone:
        """An active copy sharing this zone's quadtree and image."""
        return Zone._made(_raw.ZoneCopy(self._h))

    def activate(self) -> None:
        _raw.ZoneActivate(self._h)

    def deactivate(self) -> None:
        _raw.ZoneDeActivate(self._h)

    @property
    def name(self) -> str:
        return _raw.ZoneGetName(self._h)

    @name.setter
    def name(self, v: str) -> None:
        _raw.ZoneSetName(self._h, v)

    @property
    def friction(self) -> float:
        return _raw.ZoneGetFriction(self._h)

    @friction.setter
    def friction(self, v: float) -> None:
        _raw.ZoneSetFriction(self._h, v)

    @property
    def style(self) -> int:
        """The style as the library holds it: a plain int, equal to the Style it was given."""
        return _raw.ZoneGetStyle(self._h)

    @style.setter
    def style(self, v: int) -> None:
        _raw.ZoneSetStyle(self._h, v)

    @property
    def position(self) -> tuple[float, float]:
        return (_raw.ZoneGetX(self._h), _raw.ZoneGetY(self._h))

    @position.setter
    def position(self, xy: tuple[float, float]) -> None:
        _raw.ZonePosition(self._h, *xy)

    @property
    def rotation(self) -> float:
        return _raw.ZoneGetRotation(self._h)

    @rotation.setter
    def rotation(self, degrees: float) -> None:
        _raw.ZoneRotate(self._h, degrees)

    @property
    def scale(self) -> tuple[float, float]:
        return _raw.ZoneGetScale(self._h)

    @scale.setter
    def scale(self, s: tuple[float, float]) -> None:
        _raw.ZoneSetScale(self._h, *s)

    @property
    def color(self) -> tuple[int, int, int]:
        return _raw.ZoneGetColor(self._h)

    @color.setter
    def color(self, c: tuple[int, int, int]) -> None:
        _raw.ZoneSetColor(self._h, *c)

    @property
    def alpha(self) -> float:
        return _raw.ZoneGetAlpha(self._h)

    @alpha.setter
    def alpha(self, v: float) -> None:
        _raw.ZoneSetAlpha(self._h, v)

    @property
    def group(self) -> int:
        return _raw.ZoneGetColGroup(self._h)

    @group.setter
    def group(self, v: int) -> None:
        _raw.ZoneSetColGroup(self._h, v)

    @property
    def quadtree_level(self) -> int:
        return _raw.ZoneGetQTLevel(self._h)

    @quadtree_level.setter
    def quadtree_level(self, level: int) -> None:
        _raw.ZoneCalcQuadTree(self._h, level)

    def move(self, dx: float, dy: float) -> None:
        _raw.ZoneMove(self._h, dx, dy)

    def turn(self, degrees: float) -> None:
        _raw.ZoneTurn(self._h, degrees)

    @property
    def vertices(self) -> list[tuple[float, float]]:
        """The vertices as given, before scale and rotation: a list of (x, y)."""
        return [_raw.ZoneVertGetPosition(self._h, i) for i in range(_raw.ZoneVertCount(self._h))]

    @property
    def area(self) -> list[tuple[float, float]]:
        """The vertices after scale and rotation, relative to the position: a list of (x, y)."""
        flat = _raw.ZoneGetArea(self._h)
        return list(zip(flat[0::2], flat[1::2]))

    def add_vertex(self, x: float, y: float) -> None:
        _raw.ZoneVertAddLast(self._h, x, y)

    def insert_vertex(self, index: int, x: float, y: float) -> None:
        _raw.ZoneVertInsert(self._h, index, x, y)

    def move_vertex(self, index: int, x: float, y: float) -> None:
        _raw.ZoneVertPosition(self._h, index, x, y)

    def remove_vertex(self, index: int) -> None:
        _raw.ZoneVertRemove(self._h, index)

    def override_collision(self, response: _ZoneResponse | None) -> None:
        """response(zone, mass, normal_x, normal_y, depth) replaces the standard push-out; None
        restores it. The Zone and Mass it gets are its own to keep."""
        if response is None:
            _raw.ZoneOverrideCollision(self._h, None)
            return
        _raw.ZoneOverrideCollision(self._h, _Responder(response))


class _Responder:
    """A response that hands the callable objects of its own (the lent handles die after the call)."""

    __slots__ = ("function",)

    def __init__(self, function: _ZoneResponse) -> None:
        self.function = function

    def __call__(self, zone: Handle, mass: Handle, nx: float, ny: float, depth: float) -> int | None:
        return self.function(Zone._made(_raw.Retain(zone)), Mass._made(_raw.Retain(mass)), nx, ny, depth)

    def __eq__(self, other: object) -> bool:
        return isinstance(other, _Responder) and other.function == self.function

    def __hash__(self) -> int:
        return hash(self.function)


class ColEvent(_Object):
    """One contact: its kind (MASS_MASS, MASS_ZONE, MASS_BOUNDS, MASS_CUSTOM), the mass, its
    partner, the contact point and the force (overlap depth)."""

    __slots__ = ()

    def __init__(self, mass: Mass, partner: _Object | None, x: float, y: float, force: float) -> None:
        super().__init__(_raw.ColEventCreate(_h(mass), _h(partner), x, y, force))

    @property
    def kind(self) -> EventKind:
        return EventKind(_raw.ColEventGetID(self._h))

    @property
    def mass1(self) -> Mass | None:
        return Mass._own(_raw.ColEventGetMass1(self._h))

    @property
    def mass2(self) -> Mass | None:
        """The partner mass, or None."""
        return Mass._own(_raw.ColEventGetMass2(self._h))

    @property
    def zone(self) -> Zone | None:
        """The partner zone, or None."""
        return Zone._own(_raw.ColEventGetZone(self._h))

    @property
    def x(self) -> float:
        return _raw.ColEventGetX(self._h)

    @property
    def y(self) -> float:
        return _raw.ColEventGetY(self._h)

    @property
    def force(self) -> float:
        return _raw.ColEventGetForce(self._h)

    def __repr__(self) -> str:
        names = {MASS_MASS: "mass", MASS_ZONE: "zone", MASS_BOUNDS: "bounds"}
        return "ColEvent(%s at %.2f, %.2f, force %.3f)" % (names.get(self.kind, "custom"), self.x, self.y, self.force)
