"""Python classes over the raw functions: World, Mass, Constraint, Body, Zone and ColEvent.

Each object owns one handle of the library and gives it back when it is garbage collected (or at
once with ``release()``). Two objects are equal when they stand for the same library object.
"""

import enum
import weakref

from . import _raw
from ._raw import KinemoError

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


LINE, LOOP, FILL, HOLE = Style
MASS_CUSTOM, MASS_MASS, MASS_ZONE, MASS_BOUNDS = EventKind
MODE_DISCARD, MODE_UPDATE, MODE_REPLACE = EventMode


class _Object:
    __slots__ = ("_handle", "__weakref__")

    def __init__(self, handle):
        if not handle:
            raise KinemoError("the library made no %s" % type(self).__name__)
        self._handle = handle

    @classmethod
    def _own(cls, handle):
        """Wraps a handle the caller was given, or returns None for none."""
        if not handle:
            return None
        self = cls.__new__(cls)
        self._handle = handle
        return self

    @property
    def handle(self):
        """The library handle, for the raw functions; None once released."""
        return self._handle

    def __repr__(self):
        if not self._handle:
            return "<kinemo.%s, released>" % type(self).__name__
        return "<kinemo.%s %s>" % (type(self).__name__, self._describe())

    def _describe(self):
        return "#%x" % _raw.Identity(self._handle)

    @property
    def identity(self):
        """A number that names the library object, the same through every handle of it."""
        return _raw.Identity(self._h)

    def release(self):
        """Gives the handle back now; the object is unusable afterwards."""
        if self._handle:
            handle, self._handle = self._handle, None
            _raw.Release(handle)

    def __del__(self):
        try:
            self.release()
        except Exception:
            pass  # at interpreter exit the library may already be unreachable

    def __eq__(self, other):
        return isinstance(other, _Object) and _raw.Same(self._handle, other._handle)

    def __hash__(self):
        return hash(_raw.Identity(self._handle))

    @property
    def _h(self):
        if not self._handle:
            raise KinemoError("%s: used after release()" % type(self).__name__)
        return self._handle


def _h(value):
    """The handle of an object argument, None for none."""
    return None if value is None else value._h


# The World object that stands for the library's current world, as a weak reference; None before
# the first and after free().
_current_world = None


class World(_Object):
    """The world: bounds, gravity, friction, iterations and the step. Only the newest is current:
    a World that was freed, or replaced by a newer one, raises KinemoError when used.

    gravity, iterations and friction are properties; the library takes them but does not give
    them back, so the World remembers what it was given."""

    __slots__ = ("_gravity", "_iterations", "_friction")

    def __init__(self, width=800.0, height=600.0, gravity=(0.0, 0.1), iterations=2):
        global _current_world
        super().__init__(_raw.WorldCreate(width, height, gravity[1], gravity[0], iterations))
        self._gravity = (float(gravity[0]), float(gravity[1]))
        self._iterations = int(iterations)
        self._friction = 0.0
        _current_world = weakref.ref(self)

    @property
    def gravity(self):
        """(x, y) added to every free mass's velocity each step."""
        return self._gravity

    @gravity.setter
    def gravity(self, xy):
        self.set_gravity(*xy)

    @property
    def iterations(self):
        """Relaxation iterations per step."""
        return self._iterations

    @iterations.setter
    def iterations(self, n):
        self.set_iterations(n)

    @property
    def friction(self):
        """The bounds' friction, 0..1."""
        return self._friction

    @friction.setter
    def friction(self, value):
        self.set_friction(value)

    def _current(self):
        """Raises unless this World is the library's current world."""
        if _current_world is None or _current_world() is not self:
            raise KinemoError("this World was freed or replaced by a newer one")

    def _describe(self):
        current = _current_world is not None and _current_world() is self
        return "(current)" if current else "(freed or replaced)"

    def step(self, count=1):
        self._current()
        for _ in range(count):
            _raw.WorldUpdate()

    def free(self):
        """Retires the world: no step and no activation until the next World()."""
        global _current_world
        self._current()
        _raw.WorldFree()
        _current_world = None

    def set_gravity(self, x, y):
        self._current()
        _raw.WorldSetGravity(x, y)
        self._gravity = (float(x), float(y))

    def set_iterations(self, n):
        self._current()
        _raw.WorldSetIterations(n)
        self._iterations = int(n)

    def set_friction(self, friction):
        self._current()
        _raw.WorldSetFriction(friction)
        self._friction = min(max(float(friction), 0.0), 1.0)

    def use_grid(self, on=True, size=None):
        """Finds collision partners through the grid (size: cells per axis, 8..128)."""
        self._current()
        if size is not None:
            _raw.WorldSetGridSize(size)
        _raw.WorldUseShiftedGrid(1 if on else 0)

    @property
    def bounds(self):
        """(min x, min y, max x, max y)."""
        self._current()
        return _raw.PhysicsGetBounds()

    @bounds.setter
    def bounds(self, corners):
        self._current()
        _raw.WorldSetBounds(*corners)

    def add_collision_hook(self, function, priority=0):
        """Calls function(event) with a ColEvent for every contact during the step, before it is
        recorded; returning False drops the event. Higher priorities run first. Returns a key for
        remove_collision_hook. An exception the function raises comes out of step()."""
        return _raw.AddCollisionHook(lambda handle: function(ColEvent._own(_raw.Retain(handle))), priority)

    def remove_collision_hook(self, key):
        """Removes the hook add_collision_hook returned the key for."""
        _raw.RemoveCollisionHook(key)

    def records(self):
        """Every record of the last step as plain EventRecord tuples, in one call: kind, x, y,
        force, and the mass and partner as identities (compare with obj.identity)."""
        self._current()
        return _raw.EventRecords()

    def events(self):
        """Takes the recorded events of the last step off the queue, in order."""
        while True:
            event = ColEvent._own(_raw.ColEventPoll())
            if event is None:
                return
            yield event


def set_event_mode(mode):
    """MODE_DISCARD, MODE_UPDATE (repeated contacts add up) or MODE_REPLACE."""
    _raw.ColEventSetMode(mode)


class Mass(_Object):
    """A point mass with radius, weight, friction and collision group (-1: a fresh group)."""

    __slots__ = ()

    def __init__(self, x, y, mass=1.0, radius=1.0, friction=0.0, group=-1):
        super().__init__(_raw.MassCreate(x, y, mass, radius, friction, group))

    def _describe(self):
        return "%r at (%g, %g)" % (self.name, self.x, self.y)

    def copy(self):
        return Mass._own(_raw.MassCopy(self._h))

    name = property(lambda self: _raw.MassGetName(self._h), lambda self, v: _raw.MassSetName(self._h, v))
    x = property(lambda self: _raw.MassGetX(self._h))
    y = property(lambda self: _raw.MassGetY(self._h))
    position = property(lambda self: _raw.MassGetPosition(self._h),
                        lambda self, xy: _raw.MassPosition(self._h, *xy), doc="Setting it places the mass at rest.")
    velocity = property(lambda self: (_raw.MassGetVX(self._h), _raw.MassGetVY(self._h)),
                        lambda self, v: _raw.MassSetVelocity(self._h, *v), doc="World units per step.")
    speed = property(lambda self: _raw.MassGetVelocity(self._h))
    mass = property(lambda self: _raw.MassGetMass(self._h), lambda self, v: _raw.MassSetMass(self._h, v))
    radius = property(lambda self: _raw.MassGetRadius(self._h), lambda self, v: _raw.MassSetRadius(self._h, v))
    friction = property(lambda self: _raw.MassGetFriction(self._h),
                        lambda self, v: _raw.MassSetFriction(self._h, v))
    group = property(lambda self: _raw.MassGetColGroup(self._h), lambda self, v: _raw.MassSetColGroup(self._h, v))
    frozen = property(lambda self: bool(_raw.MassIsFrozen(self._h)),
                      lambda self, v: _raw.MassFreeze(self._h) if v else _raw.MassThaw(self._h))
    active = property(lambda self: bool(_raw.MassIsActive(self._h)))
    index = property(lambda self: _raw.MassGetIndex(self._h), doc="Number within its body, -1 for none.")
    body = property(lambda self: Body._own(_raw.MassGetAdvBody(self._h)))

    def move(self, dx, dy):
        """Shifts the position; the shift becomes velocity."""
        _raw.MassMove(self._h, dx, dy)

    def translate(self, dx, dy):
        """Shifts position and previous position alike: the velocity stays."""
        _raw.MassTranslate(self._h, dx, dy)

    def add_velocity(self, vx, vy):
        _raw.MassAddVelocity(self._h, vx, vy)


class Constraint(_Object):
    """A distance constraint between two masses (rest length 0 or less: their current distance)."""

    __slots__ = ()

    def __init__(self, first, second, rest_length=0.0, stiffness=1.0):
        super().__init__(_raw.ConstraintCreate(_h(first), _h(second), rest_length, stiffness))

    name = property(lambda self: _raw.ConstraintGetName(self._h),
                    lambda self, v: _raw.ConstraintSetName(self._h, v))
    mass1 = property(lambda self: Mass._own(_raw.ConstraintGetMass1(self._h)))
    mass2 = property(lambda self: Mass._own(_raw.ConstraintGetMass2(self._h)))
    rest_length = property(lambda self: _raw.ConstraintGetRestLength(self._h),
                           lambda self, v: _raw.ConstraintSetRestLength(self._h, v))
    stiffness = property(lambda self: _raw.ConstraintGetStiffness(self._h),
                         lambda self, v: _raw.ConstraintSetStiffness(self._h, v))
    angle = property(lambda self: _raw.ConstraintGetAngle(self._h), doc="Degrees, -180..180.")
    length = property(lambda self: _raw.ConstraintGetLength(self._h))
    stress = property(lambda self: _raw.ConstraintGetStress(self._h), doc="Length / rest length.")
    active = property(lambda self: bool(_raw.ConstraintIsActive(self._h)))
    index = property(lambda self: _raw.ConstraintGetIndex(self._h))
    body = property(lambda self: Body._own(_raw.ConstraintGetAdvBody(self._h)))

    def assign(self, body):
        """Switches the constraint (and its masses) on for the body."""
        _raw.ConstraintAssign(self._h, _h(body))

    def free(self, body):
        """Switches the constraint off for the body."""
        _raw.ConstraintFree(self._h, _h(body))


class Body(_Object):
    """A body whose masses, constraints and images keep their index numbers."""

    __slots__ = ()

    def __init__(self):
        super().__init__(_raw.AdvBodyCreate())

    @classmethod
    def load(cls, path, activate=False):
        """Reads a body file (or an embedded name such as "embedded::media/sled.kmb")."""
        body = cls._own(_raw.AdvBodyLoad(path, 1 if activate else 0))
        if body is None:
            raise KinemoError("%s is not a body file that can be read" % path)
        return body

    def save(self, path):
        """Writes a body file with the images inside; an existing file is kept as path.bak."""
        _raw.AdvBodySave(self._h, path)

    def copy(self):
        """An inactive copy."""
        return Body._own(_raw.AdvBodyCopy(self._h))

    name = property(lambda self: _raw.BodyGetName(self._h), lambda self, v: _raw.BodySetName(self._h, v))

    def _describe(self):
        return "%r with %d masses" % (self.name, len(self.masses))

    @property
    def rigs(self):
        """The body's rigs, in index order."""
        return [Rig._own(_raw.AdvBodyRigGet(self._h, i)) for i in range(_raw.AdvBodyRigMaxIndex(self._h) + 1)
                if _raw.AdvBodyRigExists(self._h, i)]

    def activate(self):
        _raw.AdvBodyActivate(self._h)

    def deactivate(self):
        _raw.AdvBodyDeActivate(self._h)

    def free(self):
        """Removes every element and switches the body off for good."""
        _raw.BodyFree(self._h)

    def clean_index(self):
        _raw.AdvBodyCleanIndex(self._h)

    def move(self, dx, dy):
        _raw.AdvBodyMove(self._h, dx, dy)

    def translate(self, dx, dy):
        _raw.AdvBodyTranslate(self._h, dx, dy)

    position = property(lambda self: _raw.AdvBodyGetPosition(self._h),
                        lambda self, xy: _raw.AdvBodyPosition(self._h, *xy), doc="Of the first mass.")
    rotation = property(lambda self: _raw.AdvBodyGetRotation(self._h),
                        lambda self, degrees: _raw.AdvBodyRotate(self._h, degrees))

    def spin(self, degrees):
        _raw.AdvBodySpin(self._h, degrees)

    def turn(self, degrees):
        _raw.AdvBodyTurn(self._h, degrees)

    def freeze(self):
        _raw.AdvBodyFreeze(self._h)

    def thaw(self):
        _raw.AdvBodyThaw(self._h)

    def add_mass(self, x, y, mass=1.0, radius=1.0, friction=0.0, group=-1):
        """Adds an inactive mass and returns its index."""
        return _raw.AdvBodyMassAdd(self._h, x, y, mass, radius, friction, group)

    def remove_mass(self, index):
        _raw.AdvBodyMassRemove(self._h, index)

    def mass(self, index):
        """The mass at an index, or None."""
        return Mass._own(_raw.AdvBodyMassGet(self._h, index))

    @property
    def masses(self):
        return [self.mass(i) for i in range(_raw.AdvBodyMassMaxIndex(self._h) + 1)
                if _raw.AdvBodyMassExists(self._h, i)]

    def positions(self, old=False):
        """The [x, y] of every mass index, in one call; [nan, nan] for an empty index. old=True
        gives the positions of the step before."""
        flat = _raw.BodyPositions(self._h, old)
        if not flat:
            return []
        return memoryview(flat).cast("B").cast("f", shape=[len(flat) // 2, 2]).tolist()

    def positions_array(self, old=False):
        """The same as an array('f') x0, y0, x1, y1, ..., which memoryview() and numpy read as they
        are, with no copy."""
        return _raw.BodyPositions(self._h, old)

    def add_constraint(self, first, second, rest_length=0.0, stiffness=1.0):
        """Joins the masses at two indices; returns the new index, -1 when refused."""
        return _raw.AdvBodyConAdd(self._h, first, second, rest_length, stiffness)

    def connect_all(self):
        """Joins every pair of masses, stiffness 1."""
        _raw.AdvBodyConAddAll(self._h)

    def remove_constraint(self, index):
        _raw.AdvBodyConRemove(self._h, index)

    def constraint(self, index):
        return Constraint._own(_raw.AdvBodyConGet(self._h, index))

    @property
    def constraints(self):
        return [self.constraint(i) for i in range(_raw.AdvBodyConMaxIndex(self._h) + 1)
                if _raw.AdvBodyConExists(self._h, i)]

    def add_image(self, path):
        """Loads a PNG into the body; returns its index, -1 when it cannot be read."""
        return _raw.AdvBodyImageAdd(self._h, path)

    def _events(self, handle):
        try:
            return [ColEvent._own(h) for h in _raw.ListItems(handle)]
        finally:
            _raw.Release(handle)

    def collisions_with(self, other):
        """The last step's contacts with another body (a Body) or a Zone."""
        if isinstance(other, Zone):
            return self._events(_raw.AdvBodyCollideZone(self._h, other._h))
        return self._events(_raw.AdvBodyCollideAdvBody(self._h, _h(other)))

    def bounds_collisions(self):
        return self._events(_raw.AdvBodyCollideBounds(self._h))


class Rig(_Object):
    """An image riding on a mass (and turned along a constraint, when it has one), as a body draws
    it: its mass, constraint, angle, scale, colour, alpha and blend."""

    __slots__ = ()

    def __init__(self, mass=None, constraint=None, angle=0.0):
        super().__init__(_raw.RigCreate(None, _h(mass), _h(constraint), angle))

    def _describe(self):
        return "%r on %r" % (self.name, self.mass)

    name = property(lambda self: _raw.RigGetName(self._h), lambda self, v: _raw.RigSetName(self._h, v))
    mass = property(lambda self: Mass._own(_raw.RigGetMass(self._h)),
                    lambda self, m: _raw.RigSetMass(self._h, _h(m)), doc="The mass it rides on, or None.")
    constraint = property(lambda self: Constraint._own(_raw.RigGetConstraint(self._h)),
                          lambda self, c: _raw.RigSetConstraint(self._h, _h(c)),
                          doc="The constraint it turns along, or None.")
    angle = property(lambda self: _raw.RigGetAngle(self._h), lambda self, v: _raw.RigSetAngle(self._h, v),
                     doc="Extra rotation in degrees.")
    scale = property(lambda self: _raw.RigGetScale(self._h), lambda self, v: _raw.RigSetScale(self._h, *v),
                     doc="(x, y) scale of the image.")
    color = property(lambda self: _raw.RigGetColor(self._h), lambda self, v: _raw.RigSetColor(self._h, *v),
                     doc="(red, green, blue), 0..255 each.")
    alpha = property(lambda self: _raw.RigGetAlpha(self._h), lambda self, v: _raw.RigSetAlpha(self._h, v))


class Zone(_Object):
    """Static collision geometry from (x, y) vertices; active from creation on."""

    __slots__ = ()

    def __init__(self, vertices, style=LINE, friction=0.0, group=-1, quadtree_level=1):
        flat = [float(c) for vertex in vertices for c in vertex]
        super().__init__(_raw.ZoneCreate(flat, style, friction, group, quadtree_level))

    def _describe(self):
        return "%r, %s of %d vertices" % (self.name, Style(self.style).name if self.style in Style._value2member_map_
                                          else "style %d" % self.style, _raw.ZoneVertCount(self._h))

    @classmethod
    def load(cls, path):
        zone = cls._own(_raw.ZoneLoad(path))
        if zone is None:
            raise KinemoError("%s is not a zone file that can be read" % path)
        return zone

    def save(self, path, backup=False, embed_image=True):
        _raw.ZoneSave(self._h, path, 1 if backup else 0, 1 if embed_image else 0)

    def copy(self):
        """An active copy sharing this zone's quadtree and image."""
        return Zone._own(_raw.ZoneCopy(self._h))

    def activate(self):
        _raw.ZoneActivate(self._h)

    def deactivate(self):
        _raw.ZoneDeActivate(self._h)

    name = property(lambda self: _raw.ZoneGetName(self._h), lambda self, v: _raw.ZoneSetName(self._h, v))
    friction = property(lambda self: _raw.ZoneGetFriction(self._h),
                        lambda self, v: _raw.ZoneSetFriction(self._h, v))
    style = property(lambda self: _raw.ZoneGetStyle(self._h), lambda self, v: _raw.ZoneSetStyle(self._h, v))
    position = property(lambda self: (_raw.ZoneGetX(self._h), _raw.ZoneGetY(self._h)),
                        lambda self, xy: _raw.ZonePosition(self._h, *xy))
    rotation = property(lambda self: _raw.ZoneGetRotation(self._h),
                        lambda self, degrees: _raw.ZoneRotate(self._h, degrees))
    scale = property(lambda self: _raw.ZoneGetScale(self._h), lambda self, s: _raw.ZoneSetScale(self._h, *s))
    color = property(lambda self: _raw.ZoneGetColor(self._h), lambda self, c: _raw.ZoneSetColor(self._h, *c))
    alpha = property(lambda self: _raw.ZoneGetAlpha(self._h), lambda self, v: _raw.ZoneSetAlpha(self._h, v))
    group = property(lambda self: _raw.ZoneGetColGroup(self._h), lambda self, v: _raw.ZoneSetColGroup(self._h, v))
    quadtree_level = property(lambda self: _raw.ZoneGetQTLevel(self._h),
                              lambda self, level: _raw.ZoneCalcQuadTree(self._h, level))

    def move(self, dx, dy):
        _raw.ZoneMove(self._h, dx, dy)

    def turn(self, degrees):
        _raw.ZoneTurn(self._h, degrees)

    @property
    def vertices(self):
        """The vertices as given, before scale and rotation: a list of (x, y)."""
        return [_raw.ZoneVertGetPosition(self._h, i) for i in range(_raw.ZoneVertCount(self._h))]

    @property
    def area(self):
        """The vertices after scale and rotation, relative to the position: a list of (x, y)."""
        flat = _raw.ZoneGetArea(self._h)
        return list(zip(flat[0::2], flat[1::2]))

    def add_vertex(self, x, y):
        _raw.ZoneVertAddLast(self._h, x, y)

    def insert_vertex(self, index, x, y):
        _raw.ZoneVertInsert(self._h, index, x, y)

    def move_vertex(self, index, x, y):
        _raw.ZoneVertPosition(self._h, index, x, y)

    def remove_vertex(self, index):
        _raw.ZoneVertRemove(self._h, index)

    def override_collision(self, response):
        """response(zone, mass, normal_x, normal_y, depth) replaces the standard push-out; None
        restores it. The Zone and Mass it gets are its own to keep."""
        if response is None:
            _raw.ZoneOverrideCollision(self._h, None)
            return
        _raw.ZoneOverrideCollision(self._h, _Responder(response))


class _Responder:
    """A response that hands the callable objects of its own (the lent handles die after the call)."""

    __slots__ = ("function",)

    def __init__(self, function):
        self.function = function

    def __call__(self, zone, mass, nx, ny, depth):
        return self.function(Zone._own(_raw.Retain(zone)), Mass._own(_raw.Retain(mass)), nx, ny, depth)

    def __eq__(self, other):
        return isinstance(other, _Responder) and other.function == self.function

    def __hash__(self):
        return hash(self.function)


class ColEvent(_Object):
    """One contact: its kind (MASS_MASS, MASS_ZONE, MASS_BOUNDS, MASS_CUSTOM), the mass, its
    partner, the contact point and the force (overlap depth)."""

    __slots__ = ()

    def __init__(self, mass, partner, x, y, force):
        super().__init__(_raw.ColEventCreate(_h(mass), _h(partner), x, y, force))

    kind = property(lambda self: EventKind(_raw.ColEventGetID(self._h)))
    mass1 = property(lambda self: Mass._own(_raw.ColEventGetMass1(self._h)))
    mass2 = property(lambda self: Mass._own(_raw.ColEventGetMass2(self._h)), doc="The partner mass, or None.")
    zone = property(lambda self: Zone._own(_raw.ColEventGetZone(self._h)), doc="The partner zone, or None.")
    x = property(lambda self: _raw.ColEventGetX(self._h))
    y = property(lambda self: _raw.ColEventGetY(self._h))
    force = property(lambda self: _raw.ColEventGetForce(self._h))

    def __repr__(self):
        names = {MASS_MASS: "mass", MASS_ZONE: "zone", MASS_BOUNDS: "bounds"}
        return "ColEvent(%s at %.2f, %.2f, force %.3f)" % (names.get(self.kind, "custom"), self.x, self.y, self.force)
