"""The Python package against libkinemo_c.so: the chain scene gives the positions the C++ classes
give, and misuse raises KinemoError instead of passing silently."""

import difflib
import runpy
import os
import subprocess
import types
import unittest

import kinemo


def chain_scene():
    """Eight masses joined in a row drop onto a sloping line; the same scene as chain_reference.cpp."""
    world = kinemo.World(800, 600, gravity=(0, 0.1), iterations=2)
    body = kinemo.Body()
    for i in range(8):
        body.add_mass(100 + 10 * i, 100, mass=1, radius=3, friction=0.5, group=1)
    for i in range(1, 8):
        body.add_constraint(i - 1, i, 0, 0.75)
    body.activate()
    line = kinemo.Zone([(50, 300), (400, 350)], kinemo.LINE, friction=0.25, group=2)
    return world, body, line


class ChainTest(unittest.TestCase):
    def test_positions_match_the_cpp_scene_after_300_steps(self):
        reference = subprocess.run([os.environ["KINEMO_CHAIN_REFERENCE"]], check=True, capture_output=True,
                                   text=True).stdout.split("\n")
        expected = [tuple(float.fromhex(v) for v in line.split()) for line in reference if line]
        world, body, line = chain_scene()
        zone_contacts = 0
        for _ in range(300):
            world.step()
            zone_contacts += sum(1 for e in world.events() if e.kind == kinemo.MASS_ZONE and e.zone == line)
        self.assertGreater(zone_contacts, 0, "the chain reached the line")
        got = [mass.position + mass.velocity for mass in body.masses]
        self.assertEqual(len(expected), 8)
        self.assertEqual(got, expected)
        world.free()

    def test_objects_read_and_write_through_properties(self):
        world = kinemo.World()
        m = kinemo.Mass(10, 20, mass=1, radius=5, friction=0.5, group=-1)
        self.assertEqual((m.x, m.y), (10.0, 20.0))
        self.assertLess(m.group, -1, "group -1 takes a fresh group")
        m.name = "ball"
        m.position = (3, 4)
        m.velocity = (1, 0)
        self.assertEqual(m.name, "ball")
        self.assertEqual(m.position, (3.0, 4.0))
        self.assertEqual(m.velocity, (1.0, 0.0))
        zone = kinemo.Zone([(0, 0), (10, 0), (10, 10)], kinemo.FILL)
        zone.add_vertex(0, 10)
        self.assertEqual(zone.vertices, [(0.0, 0.0), (10.0, 0.0), (10.0, 10.0), (0.0, 10.0)])
        zone.rotation = 90
        self.assertAlmostEqual(zone.area[1][1], 10.0, places=4)
        other = kinemo.Mass(0, 0)
        c = kinemo.Constraint(m, other, 10, 0.5)
        self.assertEqual(c.mass1, m)
        self.assertNotEqual(c.mass2, m)
        self.assertEqual(len({c.mass1, m}), 1, "equal objects hash alike")
        self.assertAlmostEqual(c.stress, 0.5)
        world.free()

    def test_a_python_response_replaces_the_push_out(self):
        world, body, line = chain_scene()
        calls = []

        def response(zone, mass, nx, ny, depth):
            calls.append((zone, mass))
            mass.translate(nx * depth, ny * depth)

        line.override_collision(response)
        world.step(200)
        self.assertTrue(calls)
        self.assertEqual(calls[0][0], line)
        self.assertIsInstance(calls[0][1], kinemo.Mass)
        self.assertEqual(calls[-1][1].body, body, "objects handed to the response stay usable")
        world.free()


class CallbackAndWorldTest(unittest.TestCase):
    def test_an_exception_in_a_response_comes_out_of_the_step(self):
        world, body, line = chain_scene()

        def response(zone, mass, nx, ny, depth):
            raise ValueError("the response gave up")

        line.override_collision(response)
        with self.assertRaisesRegex(ValueError, "the response gave up"):
            world.step(200)
        line.override_collision(None)
        world.step(1)  # nothing is left pending
        world.free()

    def test_a_closure_per_zone_never_runs_out(self):
        world, body, line = chain_scene()
        line.deactivate()
        calls = [0] * 1500
        for n in range(len(calls)):
            zone = kinemo.Zone([(0, 330), (800, 330), (800, 400), (0, 400)], kinemo.FILL, friction=0.25, group=2)

            def response(zone, mass, nx, ny, depth, n=n):
                calls[n] += 1
                mass.move(nx * depth, ny * depth)

            zone.override_collision(response)
            world.step(3)
            zone.deactivate()
            zone.release()
        # The chain rests on the ground after some steps, and from then on each zone calls its own.
        self.assertGreater(sum(1 for c in calls if c), len(calls) - 100)
        # Only the callables of zones that can still call them are kept.
        self.assertLess(len(kinemo._raw._responses), 200)
        world.free()

    def test_collision_hooks_see_drop_and_raise(self):
        world, body, line = chain_scene()
        seen = []
        key = world.add_collision_hook(lambda event: seen.append((event.kind, event.zone)))
        # Hundreds of distinct closures come and go without running out of anything.
        keys = [world.add_collision_hook(lambda event, n=n: None) for n in range(300)]
        for k in keys:
            world.remove_collision_hook(k)
        world.step(150)
        self.assertTrue(seen)
        self.assertIsInstance(seen[0][0], kinemo.EventKind)
        self.assertTrue(all(kind == kinemo.MASS_ZONE and zone == line for kind, zone in seen
                            if kind == kinemo.MASS_ZONE))
        dropping = world.add_collision_hook(lambda event: False, priority=5)
        world.step()
        self.assertEqual(world.records(), [], "a hook that drops keeps events from the records")
        world.remove_collision_hook(dropping)

        def failing(event):
            raise RuntimeError("the hook gave up")

        failing_key = world.add_collision_hook(failing)
        with self.assertRaisesRegex(RuntimeError, "the hook gave up"):
            world.step(50)
        world.remove_collision_hook(failing_key)
        world.remove_collision_hook(key)
        world.free()

    def test_record_hooks_read_each_record_after_the_step(self):
        world, body, line = chain_scene()
        world.step(150)  # the chain rests on the line
        seen = []
        key = world.add_record_hook(lambda event: seen.append(event) or False)
        world.reordered = True
        world.step()
        self.assertEqual(world.step_fallback, "", "the step ran no code of ours, and was reordered")
        self.assertEqual(len(seen), len(world.records()), "each record once, and returning False drops none")
        self.assertEqual(seen, list(world.events()))

        def failing(event):
            raise RuntimeError("the hook gave up")

        failing_key = world.add_record_hook(failing)
        with self.assertRaisesRegex(RuntimeError, "the hook gave up"):
            world.step()
        world.remove_record_hook(failing_key)
        world.remove_record_hook(key)
        world.free()

    def test_the_world_lists_its_active_objects(self):
        world, body, line = chain_scene()
        self.assertEqual(world.masses, body.masses)
        self.assertEqual(len(world.constraints), 7)
        self.assertEqual(world.zones, [line])
        self.assertEqual(world.bodies, [body])
        body.deactivate()
        line.deactivate()
        self.assertEqual((world.masses, world.zones), ([], []))
        self.assertEqual(world.bodies, [body], "a body is the world's until it is freed")
        body.free()
        self.assertEqual(world.bodies, [])
        world.free()

    def test_a_freed_or_replaced_world_raises(self):
        first = kinemo.World()
        second = kinemo.World()
        with self.assertRaisesRegex(kinemo.KinemoError, "freed or replaced"):
            first.step()
        second.step()
        second.free()
        with self.assertRaisesRegex(kinemo.KinemoError, "freed or replaced"):
            second.step()

    def test_calls_from_many_threads_are_taken_one_at_a_time(self):
        import threading
        world = kinemo.World()
        masses = [kinemo.Mass(10 * i, 0, radius=2, group=1) for i in range(50)]
        errors = []

        def read():
            try:
                for _ in range(200):
                    for m in masses:
                        m.x
            except Exception as error:  # pragma: no cover - the test reports it
                errors.append(error)

        threads = [threading.Thread(target=read) for _ in range(4)]
        for t in threads:
            t.start()
        for _ in range(50):
            world.step()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        world.free()


class StepModeTest(unittest.TestCase):
    def tearDown(self):
        kinemo.raw.ColEventFlush()  # a new world keeps the queue: leave the later tests none

    def test_the_settings_start_off_and_clamp_the_thread_count(self):
        world = kinemo.World()
        self.assertEqual((world.reordered, world.threads, world.step_fallback), (False, 1, ""))
        # Counts beyond 32 bits are clamped as well, not wrapped into a small one.
        for given, kept in [(3, 3), (0, 1), (-5, 1), (64, 64), (1000, 64), (2**32 + 2, 64), (-2**40, 1), (True, 1)]:
            with self.subTest(given=given):
                world.threads = given
                self.assertEqual(world.threads, kept)
        with self.assertRaises(TypeError):
            world.threads = 2.5
        world.free()
        with self.assertRaisesRegex(kinemo.KinemoError, "freed or replaced"):
            world.threads
        self.assertEqual((kinemo.raw.WorldGetThreadCount(), kinemo.raw.WorldStepFallback()), (1, ""),
                         "without a world")

    def test_a_collision_hook_keeps_the_order_and_the_world_says_so(self):
        world, body, line = chain_scene()
        key = world.add_collision_hook(lambda event: None)
        world.step()
        self.assertEqual(world.step_fallback, "", "reordering is off")
        world.reordered = True
        self.assertTrue(world.reordered)
        world.step()
        self.assertIn("collision hook", world.step_fallback)
        world.remove_collision_hook(key)
        world.step()
        self.assertEqual(world.step_fallback, "")
        world.free()

    def test_a_reordered_step_on_two_threads_gives_what_one_thread_gives(self):
        results = []
        for threads in (2, 1):
            world, body, line = chain_scene()
            world.reordered = True
            world.threads = threads
            start = body.positions()
            world.step(120)
            self.assertEqual(world.step_fallback, "")
            results.append(body.positions())
            self.assertTrue(all(y > y0 + 50 for (_, y), (_, y0) in zip(results[-1], start)), "the chain fell")
            world.free()
        self.assertEqual(results[0], results[1])


class SnapshotTest(unittest.TestCase):
    def tearDown(self):
        kinemo.raw.ColEventFlush()

    def test_steps_after_restore_give_the_same_bits_from_memory_bytes_and_files(self):
        world, body, line = chain_scene()
        world.step(150)
        self.assertTrue(world.records(), "events are pending")
        snapshot = world.snapshot()
        self.assertEqual(snapshot.mass_count, 8)
        first = []
        for _ in range(500):
            world.step()
            first.append(body.positions())
        world.restore(snapshot)
        again = []
        for _ in range(500):
            world.step()
            again.append(body.positions())
        self.assertEqual(again, first)

        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run")
            snapshot.save(path)
            for copy in (kinemo.Snapshot.load(path + ".kms"), kinemo.Snapshot.from_bytes(snapshot.to_bytes())):
                world.restore(copy)
                world.step(500)
                self.assertEqual(body.positions(), first[-1])
        world.free()

    def test_another_structure_and_bad_data_are_refused(self):
        world, body, line = chain_scene()
        world.step(20)
        snapshot = world.snapshot()
        before = body.positions()
        line.deactivate()
        with self.assertRaisesRegex(kinemo.KinemoError, "zones"):
            world.restore(snapshot)
        self.assertEqual(body.positions(), before)
        with self.assertRaises(kinemo.KinemoError):
            kinemo.Snapshot.from_bytes(b"KMSNAP\r\n" + bytes(12))
        with self.assertRaises(kinemo.KinemoError):
            kinemo.Snapshot.load("/nonexistent/folder/run.kms")
        world.free()
        with self.assertRaisesRegex(kinemo.KinemoError, "freed or replaced"):
            world.snapshot()


class BulkTest(unittest.TestCase):
    def test_positions_and_records_come_in_one_call_each(self):
        world, body, line = chain_scene()
        for _ in range(200):  # until the chain comes down onto the line
            world.step()
            if any(r.kind == kinemo.MASS_ZONE for r in world.records()):
                break
        positions = body.positions()
        self.assertEqual(len(positions), 8)
        for i, (x, y) in enumerate(positions):
            self.assertEqual((x, y), (body.mass(i).x, body.mass(i).y))
        flat = body.positions_array(old=True)
        self.assertEqual(memoryview(flat).format, "f")
        self.assertEqual(len(flat), 16)
        self.assertAlmostEqual(flat[1], body.mass(0).y - body.mass(0).velocity[1], places=3)
        records = world.records()
        on_line = [r for r in records if r.kind == kinemo.MASS_ZONE]
        self.assertTrue(on_line)
        self.assertTrue(all(r.partner == line.identity for r in on_line))
        masses = {m.identity for m in body.masses}
        self.assertTrue(all(r.mass in masses for r in records))
        self.assertEqual(len(records), len(list(world.events())), "the queue holds the same records")
        world.free()


class MisuseTest(unittest.TestCase):
    def setUp(self):
        self.world = kinemo.World()

    def tearDown(self):
        self.world.free()

    def test_a_released_object_raises(self):
        m = kinemo.Mass(1, 2)
        m.release()
        with self.assertRaisesRegex(kinemo.KinemoError, "used after release"):
            m.x
        # Comparing and hashing name the misuse too, not a missing handle of the library's.
        with self.assertRaisesRegex(kinemo.KinemoError, "Mass: used after release"):
            m == kinemo.Mass(1, 2)
        with self.assertRaisesRegex(kinemo.KinemoError, "Mass: used after release"):
            hash(m)

    def test_a_wrong_class_raises_with_the_library_message(self):
        zone = kinemo.Zone([(0, 0), (10, 0)])
        with self.assertRaisesRegex(kinemo.KinemoError, r"kmMassGetX: argument mass is a TZone"):
            kinemo.raw.MassGetX(zone.handle)
        with self.assertRaisesRegex(kinemo.KinemoError, r"kmConstraintCreate: argument second is a TZone"):
            kinemo.Constraint(kinemo.Mass(0, 0), zone)

    def test_a_stale_handle_raises(self):
        h = kinemo.raw.MassCreate(0, 0, 1, 1, 0, 1)
        kinemo.raw.Release(h)
        with self.assertRaisesRegex(kinemo.KinemoError, "released or unknown handle"):
            kinemo.raw.MassGetY(h)
        with self.assertRaises(kinemo.KinemoError):
            kinemo.raw.Release(h)

    def test_a_file_that_is_no_body_raises(self):
        with self.assertRaisesRegex(kinemo.KinemoError, "not a body file"):
            kinemo.Body.load("/no/such/body.kmb")

    def test_paths_and_reprs(self):
        import pathlib
        import tempfile
        body = kinemo.Body()
        body.add_mass(1, 2)
        body.name = "rope"
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "rope.kmb"
            body.save(path)
            again = kinemo.Body.load(path)
            self.assertEqual(again.name, "rope")
        self.assertEqual(repr(body), "<kinemo.Body 'rope' with 1 masses>")
        self.assertRegex(repr(kinemo.Mass(3, 4)), r"<kinemo.Mass '.*' at \(3, 4\)>")
        self.assertRegex(repr(kinemo.Zone([(0, 0), (10, 0)])), r"<kinemo.Zone '.*', LINE of 2 vertices>")
        self.assertEqual(repr(self.world), "<kinemo.World (current)>")
        m = kinemo.Mass(0, 0)
        m.release()
        self.assertEqual(repr(m), "<kinemo.Mass, released>")

    def test_world_settings_and_rigs_read_back(self):
        self.world.gravity = (0.5, 0.25)
        self.world.iterations = 4
        self.world.friction = 2
        self.assertEqual((self.world.gravity, self.world.iterations, self.world.friction), ((0.5, 0.25), 4, 1.0))
        m = kinemo.Mass(0, 0, group=1)
        body = kinemo.Body.load("embedded::media/sled.kmb")
        rigs = body.rigs
        self.assertTrue(rigs)
        self.assertIsInstance(rigs[0], kinemo.Rig)
        self.assertIsInstance(rigs[0].mass, kinemo.Mass)
        rig = kinemo.Rig(m, angle=30)
        self.assertEqual((rig.mass, rig.angle), (m, 30))

    def test_settable_properties_read_back_what_they_were_given(self):
        m, other = kinemo.Mass(0, 0, group=1), kinemo.Mass(10, 0, group=1)
        c = kinemo.Constraint(m, other)
        body = kinemo.Body()
        body.add_mass(0, 0)
        zone = kinemo.Zone([(0, 0), (10, 0), (10, 10)])
        rig = kinemo.Rig()
        cases = [
            (m, "name", "ball"), (m, "position", (3.0, 4.0)), (m, "velocity", (0.5, -0.25)), (m, "mass", 2.5),
            (m, "radius", 4.0), (m, "friction", 0.25), (m, "group", 7), (m, "frozen", True), (m, "frozen", False),
            (c, "name", "rope"), (c, "rest_length", 12.5), (c, "stiffness", 0.5),
            (body, "name", "sled"), (body, "position", (20.0, 30.0)),
            (rig, "name", "hat"), (rig, "mass", m), (rig, "constraint", c), (rig, "angle", 45.0),
            (rig, "scale", (2.0, 0.5)), (rig, "color", (10, 20, 30)), (rig, "alpha", 0.5), (rig, "mass", None),
            (zone, "name", "floor"), (zone, "friction", 0.75), (zone, "style", kinemo.FILL),
            (zone, "position", (5.0, 6.0)), (zone, "rotation", 30.0), (zone, "scale", (2.0, 3.0)),
            (zone, "color", (1, 2, 3)), (zone, "alpha", 0.25), (zone, "group", 9), (zone, "quadtree_level", 2),
        ]
        for obj, name, value in cases:
            with self.subTest(type(obj).__name__ + "." + name, value=value):
                setattr(obj, name, value)
                self.assertEqual(getattr(obj, name), value)

    def test_wrong_python_types_raise(self):
        m = kinemo.Mass(0, 0)
        with self.assertRaises(TypeError):
            m.name = 5
        with self.assertRaises(TypeError):
            kinemo.raw.MassSetName(m.handle)


def _load_stub_maker():
    """tools/make_function_stubs.py beside the package, which writes kinemo/_functions.pyi."""
    path = os.path.join(os.path.dirname(kinemo.__file__), os.pardir, "tools", "make_function_stubs.py")
    return types.SimpleNamespace(**runpy.run_path(path, run_name="make_function_stubs"))


class TypeDeclarationTest(unittest.TestCase):
    """The raw functions come from the library's table at run time; their types for type checkers
    are in _functions.pyi, which must keep up with the table."""

    def setUp(self):
        self.maker = _load_stub_maker()
        self.signatures = {s.split(" ")[0][2:]: s for s in self.maker.library_signatures()}

    def test_the_declarations_are_those_of_the_library_table(self):
        with open(os.path.join(os.path.dirname(kinemo.__file__), "_functions.pyi"), encoding="utf-8") as stub:
            written = stub.read()
        wanted = self.maker.stub_text(self.maker.library_signatures())
        changes = "".join(difflib.unified_diff(written.splitlines(True), wanted.splitlines(True), "_functions.pyi",
                                               "from the table"))
        if changes:
            self.fail("_functions.pyi is stale; run bindings/python/tools/make_function_stubs.py:\n" + changes)

    def test_each_kind_of_argument_and_result_is_declared_as_the_call_takes_and_gives_it(self):
        world = kinemo.World()
        zone = kinemo.Zone([(0, 0), (10, 0)])
        mass = kinemo.Mass(1, 2)
        cases = [
            ("MassGetX", "def MassGetX(mass: Handle, /) -> float: ...", (mass.handle,), float),
            ("MassGetName", "def MassGetName(mass: Handle, /) -> str: ...", (mass.handle,), str),
            ("MassGetPosition", "def MassGetPosition(mass: Handle, /) -> tuple[float, float]: ...", (mass.handle,),
             tuple),
            ("ZoneGetColor", "def ZoneGetColor(zone: Handle, /) -> tuple[int, int, int]: ...", (zone.handle,),
             tuple),
            ("ZoneGetArea", "def ZoneGetArea(zone: Handle, /) -> list[float]: ...", (zone.handle,), list),
            ("MassGetAdvBody", "def MassGetAdvBody(mass: Handle, /) -> Handle | None: ...", (mass.handle,),
             type(None)),
            ("RigSetMass", "def RigSetMass(rig: Handle, mass: Handle | None, /) -> int: ...", None, None),
            ("AdvBodyLoad", "def AdvBodyLoad(source: StrPath, activate: int, /) -> Handle | None: ...", None, None),
            ("ZoneOverrideCollision",
             "def ZoneOverrideCollision(zone: Handle, response: ResponseFunction | None, /) -> int: ...", None, None),
            ("ColEventPoll", "def ColEventPoll() -> Handle | None: ...", (), type(None)),
            ("ZoneCreate", "def ZoneCreate(\n    coordinates: Iterable[float],\n    style: int,\n"
             "    friction: float,\n    colGroup: int,\n    qtLevel: int,\n    /,\n) -> Handle | None: ...", None,
             None),
        ]
        for name, declared, arguments, result in cases:
            with self.subTest(name):
                self.assertEqual(self.maker.declaration(self.signatures[name]), declared)
                if arguments is not None:
                    value = getattr(kinemo.raw, name)(*arguments)
                    self.assertIsInstance(value, result)
                    if isinstance(value, (tuple, list)):
                        inner = int if "[int" in declared else float
                        self.assertTrue(all(type(v) is inner for v in value), value)
        with self.assertRaisesRegex(ValueError, "no Python type for the argument code Blob"):
            self.maker.declaration("kmMassGlue Int Mass:mass Blob:glue")
        world.free()


if __name__ == "__main__":
    unittest.main()
