"""World settings of the Python package that go beyond the table's functions: the iterations a step
really runs, the pointer, posting in discard mode and saving under embedded-file names."""

import os
import pathlib
import tempfile
import unittest

import kinemo


class IterationsTest(unittest.TestCase):
    def test_the_iterations_read_back_are_those_a_step_runs(self):
        world = kinemo.World(iterations=5000)
        self.assertEqual(world.iterations, 1000, "at most 1000, as the library runs")
        for given, used in [(4, 4), (1000, 1000), (1001, 1000), (1 << 40, 1000), (0, 0), (-3, 0)]:
            with self.subTest(given=given):
                world.iterations = given
                self.assertEqual(world.iterations, used)
        world.free()
        with self.assertRaises(kinemo.KinemoError):
            world.iterations


class MouseTest(unittest.TestCase):
    def test_the_mouse_set_in_world_units_reads_back_through_the_view(self):
        world = kinemo.World()
        kinemo.raw.PhysicsSetDrawZoom(2)
        kinemo.raw.PhysicsSetDrawCoords(100, 50)
        kinemo.raw.PhysicsUpdateTransform()
        world.mouse = (140, 70)
        x, y = world.mouse
        self.assertAlmostEqual(x, 140, places=3)
        self.assertAlmostEqual(y, 70, places=3)
        # The pointer is kept in pixels: through another view it is another world point.
        kinemo.raw.PhysicsSetDrawZoom(1)
        kinemo.raw.PhysicsUpdateTransform()
        self.assertNotAlmostEqual(world.mouse[0], 140, places=1)
        world.free()
        with self.assertRaises(kinemo.KinemoError):
            world.mouse = (0, 0)


class PostTest(unittest.TestCase):
    def test_post_in_discard_mode_records_nothing(self):
        world = kinemo.World()
        a, b = kinemo.Mass(0, 0, group=1), kinemo.Mass(1, 0, group=2)
        event = kinemo.raw.ColEventCreate(a.handle, b.handle, 1, 1, 0.5)
        kinemo.raw.ColEventPost(event, kinemo.MODE_DISCARD)
        self.assertIsNone(kinemo.raw.ColEventPeek())
        kinemo.raw.ColEventPost(event, kinemo.MODE_UPDATE)
        self.assertEqual(len(world.records()), 1, "other modes record as before")
        kinemo.raw.Release(event)
        kinemo.raw.ColEventFlush()
        world.free()


class EmbeddedSaveTest(unittest.TestCase):
    def test_saves_to_embedded_names_raise_and_write_nothing(self):
        world = kinemo.World()
        zone = kinemo.Zone([(0, 0), (10, 0)])
        body = kinemo.Body.load("embedded::media/sled.kmb")
        previous = os.getcwd()
        with tempfile.TemporaryDirectory() as folder:
            os.chdir(folder)
            try:
                with self.assertRaisesRegex(kinemo.KinemoError, "built into the program"):
                    zone.save("embedded::line.kzn")
                with self.assertRaisesRegex(kinemo.KinemoError, "never written"):
                    body.save("embedded::media/sled.kmb")
                self.assertEqual(list(pathlib.Path(folder).iterdir()), [])
                zone.save("line")
                self.assertTrue((pathlib.Path(folder) / "line.kzn").exists())
            finally:
                os.chdir(previous)
        world.free()


class SweptZonesTest(unittest.TestCase):
    def test_the_world_and_a_mass_turn_sweeping_on(self):
        world = kinemo.World(800, 600, gravity=(0, 0))
        self.assertFalse(world.swept_zones)
        line = kinemo.Zone([(0, 300), (800, 300)], kinemo.LINE, group=2, quadtree_level=4)
        body = kinemo.Body()
        body.add_mass(100, 290, mass=1, radius=5, friction=0, group=1)
        body.add_mass(200, 290, mass=1, radius=5, friction=0, group=1)
        body.add_constraint(0, 1, 100, 0)
        body.activate()
        first, second = body.masses
        self.assertFalse(first.swept)
        first.swept = True
        self.assertTrue(first.swept)
        first.velocity = second.velocity = (0, 80)
        world.step()
        self.assertLess(first.y, 300, "its own flag sweeps it")
        self.assertGreater(second.y, 300, "the other goes through")
        world.swept_zones = True
        self.assertTrue(world.swept_zones)
        second.position = (200, 290)
        second.velocity = (0, 80)
        world.step()
        self.assertLess(second.y, 300, "the world's setting sweeps every mass")
        self.assertEqual(line.group, 2)
        world.free()
        with self.assertRaises(kinemo.KinemoError):
            world.swept_zones = False


if __name__ == "__main__":
    unittest.main()
