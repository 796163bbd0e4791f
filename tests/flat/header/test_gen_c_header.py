"""scripts/gen_c_header.py on small tables and headers in a temporary folder: what it writes,
that --check sees a stale header, and that it refuses tables it cannot document."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
SCRIPT = ROOT / "scripts" / "gen_c_header.py"
BEGIN = "/* --- generated from flat_table.h by scripts/gen_c_header.py: do not edit --- */"
END = "/* --- end of the generated functions --- */"

TABLE = """/* The table's own comment,
 * over two lines. */

/* clang-format off */

/* --- Mass ------------------------------------------------------------------ */
KM_MEMBER(Mass, SetRadius, Int, (Mass, mass, Float, value)) // Sets the radius, world units.
KM_CLASS(Physics, Update, Int, ()) // One step.

/* --- Zone ------------------------------------------------------------------ */
KM_CLASS(Zone, Create, Zone, (Floats, xy, Int, style)) // Makes a zone; none for an odd count.
KM_MEMBER(Zone, GetArea, Floats, (Zone, zone)) // The vertices.
KM_CLASS_AS(World, Seek, ColEvent, Seek, ColEvent, (Object, a, ObjectOrNone, b)) // Seeks the pair (a, b)
KM_MEMBER_FIXED(Zone, DrawQuadTree, Int, (Zone, zone), (1)) // Draws.
KM_CONSTRUCT(Body, Create, Body) // Makes a body.

/* clang-format on */
"""

HEADER = f"""#ifndef H
#define H
/* hand-written above */
{BEGIN}
old generated text
{END}
/* hand-written below */
#endif
"""

EXPECTED_BLOCK = """
/* --- Mass ------------------------------------------------------------------------------------- */

/* Sets the radius, world units. */
KM_API int32_t kmMassSetRadius(kmMass mass, float value);

/* One step. */
KM_API int32_t kmPhysicsUpdate(void);

/* --- Zone ------------------------------------------------------------------------------------- */

/* Makes a zone; none for an odd count. */
KM_API kmZone kmZoneCreate(const float* xy, int32_t xyCount, int32_t style);

/* The vertices. */
KM_API int32_t kmZoneGetArea(kmZone zone, float* out, int32_t capacity);

/* Seeks the pair (a, b) */
KM_API kmColEvent kmWorldSeek(kmHandle a, kmHandle b);

/* Draws. */
KM_API int32_t kmZoneDrawQuadTree(kmZone zone);

/* Makes a body. */
KM_API kmBody kmBodyCreate(void);
"""


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.table = pathlib.Path(self.dir.name) / "flat_table.h"
        self.header = pathlib.Path(self.dir.name) / "kinemo_c.h"
        self.table.write_text(TABLE)
        self.header.write_text(HEADER)

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self, *options):
        return subprocess.run([sys.executable, str(SCRIPT), "--table", str(self.table), "--header",
                               str(self.header), *options], capture_output=True, text=True)

    def test_writes_the_block_between_the_markers_and_nothing_else(self):
        self.assertEqual(self.run_script().returncode, 0)
        expected = HEADER.replace("old generated text\n", EXPECTED_BLOCK + "\n")
        self.assertEqual(self.header.read_text(), expected)
        # A second run finds nothing to do.
        self.assertEqual(self.run_script("--check").returncode, 0)
        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(self.header.read_text(), expected)

    def test_check_reports_a_stale_header_and_changes_nothing(self):
        self.assertEqual(self.run_script().returncode, 0)
        cases = [
            ("a changed comment", "// One step.", "// One simulation step."),
            ("a changed argument", "(Mass, mass, Float, value)", "(Mass, mass, Int, value)"),
            ("a new function", "KM_CONSTRUCT(Body, Create, Body) // Makes a body.",
             "KM_CONSTRUCT(Body, Create, Body) // Makes a body.\nKM_CLASS(Physics, Free, Int, ()) // Frees."),
        ]
        for what, old, new in cases:
            with self.subTest(what):
                self.table.write_text(TABLE.replace(old, new))
                before = self.header.read_text()
                result = self.run_script("--check")
                self.assertEqual(result.returncode, 1)
                self.assertIn("is stale", result.stderr)
                self.assertIn("gen_c_header.py", result.stderr)
                self.assertEqual(self.header.read_text(), before)
                self.table.write_text(TABLE)

    def test_refuses_what_it_cannot_document(self):
        line = "KM_MEMBER(Mass, SetRadius, Int, (Mass, mass, Float, value)) // Sets the radius, world units."
        cases = [
            ("no comment", line, "KM_MEMBER(Mass, SetRadius, Int, (Mass, mass, Float, value))", "has no comment"),
            ("an unknown argument code", line, line.replace("Float, value", "Double, value"), "'Double'"),
            ("an unknown result code", line, line.replace("Int, (Mass", "Long, (Mass"), "'Long'"),
            ("an odd argument list", line, line.replace("Float, value", "Float"), "pairs"),
            ("a wrong field count", line, line.replace("Int, (Mass", "(Mass"), "takes 4 fields"),
            ("a comment ending C's", line, line + " */", "*/"),
            ("a comment not in ASCII", line, line.replace("world units", "unités"), "ASCII"),
            ("a line of no kind", line, "KM_OTHER(Mass, SetRadius) // x", "not a table line"),
        ]
        for what, old, new, message in cases:
            with self.subTest(what):
                self.header.write_text(HEADER)
                self.table.write_text(TABLE.replace(old, new))
                result = self.run_script()
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
                self.assertIn("flat_table.h:7:", result.stderr)
                self.assertEqual(self.header.read_text(), HEADER)

    def test_refuses_a_header_without_both_markers(self):
        for what, header in [("no end marker", HEADER.replace(END + "\n", "")),
                             ("two begin markers", HEADER.replace(BEGIN, BEGIN + "\n" + BEGIN)),
                             ("markers swapped", HEADER.replace(BEGIN, "@").replace(END, BEGIN).replace("@", END))]:
            with self.subTest(what):
                self.header.write_text(header)
                result = self.run_script()
                self.assertEqual(result.returncode, 2)
                self.assertIn("marker", result.stderr)
                self.assertEqual(self.header.read_text(), header)


if __name__ == "__main__":
    unittest.main()
