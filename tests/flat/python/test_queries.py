"""World.query_point, query_box, ray_cast and ray_cast_all against libkinemo_c.so: worked cases of
the rules in docs/queries.md, random queries among discs against a brute force written here in
Python (the library's exact tests run in double precision over float data, as Python's floats do,
so the answers must be the same bit for bit), misuse, and handles given back."""

import math
import random
import struct
import unittest

import kinemo


def f32(value):
    """A number as the library receives it: rounded to single precision."""
    return struct.unpack("f", struct.pack("f", value))[0]


def square(v):
    return v * v


def discs(positions, radius=5.0, group=1):
    """Active masses at the positions (pairs joined by constraints, as masses are switched on)."""
    body = kinemo.Body()
    for x, y, *rest in positions:
        body.add_mass(x, y, radius=rest[0] if rest else radius, group=group)
    for i in range(0, len(positions) - 1, 2):
        body.add_constraint(i, i + 1)
    if len(positions) % 2:
        body.add_constraint(len(positions) - 1, 0)  # (a mass alone could not be switched on)
    body.activate()
    return body


def brute_ray(masses, x1, y1, x2, y2):
    """(fraction, mass) for every disc the ray meets, in the library's order: the same sums."""
    x1, y1, x2, y2 = f32(x1), f32(y1), f32(x2), f32(y2)
    dx, dy = x2 - x1, y2 - y1
    hits = []
    for slot, (m, mx, my, mr) in enumerate(masses):
        fx, fy = x1 - mx, y1 - my
        a = dx * dx + dy * dy
        k = fx * fx + fy * fy - mr * mr
        if k <= 0:
            t = 0.0
        else:
            b = fx * dx + fy * dy
            if a == 0 or not b < 0:
                continue
            disc = b * b - a * k
            if not disc >= 0:
                continue
            t = k / (-b + math.sqrt(disc))
            if not t <= 1:
                continue
        hits.append((t, slot, m))
    hits.sort(key=lambda h: (h[0], h[1]))
    return [(f32(t), m) for t, _, m in hits]


class QueryTest(unittest.TestCase):
    def setUp(self):
        self.world = kinemo.World(1000, 1000, gravity=(0, 0))

    def tearDown(self):
        self.world.free()

    def test_a_point_finds_the_discs_and_zones_that_hold_it(self):
        body = discs([(100, 100, 10), (115, 100, 10)])
        a, b = body.masses
        line = kinemo.Zone([(0, 500), (100, 500)], kinemo.LINE, group=2)
        fill = kinemo.Zone([(400, 400), (500, 400), (500, 500), (400, 500)], kinemo.FILL, group=2)
        found = self.world.query_point(110, 100)
        self.assertEqual(found.masses, [a, b])
        self.assertEqual(found.zones, [])
        self.assertEqual(self.world.query_point(90, 100).masses, [a], "a disc's edge counts")
        self.assertEqual(self.world.query_point(50, 500).zones, [line])
        self.assertEqual(self.world.query_point(50, 503, radius=3).zones, [line])
        self.assertEqual(self.world.query_point(50, 503, radius=2.9).zones, [])
        self.assertEqual(self.world.query_point(450, 450).zones, [fill], "a FILL holds its inside")
        self.assertEqual(self.world.query_point(450, 450, group=2), kinemo.QueryResult([], []),
                         "a mass of group 2 touches no zone of group 2")

    def test_a_box_finds_what_it_touches(self):
        body = discs([(100, 100, 10), (300, 300, 10)])
        fill = kinemo.Zone([(400, 400), (500, 400), (500, 500), (400, 500)], kinemo.FILL, group=2)
        self.assertEqual(self.world.query_box(110, 50, 20, 100).masses, [body.masses[0]])
        self.assertEqual(self.world.query_box(110.01, 50, 20, 100).masses, [])
        self.assertEqual(self.world.query_box(440, 440, 10, 10).zones, [fill], "inside the FILL, no edge near")
        self.assertEqual(len(self.world.query_box(0, 0, 1000, 1000).masses), 2)

    def test_rays_meet_discs_and_edges(self):
        body = discs([(100, 0, 10), (300, 0, 10)])
        near, far = body.masses
        wall = kinemo.Zone([(200, -50), (200, 50)], kinemo.LINE, group=2)
        hit = self.world.ray_cast(0, 0, 400, 0)
        self.assertEqual(hit, kinemo.RayHit(near, None, 90.0, 0.0, -1.0, 0.0, f32(0.225)))
        self.assertEqual(hit.object, near)
        hits = self.world.ray_cast_all(0, 0, 400, 0)
        self.assertEqual([h.object for h in hits], [near, wall, far])
        self.assertEqual([h.fraction for h in hits], [f32(0.225), 0.5, f32(0.725)])
        self.assertEqual((hits[1].normal_x, hits[1].normal_y), (-1.0, 0.0))
        # From inside a disc: at once, against the ray; of length 0: what holds the point.
        inside = self.world.ray_cast(105, 0, 105, 100)
        self.assertEqual((inside.mass, inside.fraction, inside.normal_x, inside.normal_y), (near, 0.0, 0.0, -1.0))
        still = self.world.ray_cast(105, 0, 105, 0)
        self.assertEqual((still.mass, still.normal_x, still.normal_y), (near, 0.0, 0.0))
        # Along the wall: where it first overlaps it.
        along = self.world.ray_cast(200, -100, 200, 100)
        self.assertEqual((along.zone, along.y, along.fraction, along.normal_y), (wall, -50.0, 0.25, -1.0))
        self.assertIsNone(self.world.ray_cast(0, 500, 400, 500))
        self.assertEqual(self.world.ray_cast_all(0, 500, 400, 500), [])

    def test_groups_filter_as_collisions_do(self):
        ones = discs([(100, 100), (100, 100)], group=1)
        twos = discs([(100, 100), (100, 100)], group=2)
        self.assertEqual(len(self.world.query_point(100, 100).masses), 4)
        self.assertEqual(self.world.query_point(100, 100, group=1).masses, twos.masses)
        self.assertEqual([h.mass for h in self.world.ray_cast_all(0, 100, 200, 100, group=2)], ones.masses)

    def test_random_queries_agree_with_brute_force(self):
        rng = random.Random(7)
        positions = [(rng.choice([float(rng.randrange(1000)), rng.uniform(0, 1000)]),
                      rng.choice([float(rng.randrange(1000)), rng.uniform(0, 1000)]),
                      rng.choice([rng.uniform(0.5, 12), float(rng.randrange(1, 12)), rng.uniform(30, 80), 0.0]))
                     for _ in range(300)]
        discs(positions)
        masses = [(m, *m.position, m.radius) for m in self.world.masses]
        for case in range(1500):
            m, mx, my, mr = masses[rng.randrange(len(masses))]
            angle = rng.uniform(0, 2 * math.pi)
            # A point on a disc's edge, or anywhere; a radius of 0 or more.
            x, y = rng.choice([(mx + mr * math.cos(angle), my + mr * math.sin(angle)), (mx + mr, my),
                               (rng.uniform(-50, 1050), rng.uniform(-50, 1050))])
            r = rng.choice([0.0, rng.uniform(0, 30)])
            fx, fy, fr = f32(x), f32(y), f32(r)
            want = [m for m, cx, cy, cr in masses
                    if cr >= 0 and (cx - fx) * (cx - fx) + (cy - fy) * (cy - fy) <= (cr + fr) * (cr + fr)]
            self.assertEqual(self.world.query_point(x, y, r).masses, want, "case %d" % case)
            # A box with a side on that point.
            w, h = rng.choice([0.0, rng.uniform(0, 40)]), rng.choice([0.0, rng.uniform(0, 40)])
            fw, fh = f32(w), f32(h)
            box = (fx, fy, fx + fw, fy + fh)
            want = [m for m, cx, cy, cr in masses if cr >= 0 and
                    square(cx - min(max(cx, box[0]), box[2])) + square(cy - min(max(cy, box[1]), box[3])) <= cr * cr]
            self.assertEqual(self.world.query_box(x, y, w, h).masses, want, "case %d" % case)
            # A ray from there, or from inside the disc, or of length 0.
            length = rng.choice([0.0, rng.uniform(0, 300), rng.uniform(300, 1500)])
            x2, y2 = x + length * math.cos(angle + 2), y + length * math.sin(angle + 2)
            want = brute_ray(masses, x, y, x2, y2)
            got = self.world.ray_cast_all(x, y, x2, y2)
            self.assertEqual([(h.fraction, h.mass) for h in got], want, "case %d" % case)
            first = self.world.ray_cast(x, y, x2, y2)
            self.assertEqual(first, got[0] if got else None)

    def test_bad_arguments_raise_and_find_nothing_without_a_world(self):
        discs([(100, 100), (300, 300)])
        for call in (lambda: self.world.query_point(math.nan, 0), lambda: self.world.query_point(0, 0, -1),
                     lambda: self.world.query_point(0, 0, math.inf), lambda: self.world.query_box(0, 0, -1, 1),
                     lambda: self.world.ray_cast(0, 0, math.inf, 0), lambda: self.world.ray_cast_all(math.nan, 0, 1, 1)):
            with self.assertRaisesRegex(kinemo.KinemoError, "kmPhysics(QueryPoint|QueryBox|RayCast|RayCastAll): a "):
                call()
        self.assertEqual(len(self.world.query_point(100, 100).masses), 1, "the calls after are fine")
        self.world.free()
        self.assertEqual(kinemo.raw.PhysicsQueryPoint(100, 100, 5, 0), (None, None))
        self.assertEqual(kinemo.raw.PhysicsRayCast(0, 100, 200, 100, 0), (None,))
        with self.assertRaisesRegex(kinemo.KinemoError, "freed or replaced"):
            self.world.query_point(100, 100)
        self.world = kinemo.World()

    def test_handles_are_given_back(self):
        discs([(float(10 * k), 100.0) for k in range(100)])
        kinemo.Zone([(0, 100), (1000, 100)], kinemo.LINE, group=2)
        before = kinemo.raw.HandleCount()
        found = self.world.query_point(500, 100, 200)
        self.assertEqual((len(found.masses), len(found.zones)), (41, 1))
        hits = self.world.ray_cast_all(0, 100, 1000, 100)  # more hits than one call reads
        self.assertEqual(len(hits), 101)
        self.assertEqual(hits[0].fraction, 0.0)
        del found, hits
        self.assertEqual(kinemo.raw.HandleCount(), before)

    def test_the_raw_functions_give_handles(self):
        discs([(100, 100), (200, 100)])
        masses, zones = kinemo.raw.PhysicsQueryPoint(100, 100, 0, 0)
        self.assertIsNone(zones)
        self.assertEqual(len(kinemo.raw.ListItems(masses)), 1)
        (hit,) = kinemo.raw.PhysicsRayCast(0, 100, 300, 100, 0)
        self.assertIsInstance(hit, kinemo.raw.RayHitRecord)
        self.assertIsNone(hit.zone)
        self.assertEqual(hit.x, 95.0)
        (hits,) = kinemo.raw.PhysicsRayCastAll(0, 100, 300, 100, 0)
        self.assertEqual([h.fraction for h in hits], [f32(95 / 300), f32(195 / 300)])
        for handle in [masses, hit.mass] + [h.mass for h in hits]:
            kinemo.raw.Release(handle)


if __name__ == "__main__":
    unittest.main()
