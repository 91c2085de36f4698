"""Checks the bank background images against the leaf the program prints on.

Run: /usr/bin/python3 -m unittest discover -s tools/bank_backgrounds -p 'test_*.py'
"""

import pathlib
import statistics
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
GENERATOR = HERE / "generate_bank_backgrounds.py"
COMMITTED = HERE.parents[1] / "assets" / "bank-templates"

# The paths the built-in templates load, blanks and all.
EXPECTED_NAMES = {
    "CTS.jpeg", "BOC.jpeg", "sampath.jpeg", "HNB.jpeg", "PEOPLES BANK.jpeg",
    "seylan.jpeg", "commercial-bank.jpeg", "Amana.jpeg", "CargillsBank.jpeg",
    "DFCC.jpeg", "HSBC.jpeg", "NDB.jpeg", "Nation Trust.jpeg", "PAN ASIA.jpeg",
    "PUBLIC BANK.jpeg", "Standard Chartered.jpeg", "UNION.jpeg", "CITIBANK.jpeg",
}
LEAF_MM = (180.0, 90.0)

# Printed furniture that must be there, as (what, x range mm, y range mm): a
# window a little wider than the rule's expected place.
RULES = (
    ("payee line, left", (20, 22), (22.5, 26.5)),
    ("payee line, middle", (90, 92), (22.5, 26.5)),
    ("payee line, right", (150, 152), (22.5, 26.5)),
    ("first words line", (60, 62), (34.0, 36.5)),
    ("second words line", (60, 62), (40.0, 43.0)),
    ("amount box, left edge", (122.0, 123.0), (37.0, 38.5)),  # above the "Rs." label
    ("amount box, right edge", (166.5, 168.5), (40.0, 42.0)),
    ("amount box, top edge", (140.0, 142.0), (34.5, 36.5)),
    ("amount box, bottom edge", (140.0, 142.0), (45.5, 47.5)),
    ("first date box, left edge", (119.8, 121.2), (10.0, 12.0)),
    ("last date box, right edge", (169.0, 170.4), (10.0, 12.0)),
    ("date boxes, top edge", (121.0, 122.3), (6.8, 8.2)),  # beside the "D"
)

# Where the data lands: these must stay plain ground so the data reads.
DATA_AREAS = (
    ("payee", (18, 150), (20.8, 24.4)),
    ("words, first line", (18, 108), (31.2, 34.6)),
    ("words, second line", (18, 108), (36.6, 40.8)),
    ("amount", (124.0, 166.0), (37.0, 45.0)),
) + tuple(
    # Boxes 5 and 6 carry the pre-printed century and are left out.
    (f"date box {i + 1}", (120.5 + i * 6.2 + 0.7, 120.5 + i * 6.2 + 5.1), (8.2, 14.3))
    for i in (0, 1, 2, 3, 6, 7)
)


class BankBackgrounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory()
        cls.output = pathlib.Path(cls._folder.name)
        subprocess.run([sys.executable, str(GENERATOR), str(cls.output)],
                       check=True, stdout=subprocess.DEVNULL)
        cls.images = {}
        for path in cls.output.iterdir():
            with Image.open(path) as image:
                cls.images[path.name] = (image.format, image.size, image.convert("L"))

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def pixels(self, grey, x_mm, y_mm):
        sx, sy = grey.width / LEAF_MM[0], grey.height / LEAF_MM[1]
        box = (round(x_mm[0] * sx), round(y_mm[0] * sy), round(x_mm[1] * sx), round(y_mm[1] * sy))
        return list(grey.crop(box).getdata())

    def test_writes_exactly_the_eighteen_template_paths(self):
        self.assertEqual(EXPECTED_NAMES, set(self.images))

    def test_every_image_is_a_jpeg_leaf_of_full_size(self):
        for name, (image_format, size, _) in self.images.items():
            with self.subTest(name):
                self.assertEqual("JPEG", image_format)
                self.assertEqual((2912, 1440), size)

    def test_committed_images_match_the_generator(self):
        for name in sorted(EXPECTED_NAMES):
            with self.subTest(name):
                committed = COMMITTED / name
                self.assertTrue(committed.is_file(), f"{committed} is missing")
                self.assertTrue((self.output / name).read_bytes() == committed.read_bytes(),
                                f"{committed} differs from the generator's output")

    def test_rules_and_boxes_sit_where_the_data_is_printed(self):
        for name, (_, _, grey) in sorted(self.images.items()):
            ground = statistics.median(self.pixels(grey, (18, 150), (20.8, 24.4)))
            for what, x_mm, y_mm in RULES:
                with self.subTest(name=name, rule=what):
                    darkest = min(self.pixels(grey, x_mm, y_mm))
                    self.assertLess(darkest, ground - 100, f"no rule drawn ({darkest} on {ground})")

    def test_data_areas_stay_light(self):
        for name, (_, _, grey) in sorted(self.images.items()):
            for what, x_mm, y_mm in DATA_AREAS:
                with self.subTest(name=name, area=what):
                    values = self.pixels(grey, x_mm, y_mm)
                    self.assertGreater(statistics.median(values), 215)
                    self.assertGreater(min(values), 170)


if __name__ == "__main__":
    unittest.main()
