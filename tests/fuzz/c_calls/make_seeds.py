#!/usr/bin/env python3
"""Writes the seed inputs of c_calls_fuzz to tests/fuzz/corpus/c_calls/ in the fuzzer's encoding
(see c_calls_fuzz.cpp and arguments.h): each seed builds a scene deep enough that the fuzzer's
mutations start from worlds with masses, bodies, zones, hooks and files rather than from nothing.
Functions are found by name in flat_table.h, so the seeds follow the table when it changes; run
it again after the table or the encoding changes."""

import pathlib
import re
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
TABLE = (ROOT / "physics/flat/flat_table.h").read_text()
OUT = HERE.parent / "corpus/c_calls"


def table_names():
    names = []
    for line in TABLE.splitlines():
        m = re.match(r"KM_(MEMBER|MEMBER_FIXED|CLASS|CLASS_FIXED|CLASS_AS|CONSTRUCT)\((\w+), (\w+)", line)
        if m:
            names.append(m.group(2) + m.group(3))
    return names


NAMES = table_names()
EXTRAS = ["Release", "Release2", "Retain", "SameAndIdentity", "List", "AddHook", "RemoveHook", "GetEvents",
          "GetPositions", "ErrorHandler", "FunctionTable", "WorldList", "UserData", "ResponseInUse", "StepMode",
          "Snapshot"]
EMBEDDED = ["media/canvas.png", "media/canvassmall.png", "media/kinemologo.png", "media/sled.kmb", "media/toolbar.png"]


class Seed:
    def __init__(self):
        self.b = bytearray()

    def call(self, name, *args):
        i = NAMES.index(name) if name in NAMES else len(NAMES) + EXTRAS.index(name)
        self.b += struct.pack("<H", i)
        for a in args:
            self.b += a
        return self


def f(x):  # a float, as its bits
    return bytes([9]) + struct.pack("<f", x)


def i(n):  # an int, as its bits
    return bytes([5]) + struct.pack("<i", n)


def h(k=0):  # the k-th live handle of the class the argument wants
    return bytes([6, k])


NONE = bytes([0])  # the 0 handle
QUERY_OUT = bytes([0])  # both lists of a query wanted
HIT_OUT = bytes([1])  # the ray hit wanted


def hits_out(capacity):  # an array of `capacity` ray hits
    return bytes([3, capacity])

OUT_WANTED = bytes([1])


def shared(k):  # one of the shared file names: k % 3 picks s0..s2, k // 3 the extension
    return bytes([11, k])


def embedded(path):
    return bytes([6, EMBEDDED.index(path)])


def text(s):
    return bytes([7, len(s)]) + s


def floats(*xs):
    return bytes([3, len(xs)]) + b"".join(f(x) for x in xs)


def response(k, context=1):  # 1 + the index in kResponses, and the number of its context
    return bytes([k]) + struct.pack("<H", context)


KMB, KZN = 0, 3  # extensions of shared(): s0.kmb, s0.kzn


def world(s, iterations=4):
    return s.call("PhysicsCreate", f(800), f(600), f(0.1), f(0), i(iterations))


def seeds():
    s = world(Seed())
    for x in (100, 110, 300):
        s.call("MassCreate", f(x), f(100), f(1), f(6), f(0.5), i(1))
    s.call("ConstraintCreate", h(0), h(1), f(10), f(1))
    for _ in range(3):
        s.call("PhysicsUpdate")
    s.call("MassGetX", h(0)).call("ConstraintGetStress", h(0)).call("BodyCreate").call("ConstraintAssign", h(0), h(0))
    s.call("ColEventCreate", h(0), h(1), f(5), f(6), f(2)).call("ColEventEmit", h(0)).call("ColEventPeek")
    s.call("ColEventSeek", h(0), h(1)).call("GetEvents", bytes([3, 8]))
    yield "chain", s

    s = world(Seed()).call("AdvBodyCreate")
    for x in (200, 220, 240):
        s.call("AdvBodyMassAdd", h(0), f(x), f(50), f(1), f(5), f(0.3), i(1))
    s.call("AdvBodyConAdd", h(0), i(0), i(1), f(20), f(1)).call("AdvBodyConAddAll", h(0))
    s.call("AdvBodyImageAdd", h(0), embedded("media/kinemologo.png"))
    s.call("AdvBodyRigAdd", h(0), i(0), i(0), i(0), f(30)).call("AdvBodyActivate", h(0))
    s.call("PhysicsUpdate").call("AdvBodySave", h(0), shared(KMB)).call("AdvBodyLoad", shared(KMB), i(1))
    s.call("PhysicsUpdate").call("GetPositions", h(1), bytes([2, 8]))
    s.call("AdvBodyCopy", h(0)).call("AdvBodyRotate", h(2), f(45)).call("AdvBodyCollideAdvBody", h(0), h(1))
    yield "body_file", s

    s = world(Seed())
    s.call("ZoneCreate", floats(0, 400, 400, 450, 800, 400, 800, 600, 0, 600), i(2), f(0.5), i(2), i(4))
    s.call("ZoneOverrideCollision", h(0), response(3))
    s.call("AddHook", bytes([1, 2, 1]), i(0))
    s.call("AdvBodyCreate")
    for x in (100, 400):
        s.call("AdvBodyMassAdd", h(0), f(x), f(408), f(1), f(8), f(0.5), i(1))
    s.call("AdvBodyConAdd", h(0), i(0), i(1), f(300), f(0.5)).call("AdvBodyActivate", h(0))
    for _ in range(4):
        s.call("PhysicsUpdate")
    s.call("ColEventPoll").call("ColEventGetForce", h(0)).call("GetEvents", bytes([3, 4]))
    s.call("ZoneSave", h(0), shared(KZN), i(1), i(1)).call("ZoneLoad", shared(KZN))
    s.call("ZoneGetArea", h(1), bytes([3, 16]))
    yield "zone_hooks", s

    s = world(Seed()).call("AdvBodyLoad", embedded("media/sled.kmb"), i(1))
    s.call("AdvBodyPosition", h(0), f(400), f(200))
    s.call("ZoneCreate", floats(0, 200, 800, 200, 800, 600, 0, 600), i(2), f(0.2), i(-1), i(3))
    for _ in range(5):
        s.call("WorldUpdate")
    s.call("AdvBodyCollideZone", h(0), h(0)).call("List", h(0), bytes([0, 0])).call("AdvBodyCopy", h(0))
    s.call("AdvBodyActivate", h(1)).call("WorldUpdate").call("AdvBodyCollideBounds", h(1))
    s.call("WorldList", bytes([0])).call("UserData", h(1), bytes([1, 3])).call("ResponseInUse", bytes([4, 1, 0]))
    yield "sled", s

    # Reordering allowed on two threads: a chain on a line, stepped without and then with a hook.
    s = world(Seed()).call("StepMode", bytes([0, 1])).call("StepMode", bytes([1, 1, 2])).call("AdvBodyCreate")
    for x in (100, 112, 124, 136):
        s.call("AdvBodyMassAdd", h(0), f(x), f(180), f(1), f(5), f(0.3), i(1))
    s.call("AdvBodyConAddAll", h(0)).call("AdvBodyActivate", h(0))
    s.call("ZoneCreate", floats(0, 200, 400, 220), i(0), f(0.4), i(2), i(2))
    for _ in range(3):
        s.call("WorldUpdate")
    s.call("StepMode", bytes([2])).call("AddHook", bytes([1, 2, 1]), i(0)).call("WorldUpdate")
    s.call("StepMode", bytes([2])).call("GetEvents", bytes([3, 8]))
    yield "reordered", s

    # The world's queries over a chain on a line: points, boxes and rays, with bad numbers among them.
    s = world(Seed()).call("AdvBodyCreate")
    for x in (100, 112, 124, 136):
        s.call("AdvBodyMassAdd", h(0), f(x), f(180), f(1), f(5), f(0.3), i(1))
    s.call("AdvBodyConAddAll", h(0)).call("AdvBodyActivate", h(0))
    s.call("ZoneCreate", floats(0, 200, 400, 220, 400, 400), i(0), f(0.4), i(2), i(3))
    s.call("PhysicsQueryPoint", f(112), f(180), f(0), i(0), QUERY_OUT)
    s.call("PhysicsQueryBox", f(90), f(170), f(100), f(40), i(2), QUERY_OUT)
    s.call("PhysicsRayCast", f(0), f(180), f(400), f(190), i(0), HIT_OUT)
    s.call("PhysicsRayCastAll", f(0), f(180), f(400), f(300), i(0), hits_out(8))
    s.call("WorldUpdate").call("PhysicsRayCastAll", f(112), f(180), f(112), f(180), i(0), hits_out(0))
    s.call("PhysicsQueryPoint", bytes([1]), f(180), f(3), i(0), QUERY_OUT)  # a NaN point
    s.call("PhysicsRayCastAll", f(0), f(180), f(400), f(300), i(0), bytes([1, 4]))  # no array, a capacity
    s.call("List", h(0), bytes([0, 0]))
    yield "queries", s

    s = Seed().call("ErrorHandler", bytes([1]))
    for x in (1, 2):
        s.call("MassCreate", f(x), f(2), f(1), f(1), f(0), i(0))
    s.call("Release", bytes([1, 0])).call("MassGetMass", bytes([1, 0])).call("MassGetMass", bytes([3, 0, 1]))
    s.call("MassGetMass", NONE).call("ZoneCreate", bytes([1, 5]), i(0), f(0), i(0), i(0))
    s.call("MassSetName", NONE, text(b"\xff\xfe")).call("FunctionTable", bytes([0, 7, 0]))
    yield "misuse", s


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, seed in seeds():
        (OUT / (name + ".bin")).write_bytes(bytes(seed.b))


if __name__ == "__main__":
    main()
