"""The raw functions of libkinemo_c.so, made from the library's own function table.

Every function of the flat interface is an attribute of this module under its name without the
km prefix (``MassGetX``), with the same arguments in the same order: numbers, ``str`` for texts
and paths, a sequence of floats for an array, a Python callable for a collision response, and
integer handles (or ``None``) for objects. Out-parameters are not passed: a function that has
them returns them as a tuple (a world query's two lists as two handles, a ray cast's hit as a
``RayHitRecord`` or None, every hit as a list of them). Handles that a function returns belong to
the caller, who gives them back with ``Release``.

A call the library refuses (a missing, released or wrong-class handle, ...) raises
``KinemoError`` with the library's message instead of returning a neutral value.

For type checkers the functions made from the table are declared in _functions.pyi: an object
is a ``Handle`` (``Handle | None`` where the library may take or give none), a path a ``StrPath``.
"""

from __future__ import annotations

import array
import ctypes
import ctypes.util
import operator
import os
from collections.abc import Callable, Iterator
from typing import TYPE_CHECKING, Any, NamedTuple, NewType, NoReturn, Optional, TypeVar, Union

if TYPE_CHECKING:
    # The functions made from the library's table below, with their types: mypy reads them from
    # _functions.pyi, which tools/make_function_stubs.py writes from the same table.
    from ._functions import *  # noqa: F401,F403

__all__ = ["KinemoError", "library", "Handle", "StrPath", "ResponseFunction", "CollisionHook", "RecordHook", "Release", "Retain",
           "Same", "Identity", "HandleCount", "ListItems", "WorldObjects", "EventRecord", "EventRecords", "BodyPositions",
           "AddCollisionHook", "RemoveCollisionHook", "AddRecordHook", "RemoveRecordHook", "WorldUseReorderedStep", "WorldSetThreadCount",
           "WorldGetThreadCount", "WorldStepFallback", "WorldSnapshot", "WorldRestore", "WorldRestoreRefusal",
           "SnapshotMassCount", "SnapshotSave", "SnapshotLoad", "SnapshotToBytes", "SnapshotFromBytes", "RayHitRecord"]

Handle = NewType("Handle", int)
"""A handle to an object of the library, as its functions return it: an int that is never 0 (the
library's "none" comes back as None)."""

StrPath = Union[str, "os.PathLike[str]"]
"""A file name: a str, a pathlib.Path or any other os.PathLike of str."""

ResponseFunction = Callable[[Handle, Handle, float, float, float], Optional[int]]
"""A zone's collision response over handles: response(zone, mass, normal_x, normal_y, depth), the
handles lent for the call."""

_T = TypeVar("_T")


class KinemoError(Exception):
    """A call the library refused: what it says was wrong with the arguments."""


_LIBRARY_NAME = "libkinemo_c.so.0"


def _candidates() -> Iterator[str]:
    """Where the library is looked for, in order: inside this package (as a wheel carries it),
    the file KINEMO_LIBRARY names, then the system's library path."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), _LIBRARY_NAME)
    if os.path.exists(here):
        yield here
    named = os.environ.get("KINEMO_LIBRARY")
    if named:
        yield named
    yield ctypes.util.find_library("kinemo_c") or _LIBRARY_NAME


def _load() -> ctypes.PyDLL:
    tried: list[str] = []
    for path in _candidates():
        try:
            # PyDLL keeps the interpreter lock during every call, so the library is entered by one
            # thread at a time, the garbage collector's releases included, as it requires.
            return ctypes.PyDLL(path)
        except OSError as error:
            tried.append("%s (%s)" % (path, error))
    raise ImportError("kinemo cannot find its C library %s; tried: %s. Install the kinemo wheel, or set "
                      "KINEMO_LIBRARY to the file" % (_LIBRARY_NAME, "; ".join(tried)))


library = _load()

# ctypes._FuncPointer and ctypes._NamedFuncPointer, in annotations below, are the type stubs' names
# for ctypes function pointers; they exist for type checkers only.
_Response = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_float, ctypes.c_float,
                             ctypes.c_float, ctypes.c_void_p)

# How each type code of the table travels through ctypes.
_HANDLE_CODES = {"World", "Mass", "Constraint", "Body", "AdvBody", "Rig", "Zone", "ColEvent", "Image", "Object",
                 "MassOrNone", "ConstraintOrNone", "ImageOrNone", "ObjectOrNone", "EventList", "ConstraintList"}
_TEXT_CODES = {"Text", "Source", "ImageSource"}
_PLAIN: dict[str, type[ctypes.c_int32 | ctypes.c_float]] = {"Int": ctypes.c_int32, "Float": ctypes.c_float}

library.kmLastError.restype = ctypes.c_char_p
library.kmLastError.argtypes = []
_last_error = library.kmLastError


class _RayHit(ctypes.Structure):
    _fields_ = [("mass", ctypes.c_void_p), ("zone", ctypes.c_void_p), ("x", ctypes.c_float), ("y", ctypes.c_float),
                ("normal_x", ctypes.c_float), ("normal_y", ctypes.c_float), ("fraction", ctypes.c_float)]


class RayHitRecord(NamedTuple):
    """Where a ray met an object, as the raw ray casts give it: the mass's or the zone's handle (a
    new one, to be released; the other is None), the point, the unit normal there turned towards
    the ray's start, and the fraction along the ray (0 at its start, 1 at its end)."""
    mass: Optional[Handle]
    zone: Optional[Handle]
    x: float
    y: float
    normal_x: float
    normal_y: float
    fraction: float


def _ray_hit(hit: _RayHit) -> RayHitRecord | None:
    if not hit.mass and not hit.zone:
        return None
    return RayHitRecord(hit.mass or None, hit.zone or None, hit.x, hit.y, hit.normal_x, hit.normal_y, hit.fraction)


# How many hits a ray cast reads in its first call; more take a second call.
_RAY_HITS_AT_ONCE = 64


# An exception raised by a Python callback while the library ran it: the library cannot carry it,
# so it waits here and comes out of the call that ran the callback (World.step, say).
_pending: list[BaseException] = []


def _raise_pending() -> NoReturn:
    error = _pending[0]
    del _pending[:]
    raise error


def _check(result: _T) -> _T:
    if _pending:
        _raise_pending()
    error = _last_error()
    if error is not None:
        raise KinemoError(error.decode("utf-8", "replace"))
    return result


def _text(value: object, path: bool = False) -> bytes:
    """A str as the library's bytes; for a path also a pathlib.Path or any os.PathLike."""
    if path and isinstance(value, os.PathLike):
        value = os.fspath(value)
        if isinstance(value, bytes):
            return value
    if not isinstance(value, str):
        raise TypeError("expected a str%s, got %s" % (" or a path" if path else "", type(value).__name__))
    return value.encode("utf-8", "surrogateescape")


# Every Python response runs through one C function, and the context a zone passes with it names
# the callable. A callable is kept while some zone can still call it: whenever the table has
# doubled, the ones the library says no reachable zone uses any more are let go, so that a
# program making a closure per zone holds only those of its live zones.
_responses: dict[int, ResponseFunction] = {}
_response_keys: dict[ResponseFunction, int] = {}
_next_response_key = 1
_prune_responses_at = 64


def _run_response(zone: Handle, mass: Handle, nx: float, ny: float, depth: float, context: int | None) -> int:
    respond = _responses.get(context or 0)
    if respond is None:
        return 0
    try:
        return respond(zone, mass, nx, ny, depth) or 0
    except BaseException as error:  # noqa: B902 - every exception must reach the caller
        if not _pending:
            _pending.append(error)
        return 0


_run_response_pointer = _Response(_run_response)
library.kmZoneResponseInUse.argtypes = [_Response, ctypes.c_void_p]
library.kmZoneResponseInUse.restype = ctypes.c_int32


def _prune_responses() -> None:
    global _prune_responses_at
    for key, function in list(_responses.items()):
        if not library.kmZoneResponseInUse(_run_response_pointer, key):
            del _responses[key]
            del _response_keys[function]
    _prune_responses_at = max(64, 2 * len(_responses))


def _response(function: ResponseFunction | None) -> tuple[ctypes._FuncPointer, int | None]:
    """The C function and context that make zones call `function` (None: the standard response)."""
    global _next_response_key
    if function is None:
        return _Response(0), None  # a null function pointer: the standard response
    key = _response_keys.get(function)
    if key is None:
        if len(_responses) >= _prune_responses_at:
            _prune_responses()
        key = _next_response_key
        _next_response_key += 1
        _responses[key] = function
        _response_keys[function] = key
    return _run_response_pointer, key


def _make(signature: str) -> Callable[..., Any]:
    name, result, *arguments = signature.split(" ")
    codes = [a.split(":")[0] for a in arguments]
    cfunction: ctypes._NamedFuncPointer = getattr(library, name)

    argtypes: list[type[Any]] = []
    for code in codes:
        if code in _PLAIN:
            argtypes.append(_PLAIN[code])
        elif code in _HANDLE_CODES:
            argtypes.append(ctypes.c_void_p)
        elif code in _TEXT_CODES:
            argtypes.append(ctypes.c_char_p)
        elif code == "Floats":
            argtypes += [ctypes.POINTER(ctypes.c_float), ctypes.c_int32]
        elif code == "FloatOut":
            argtypes.append(ctypes.POINTER(ctypes.c_float))
        elif code == "IntOut":
            argtypes.append(ctypes.POINTER(ctypes.c_int32))
        elif code == "Response":
            argtypes += [_Response, ctypes.c_void_p]
        elif code == "QueryOut":
            argtypes += [ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_void_p)]
        elif code == "RayHitOut":
            argtypes.append(ctypes.POINTER(_RayHit))
        elif code == "RayHitsOut":
            argtypes += [ctypes.POINTER(_RayHit), ctypes.c_int32]
        else:
            raise RuntimeError("%s: unknown type code %s" % (name, code))
    if result == "Floats":
        argtypes += [ctypes.POINTER(ctypes.c_float), ctypes.c_int32]
    cfunction.argtypes = argtypes
    cfunction.restype = (_PLAIN.get(result) or (ctypes.c_char_p if result == "Text" else None) or
                         (ctypes.c_int32 if result == "Floats" else ctypes.c_void_p))

    # Numbers and handles pass straight through: the common case costs one C call and one check.
    if all(code in _PLAIN or code in _HANDLE_CODES for code in codes) and result not in ("Text", "Floats"):
        def call(*args: Any) -> Any:
            value = cfunction(*args)
            if _pending or _last_error() is not None:
                _check(None)
            return value
    else:
        given_count = len([c for c in codes if c not in _OUT_CODES])

        def call(*args: Any) -> Any:
            if len(args) != given_count:
                raise TypeError("%s takes %d arguments, not %d" % (name[2:], given_count, len(args)))
            given = iter(args)
            cargs: list[Any] = []
            outs: list[Any] = []
            hits_at = hits_out = -1  # where the array of a RayHitsOut goes in cargs and in outs
            for code in codes:
                if code == "FloatOut" or code == "IntOut":
                    out: ctypes.c_float | ctypes.c_int32 = ctypes.c_float() if code == "FloatOut" else ctypes.c_int32()
                    outs.append(out)
                    cargs.append(ctypes.byref(out))
                    continue
                if code == "QueryOut":
                    lists = (ctypes.c_void_p(), ctypes.c_void_p())
                    outs += lists
                    cargs += [ctypes.byref(lists[0]), ctypes.byref(lists[1])]
                    continue
                if code == "RayHitOut":
                    hit = _RayHit()
                    outs.append(hit)
                    cargs.append(ctypes.byref(hit))
                    continue
                if code == "RayHitsOut":
                    hits_at, hits_out = len(cargs), len(outs)
                    hits = (_RayHit * _RAY_HITS_AT_ONCE)()
                    outs.append(hits)
                    cargs += [hits, _RAY_HITS_AT_ONCE]
                    continue
                value = next(given)
                if code in _TEXT_CODES:
                    cargs.append(_text(value, path=code != "Text"))
                elif code == "Floats":
                    values = [float(v) for v in value]
                    cargs += [(ctypes.c_float * len(values))(*values), len(values)]
                elif code == "Response":
                    cargs += _response(value)
                else:
                    cargs.append(value)
            if result == "Floats":
                count = _check(cfunction(*cargs, None, 0))
                buffer = (ctypes.c_float * count)()
                cfunction(*cargs, buffer, count)
                return list(buffer)
            value = _check(cfunction(*cargs))
            if hits_at >= 0 and value > _RAY_HITS_AT_ONCE:
                # More hits than the first array held: give those handles back and ask for all.
                for hit in cargs[hits_at]:
                    Release(hit.mass)
                    Release(hit.zone)
                more = (_RayHit * value)()
                cargs[hits_at:hits_at + 2] = [more, value]
                outs[hits_out] = more
                value = _check(cfunction(*cargs))
            if outs:
                return tuple(_out_value(out, value) for out in outs)
            if result == "Text":
                return value.decode("utf-8", "surrogateescape")
            return value
    call.__name__ = name[2:]
    call.__doc__ = signature
    return call


# Type codes that are out-parameters: not given by the caller, returned in a tuple.
_OUT_CODES = {"FloatOut", "IntOut", "QueryOut", "RayHitOut", "RayHitsOut"}


def _out_value(out: Any, count: int) -> Any:
    """What an out-parameter gives back: its number, a list's handle (None for none), a ray hit
    (None when the ray met nothing) or the first `count` hits of an array."""
    if isinstance(out, _RayHit):
        return _ray_hit(out)
    if isinstance(out, ctypes.Array):
        return [record for record in (_ray_hit(hit) for hit in out[:max(count, 0)]) if record is not None]
    return out.value


def _declare(name: str, restype: type[Any] | None, argtypes: list[type[Any]]) -> ctypes._NamedFuncPointer:
    function: ctypes._NamedFuncPointer = getattr(library, name)
    function.restype = restype
    function.argtypes = argtypes
    return function


_declare("kmFunctionCount", ctypes.c_int32, [])
_declare("kmFunctionSignature", ctypes.c_char_p, [ctypes.c_int32])
for _i in range(library.kmFunctionCount()):
    _function = _make(library.kmFunctionSignature(_i).decode())
    globals()[_function.__name__] = _function
    __all__.append(_function.__name__)

_release = _declare("kmRelease", ctypes.c_int32, [ctypes.c_void_p])
_retain = _declare("kmRetain", ctypes.c_void_p, [ctypes.c_void_p])
_same = _declare("kmSame", ctypes.c_int32, [ctypes.c_void_p, ctypes.c_void_p])
_identity = _declare("kmIdentity", ctypes.c_uint64, [ctypes.c_void_p])
_handle_count = _declare("kmHandleCount", ctypes.c_int32, [])
_list_count = _declare("kmListCount", ctypes.c_int32, [ctypes.c_void_p])
_list_get = _declare("kmListGet", ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_int32])


def Release(handle: Handle | None) -> int:
    """Gives a handle back (None is no handle and gives nothing); its object lives on while
    anything else holds it."""
    result: int = _check(_release(handle))
    return result


def Retain(handle: Handle) -> Handle:
    """A second handle to the same object, to be released on its own."""
    result: Handle = _check(_retain(handle))
    return result


def Same(a: Handle, b: Handle) -> bool:
    """True when both handles name the same object."""
    return bool(_check(_same(a, b)))


def Identity(handle: Handle) -> int:
    """A number that stays the same for an object while it lives, whichever handle names it."""
    result: int = _check(_identity(handle))
    return result


def HandleCount() -> int:
    """How many handles are live."""
    result: int = _handle_count()
    return result


def ListItems(handle: Handle | None) -> list[Handle]:
    """The handles of a list's entries (each to be released); [] for the None of an empty query."""
    count: int = _check(_list_count(handle))
    return [_check(_list_get(handle, i)) for i in range(count)]


_world_lists = {kind: _declare("kmWorldGet" + kind, ctypes.c_void_p, [])
                for kind in ("Masses", "Constraints", "Zones", "Bodies")}


def WorldObjects(kind: str) -> list[Handle]:
    """The handles of the world's active "Masses", "Constraints", "Zones" or "Bodies", in the
    order of their slots (each to be released)."""
    handle: Handle = _check(_world_lists[kind]())
    try:
        return ListItems(handle)
    finally:
        Release(handle)


# How the current world's step runs: in order, or reordered over threads. Without a world they do
# nothing, as the table's world functions do.
_use_reordered_step = _declare("kmWorldUseReorderedStep", ctypes.c_int32, [ctypes.c_int32])
_set_thread_count = _declare("kmWorldSetThreadCount", ctypes.c_int32, [ctypes.c_int32])
_get_thread_count = _declare("kmWorldGetThreadCount", ctypes.c_int32, [])
_step_fallback = _declare("kmWorldStepFallback", ctypes.c_char_p, [])
_INT32_MIN, _INT32_MAX = -(1 << 31), (1 << 31) - 1


def WorldUseReorderedStep(flag: int) -> int:
    """0: every step keeps the order of its work (bit for bit the same however it runs); non-zero:
    a step may reorder it over several threads, which gives other results, the same for any
    thread count. Returns 0."""
    result: int = _check(_use_reordered_step(1 if operator.index(flag) else 0))
    return result


def WorldSetThreadCount(n: int) -> int:
    """Threads a reordered step runs on; the library clamps it to 1..64. Returns 0."""
    # Saturated to 32 bits, so that a huge count is clamped like any other rather than wrapped.
    result: int = _check(_set_thread_count(min(max(operator.index(n), _INT32_MIN), _INT32_MAX)))
    return result


def WorldGetThreadCount() -> int:
    """Threads a reordered step runs on; 1 without a world."""
    result: int = _check(_get_thread_count())
    return result


def WorldStepFallback() -> str:
    """Why the last step kept its order although reordering was allowed, in words; "" when it was
    reordered or reordering was not allowed."""
    reason: bytes = _check(_step_fallback())
    return reason.decode("utf-8", "replace")


# Snapshots of the current world: its state between steps, put back so that the next steps give
# the same bits. A snapshot is a handle like any other, released with Release.
_world_snapshot = _declare("kmWorldSnapshot", ctypes.c_void_p, [])
_world_restore = _declare("kmWorldRestore", ctypes.c_int32, [ctypes.c_void_p])
_world_restore_refusal = _declare("kmWorldRestoreRefusal", ctypes.c_char_p, [ctypes.c_void_p])
_snapshot_mass_count = _declare("kmSnapshotMassCount", ctypes.c_int32, [ctypes.c_void_p])
_snapshot_save = _declare("kmSnapshotSave", ctypes.c_int32, [ctypes.c_void_p, ctypes.c_char_p])
_snapshot_load = _declare("kmSnapshotLoad", ctypes.c_void_p, [ctypes.c_char_p])
_snapshot_to_bytes = _declare("kmSnapshotToBytes", ctypes.c_int32,
                              [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8), ctypes.c_int32])
_snapshot_from_bytes = _declare("kmSnapshotFromBytes", ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_int32])


def WorldSnapshot() -> Handle | None:
    """The current world's state between steps as a new snapshot handle; None without a world or
    inside a step."""
    result: Handle | None = _check(_world_snapshot())
    return result


def WorldRestore(snapshot: Handle) -> int:
    """Puts the snapshot back into the current world. Returns 0, or -1 when it was refused
    (WorldRestoreRefusal says why) and nothing changed."""
    result: int = _check(_world_restore(snapshot))
    return result


def WorldRestoreRefusal(snapshot: Handle) -> str:
    """Why WorldRestore would refuse the snapshot, in words; "" when it would restore it."""
    reason: bytes = _check(_world_restore_refusal(snapshot))
    return reason.decode("utf-8", "replace")


def SnapshotMassCount(snapshot: Handle) -> int:
    """Active masses the snapshot holds."""
    result: int = _check(_snapshot_mass_count(snapshot))
    return result


def SnapshotSave(snapshot: Handle, path: StrPath) -> int:
    """Writes the snapshot file (".kms" added to a name without extension). Returns 0, or -1 when
    nothing was written."""
    result: int = _check(_snapshot_save(snapshot, _text(path, path=True)))
    return result


def SnapshotLoad(path: StrPath) -> Handle | None:
    """A snapshot read from its file; None when the file cannot be read or is not one."""
    result: Handle | None = _check(_snapshot_load(_text(path, path=True)))
    return result


def SnapshotToBytes(snapshot: Handle) -> bytes | None:
    """The snapshot in the file layout; None when it cannot be written (an event names an object
    outside the world)."""
    size: int = _check(_snapshot_to_bytes(snapshot, None, 0))
    if size < 0:
        return None
    buffer = (ctypes.c_uint8 * size)()
    _check(_snapshot_to_bytes(snapshot, buffer, size))
    return bytes(buffer)


def SnapshotFromBytes(data: bytes) -> Handle | None:
    """A snapshot from bytes in the file layout; None when they are not one."""
    data = bytes(data)
    if len(data) > _INT32_MAX:
        return None
    result: Handle | None = _check(_snapshot_from_bytes(data, len(data)))
    return result


class _EventRecord(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("x", ctypes.c_float), ("y", ctypes.c_float), ("force", ctypes.c_float),
                ("mass", ctypes.c_uint64), ("partner", ctypes.c_uint64)]


class EventRecord(NamedTuple):
    """One record of the last step: kind, contact point, force, and the mass and its partner as
    Identity numbers (0 for none)."""
    kind: int
    x: float
    y: float
    force: float
    mass: int
    partner: int


_world_get_events = _declare("kmWorldGetEvents", ctypes.c_int32, [ctypes.POINTER(_EventRecord), ctypes.c_int32])
_body_get_positions = _declare("kmAdvBodyGetPositions", ctypes.c_int32,
                               [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int32])


def EventRecords() -> list[EventRecord]:
    """Every record of the last step, polled or not, in order of first contact, in one call."""
    count: int = _check(_world_get_events(None, 0))
    buffer = (_EventRecord * count)()
    count = min(count, _check(_world_get_events(buffer, count)))
    return [EventRecord(r.kind, r.x, r.y, r.force, r.mass, r.partner) for r in buffer[:count]]


def BodyPositions(body: Handle, old: bool = False) -> array.array[float]:
    """The positions (or old positions) of a body's masses by index, as an array('f') of x0, y0,
    x1, y1, ... (NaN for an empty index), read in one call into the array's own memory."""
    count: int = _check(_body_get_positions(body, None, None, 0))
    out = array.array("f", bytes(8 * count))
    if count:
        address = out.buffer_info()[0]
        _check(_body_get_positions(body, None if old else address, address if old else None, count))
    return out


# Collision hooks: one C function serves every Python hook; the context the library hands back
# is the key of the callable, so any number of them (closures included) can come and go.
_CollisionHook = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.c_void_p)
CollisionHook = Callable[[Handle], Optional[bool]]
"""A collision hook over handles: hook(event), the event's handle lent for the call; False drops
the event."""

RecordHook = Callable[[Handle], object]
"""A hook that reads a step's records over handles: hook(event), the event's handle lent for the
call; what it returns is ignored."""

_hooks: dict[int, RecordHook] = {}
_hook_keys = iter(range(1, 1 << 62))


def _run_hook(event: Handle, key: int) -> int:
    function = _hooks.get(key)
    if function is None:
        return 1
    try:
        return 0 if function(event) is False else 1
    except BaseException as error:  # noqa: B902 - every exception must reach the caller
        if not _pending:
            _pending.append(error)
        return 1


_hook_function = _CollisionHook(_run_hook)
_add_hook = _declare("kmAddCollisionHook", ctypes.c_int32, [_CollisionHook, ctypes.c_void_p, ctypes.c_int32])
_remove_hook = _declare("kmRemoveCollisionHook", ctypes.c_int32, [_CollisionHook, ctypes.c_void_p])


def AddCollisionHook(function: CollisionHook, priority: int = 0) -> int:
    """Registers function(event_handle) as a collision hook (the handle is lent for the call);
    returning False drops the event. Returns a key for RemoveCollisionHook."""
    key = next(_hook_keys)
    _hooks[key] = function
    _check(_add_hook(_hook_function, key, priority))
    return key


def RemoveCollisionHook(key: int) -> int:
    """Removes the hook registered under the key; returns how many registrations went."""
    removed: int = _check(_remove_hook(_hook_function, key))
    _hooks.pop(key, None)
    return removed


_add_record_hook = _declare("kmAddRecordHook", ctypes.c_int32, [_CollisionHook, ctypes.c_void_p, ctypes.c_int32])
_remove_record_hook = _declare("kmRemoveRecordHook", ctypes.c_int32, [_CollisionHook, ctypes.c_void_p])


def AddRecordHook(function: RecordHook, priority: int = 0) -> int:
    """Registers function(event_handle) to read each record of a step after it (the handle is lent
    for the call); what it returns is ignored. Returns a key for RemoveRecordHook."""
    key = next(_hook_keys)
    _hooks[key] = function
    _check(_add_record_hook(_hook_function, key, priority))
    return key


def RemoveRecordHook(key: int) -> int:
    """Removes the record hook registered under the key; returns how many registrations went."""
    removed: int = _check(_remove_record_hook(_hook_function, key))
    _hooks.pop(key, None)
    return removed


# The pointer and the iterations a step runs: world settings outside the table.
_set_mouse = _declare("kmPhysicsSetMouse", ctypes.c_int32, [ctypes.c_float, ctypes.c_float])
_get_iterations = _declare("kmWorldGetIterations", ctypes.c_int32, [])
__all__ += ["PhysicsSetMouse", "WorldGetIterations"]


def PhysicsSetMouse(screen_x: float, screen_y: float) -> int:
    """Tells the library where the pointer is, in pixels of the drawing context; PhysicsMouseX and
    PhysicsMouseY give that point in world units. Returns 0."""
    result: int = _check(_set_mouse(screen_x, screen_y))
    return result


def WorldGetIterations() -> int:
    """The relaxation iterations a step of the current world runs: the count given, at most 1000;
    0 for a count of 0 or less, and without a world."""
    result: int = _check(_get_iterations())
    return result


# Swept zones: the world's setting (outside the table, like the step's other settings) and each
# mass's own flag.
_set_swept_zones = _declare("kmWorldSetSweptZones", ctypes.c_int32, [ctypes.c_int32])
_get_swept_zones = _declare("kmWorldGetSweptZones", ctypes.c_int32, [])
_mass_set_swept = _declare("kmMassSetSwept", ctypes.c_int32, [ctypes.c_void_p, ctypes.c_int32])
_mass_get_swept = _declare("kmMassGetSwept", ctypes.c_int32, [ctypes.c_void_p])
__all__ += ["WorldSetSweptZones", "WorldGetSweptZones", "MassSetSwept", "MassGetSwept"]


def WorldSetSweptZones(flag: int) -> int:
    """Non-zero: every step sweeps every mass against the zones (its centre's path through the step,
    so that no speed takes it through a zone); 0: only masses of their own flag. Returns 0."""
    result: int = _check(_set_swept_zones(1 if operator.index(flag) else 0))
    return result


def WorldGetSweptZones() -> int:
    """1 when the current world sweeps every mass against the zones, else 0."""
    result: int = _check(_get_swept_zones())
    return result


def MassSetSwept(mass: Handle, flag: int) -> int:
    """Non-zero: the mass is swept against the zones whatever the world's setting. Returns 0."""
    result: int = _check(_mass_set_swept(mass, 1 if operator.index(flag) else 0))
    return result


def MassGetSwept(mass: Handle) -> int:
    """1 when the mass's own flag asks for it to be swept against the zones, else 0."""
    result: int = _check(_mass_get_swept(mass))
    return result
