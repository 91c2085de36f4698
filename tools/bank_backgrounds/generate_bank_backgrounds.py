#!/usr/bin/python3
"""Draws the background images of the built-in bank templates.

Each image is a plain cheque leaf of our own drawing: a pale ground tinted in
two colours picked for the bank, the bank's name set in DejaVu Sans, and the
printed furniture of a CTS leaf (date boxes, Pay line, amount-in-words lines,
amount box, signature line, code line) at the places where the program prints
its data. No logo or artwork of any bank is reproduced.

The images are shown on screen behind the data and never printed, so what
matters is that the boxes and lines sit where the data lands and that the
ground stays light enough for the data to read over it.

The output is byte-for-byte the same on every run (no randomness, no
timestamps), so the committed images can be checked against this script.

Usage: /usr/bin/python3 generate_bank_backgrounds.py [OUTPUT_DIR]
OUTPUT_DIR defaults to the repository's assets/bank-templates.
"""

import io
import math
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

LEAF_WIDTH_MM = 180.0
LEAF_HEIGHT_MM = 90.0
IMAGE_SIZE = (2912, 1440)

FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/dejavu")
SANS_BOLD = FONT_DIR / "DejaVuSans-Bold.ttf"
SANS = FONT_DIR / "DejaVuSans.ttf"
MONO = FONT_DIR / "DejaVuSansMono.ttf"
MONO_BOLD = FONT_DIR / "DejaVuSansMono-Bold.ttf"

DEFAULT_OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "bank-templates"

JPEG_OPTIONS = {"quality": 85, "optimize": True, "progressive": False, "subsampling": 2}

WHITE = (255, 255, 255)
INK = (70, 70, 70)          # labels and rules: dark enough to see, far from black data
PALE_INK = (120, 120, 120)  # small captions
PREPRINT = (165, 165, 165)  # the "2" "0" of the year, meant to be overwritten visually

# (file name, heading, tint colour, accent colour). The file names are the
# paths the templates load, blanks included; the heading is the bank's name.
BANKS = (
    ("CTS.jpeg", "SRI LANKA", (70, 110, 170), (150, 190, 225)),
    ("BOC.jpeg", "Bank of Ceylon", (205, 155, 20), (150, 35, 45)),
    ("sampath.jpeg", "Sampath Bank", (230, 115, 25), (110, 110, 120)),
    ("HNB.jpeg", "Hatton National Bank", (20, 80, 150), (225, 170, 20)),
    ("PEOPLES BANK.jpeg", "People's Bank", (185, 35, 45), (235, 185, 40)),
    ("seylan.jpeg", "Seylan Bank", (190, 45, 55), (70, 70, 80)),
    ("commercial-bank.jpeg", "Commercial Bank of Ceylon", (15, 90, 170), (20, 155, 205)),
    ("Amana.jpeg", "Am\u0101na Bank", (15, 130, 110), (200, 160, 60)),
    ("CargillsBank.jpeg", "Cargills Bank", (200, 45, 45), (30, 125, 65)),
    ("DFCC.jpeg", "DFCC Bank", (150, 25, 45), (70, 70, 80)),
    ("HSBC.jpeg", "HSBC Sri Lanka", (200, 20, 30), (105, 105, 110)),
    ("NDB.jpeg", "NDB Bank", (210, 95, 25), (45, 50, 125)),
    ("Nation Trust.jpeg", "Nations Trust Bank", (120, 45, 110), (200, 150, 60)),
    ("PAN ASIA.jpeg", "Pan Asia Bank", (25, 85, 155), (200, 45, 45)),
    ("PUBLIC BANK.jpeg", "Public Bank", (200, 30, 45), (85, 85, 90)),
    ("Standard Chartered.jpeg", "Standard Chartered", (10, 115, 75), (15, 90, 170)),
    ("UNION.jpeg", "Union Bank", (15, 65, 135), (220, 135, 35)),
    ("CITIBANK.jpeg", "Citibank", (15, 75, 145), (210, 40, 45)),
)

# Where the program puts its data (millimetres from the leaf's top-left
# corner); the printed furniture is laid out around these anchors.
PAYEE_Y = 20.5
PAYEE_BAND = 4.5          # the payee stands on a line this far below its top
WORDS_Y = 31.0
WORDS_FIRST_LINE = 35.3
WORDS_SECOND_LINE = 41.5
AMOUNT_BOX = (122.5, 35.5, 45.0, 11.0)   # left, top, width, height
DATE_X, DATE_Y = 120.5, 7.5
DATE_PITCH, DATE_BOX_WIDTH, DATE_BOX_HEIGHT = 6.2, 5.8, 7.5
LEFT_MARGIN = 8.0
PAYEE_LINE_END = 168.0
WORDS_LINE_END = 113.0
SIGNATURE = (117.0, 167.4, 69.5)          # from x, to x, y
CODE_LINE_BOTTOM = 86.0
CLEAR_BAND_TOP = 78.0     # the code line is read by machine on a clean ground


def mix(colour, amount, base=WHITE):
    """The colour laid over base at the given strength (0 gives base)."""
    return tuple(round(b + (c - b) * amount) for c, b in zip(colour, base))


class Leaf:
    """Drawing on the image in millimetres of the leaf.

    The image's aspect ratio is not exactly the leaf's, so x and y have their
    own scale.
    """

    def __init__(self, image):
        self.image = image
        self.draw = ImageDraw.Draw(image)
        self.sx = image.width / LEAF_WIDTH_MM
        self.sy = image.height / LEAF_HEIGHT_MM
        self._fonts = {}

    def x(self, mm):
        return round(mm * self.sx)

    def y(self, mm):
        return round(mm * self.sy)

    def font(self, path, size_mm):
        key = (path, size_mm)
        if key not in self._fonts:
            self._fonts[key] = ImageFont.truetype(str(path), round(size_mm * self.sy))
        return self._fonts[key]

    def hline(self, x0, x1, y, colour, thickness_mm=0.25):
        # The line's top edge sits on y, so text standing on y touches it.
        t = max(1, round(thickness_mm * self.sy))
        top = self.y(y)
        self.draw.rectangle((self.x(x0), top, self.x(x1) - 1, top + t - 1), fill=colour)

    def box(self, left, top, width, height, outline, fill, thickness_mm=0.22, radius_mm=0.0):
        self.draw.rounded_rectangle(
            (self.x(left), self.y(top), self.x(left + width) - 1, self.y(top + height) - 1),
            radius=round(radius_mm * self.sy),
            outline=outline,
            fill=fill,
            width=max(1, round(thickness_mm * self.sy)),
        )

    def text(self, x, y, content, font, colour, anchor="ls", spacing_mm=0.0):
        """Writes text at (x, y) mm; anchor as in Pillow ("ls": left, baseline)."""
        if not spacing_mm:
            self.draw.text((self.x(x), self.y(y)), content, font=font, fill=colour, anchor=anchor)
            return
        # Spaced capitals: place each letter by hand, then honour the anchor.
        gap = spacing_mm * self.sx
        width = sum(font.getlength(c) for c in content) + gap * (len(content) - 1)
        start = self.x(x) - {"l": 0, "m": width / 2, "r": width}[anchor[0]]
        for c in content:
            self.draw.text((round(start), self.y(y)), c, font=font, fill=colour, anchor="l" + anchor[1])
            start += font.getlength(c) + gap


def paint_ground(leaf, tint, accent):
    """A pale tinted ground, deeper at both ends, with a soft glow in the middle."""
    w, h = leaf.image.size
    base = mix(tint, 0.05)
    end = mix(accent, 0.16, base)
    fade = 0.15 * w
    row = Image.new("RGB", (w, 1))
    for x in range(w):
        d = min(x, w - 1 - x)
        k = max(0.0, 1.0 - d / fade)
        row.putpixel((x, 0), tuple(round(b + (e - b) * k * k) for b, e in zip(base, end)))
    leaf.image.paste(row.resize((w, h), Image.NEAREST))

    # Glow: a radial gradient (white at the centre) used as a paste mask.
    glow_box = (leaf.x(45), leaf.y(8), leaf.x(135), leaf.y(72))
    size = (glow_box[2] - glow_box[0], glow_box[3] - glow_box[1])
    mask = Image.radial_gradient("L").resize(size, Image.BILINEAR)
    mask = mask.point(lambda v: max(0, 255 - v * 255 // 128) * 70 // 255)
    leaf.image.paste(Image.new("RGB", size, mix(tint, 0.14)), glow_box[:2], mask)

    # A few fine waves across the middle, as on a security ground.
    wave = mix(tint, 0.16, base)
    for i in range(5):
        centre = 48 + i * 3.2
        points = []
        for step in range(0, 361):
            xm = 4 + step * (172 / 360)
            ym = centre + 6 * math.sin(xm / 14 + i * 0.9) + 2 * math.sin(xm / 5.5 + i)
            points.append((leaf.x(xm), leaf.y(ym)))
        leaf.draw.line(points, fill=wave, width=3)

    # The code line's band is kept clean.
    leaf.draw.rectangle((0, leaf.y(CLEAR_BAND_TOP), w - 1, h - 1), fill=mix(tint, 0.02))

    # Frame and a thin coloured edge at the top and bottom.
    leaf.box(0.6, 0.6, LEAF_WIDTH_MM - 1.2, LEAF_HEIGHT_MM - 1.2, mix(tint, 0.35), None, 0.2, 1.2)
    leaf.draw.rectangle((0, 0, w - 1, leaf.y(0.6) - 1), fill=mix(tint, 0.45))
    leaf.draw.rectangle((0, leaf.y(LEAF_HEIGHT_MM - 0.6), w - 1, h - 1), fill=mix(accent, 0.45))


def draw_heading(leaf, heading, tint, is_standard):
    """The bank's name in plain bold capitals, shrunk to fit between crossing and date."""
    left, right, top = 54.0, 116.0, 4.0
    name = heading.upper()
    size = 4.6
    font = leaf.font(SANS_BOLD, size)
    while font.getlength(name) > leaf.x(right) - leaf.x(left) and size > 2.0:
        size -= 0.1
        font = leaf.font(SANS_BOLD, round(size, 1))
    colour = mix(tint, 0.85, (40, 40, 40))
    leaf.text(left, top + 4.6 * 0.82, name, font, colour)
    caption = "CTS STANDARD CHEQUE \u2022 SRI LANKA" if is_standard else "CHEQUE \u2022 SRI LANKA"
    leaf.text(left, top + 4.6 + 2.6, caption, leaf.font(SANS, 1.5), PALE_INK, spacing_mm=0.35)


def draw_date_boxes(leaf):
    letters = "DDMMYYYY"
    small = leaf.font(SANS_BOLD, 1.5)
    digit = leaf.font(MONO, 4.6)
    for i, letter in enumerate(letters):
        left = DATE_X + i * DATE_PITCH
        centre = left + DATE_BOX_WIDTH / 2
        leaf.box(left, DATE_Y, DATE_BOX_WIDTH, DATE_BOX_HEIGHT, INK, WHITE, 0.2, 0.3)
        leaf.text(centre, DATE_Y - 0.5, letter, small, PALE_INK, anchor="ms")
    # The century is printed on the leaf; the program leaves these two boxes empty.
    for i, pre in ((4, "2"), (5, "0")):
        centre = DATE_X + i * DATE_PITCH + DATE_BOX_WIDTH / 2
        leaf.text(centre, DATE_Y + DATE_BOX_HEIGHT / 2, pre, digit, PREPRINT, anchor="mm")


def draw_payee_and_words(leaf):
    # Small enough that "Rupees" ends before the words start at 18 mm.
    label = leaf.font(SANS_BOLD, 2.2)
    payee_line = PAYEE_Y + PAYEE_BAND
    leaf.text(LEFT_MARGIN, payee_line - 0.6, "Pay", label, INK)
    leaf.hline(LEFT_MARGIN, PAYEE_LINE_END, payee_line, INK)
    leaf.text(PAYEE_LINE_END, payee_line - 0.6, "OR BEARER", leaf.font(SANS_BOLD, 1.7), INK, anchor="rs")

    leaf.text(LEFT_MARGIN, WORDS_FIRST_LINE - 0.6, "Rupees", label, INK)
    leaf.hline(LEFT_MARGIN, WORDS_LINE_END, WORDS_FIRST_LINE, INK)
    leaf.hline(LEFT_MARGIN, WORDS_LINE_END, WORDS_SECOND_LINE, INK)


def draw_amount_box(leaf):
    left, top, width, height = AMOUNT_BOX
    leaf.text(left - 0.8, top + height / 2, "Rs.", leaf.font(MONO_BOLD, 3.0), INK, anchor="rm")
    leaf.box(left, top, width, height, INK, WHITE, 0.3, 0.8)


def draw_signature(leaf):
    x0, x1, y = SIGNATURE
    leaf.hline(x0, x1, y, INK, 0.2)
    leaf.text((x0 + x1) / 2, y + 3.2, "AUTHORIZED SIGNATORY", leaf.font(SANS, 1.7), PALE_INK,
              anchor="ms", spacing_mm=0.2)


def code_groups(row):
    """Made-up numbers for the code line: cheque no., bank and branch, account, type."""
    return [
        ("transit", f"{100 + row:06d}"),
        ("on-us", f"99{row:02d} 000"),
        ("transit", f"{row:02d}00000000"),
        ("on-us", "00"),
    ]


def draw_code_line(leaf, row):
    font = leaf.font(MONO, 3.2)
    cell = font.getlength("0")
    pieces = []
    for mark, digits in code_groups(row):
        pieces += [(mark, cell), (None, cell), (digits, font.getlength(digits)), (None, cell)]
    pieces.pop()
    total = sum(width for _, width in pieces)
    x = leaf.image.width / 2 - total / 2
    baseline = leaf.y(CODE_LINE_BOTTOM - 0.5)
    colour = (55, 55, 55)
    cap = leaf.y(2.3)
    for content, width in pieces:
        if content in ("transit", "on-us"):
            draw_code_mark(leaf.draw, content, round(x), baseline, round(width), cap, colour)
        elif content:
            leaf.draw.text((round(x), baseline), content, font=font, fill=colour, anchor="ls")
        x += width


def draw_code_mark(draw, kind, left, baseline, width, height, colour):
    """The two delimiters of the code line, drawn as plain bars and squares."""
    bar = max(2, width // 5)
    square = max(3, width // 3)
    top = baseline - height
    if kind == "transit":
        draw.rectangle((left, top, left + bar, baseline), fill=colour)
        right = left + width - square
        draw.rectangle((right, top, right + square, top + square), fill=colour)
        draw.rectangle((right, baseline - square, right + square, baseline), fill=colour)
    else:
        draw.rectangle((left, top, left + square, top + square), fill=colour)
        draw.rectangle((left, baseline - square, left + square, baseline), fill=colour)
        draw.rectangle((left + width - bar, top, left + width, baseline), fill=colour)


def draw_leaf(row, heading, tint, accent):
    image = Image.new("RGB", IMAGE_SIZE, WHITE)
    leaf = Leaf(image)
    paint_ground(leaf, tint, accent)
    draw_heading(leaf, heading, tint, is_standard=(row == 1))
    draw_date_boxes(leaf)
    draw_payee_and_words(leaf)
    draw_amount_box(leaf)
    draw_signature(leaf)
    draw_code_line(leaf, row)
    return image


def encode(image):
    buffer = io.BytesIO()
    image.save(buffer, "JPEG", **JPEG_OPTIONS)
    return buffer.getvalue()


def main(argv):
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    output = pathlib.Path(argv[1]) if len(argv) == 2 else DEFAULT_OUTPUT
    output.mkdir(parents=True, exist_ok=True)
    for row, (file_name, heading, tint, accent) in enumerate(BANKS, start=1):
        data = encode(draw_leaf(row, heading, tint, accent))
        (output / file_name).write_bytes(data)
        print(f"{len(data):>8}  {file_name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
