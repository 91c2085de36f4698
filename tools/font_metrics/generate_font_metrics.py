#!/usr/bin/env python3
"""Turns Adobe's AFM files of the standard PDF fonts into C++ tables.

The PDF writer references Helvetica, Helvetica-Bold and Courier-Bold by name
and never embeds them, but it still has to know how wide each character is
(to centre and to break lines) and which characters the fonts can show under
WinAnsiEncoding. This script reads those facts from Adobe's own AFM files:
advance widths and kerning pairs, re-indexed by WinAnsiEncoding byte.

Glyph names become Unicode through the Adobe Glyph List (fontTools.agl) and
Unicode becomes a WinAnsiEncoding byte through Python's cp1252 codec; a
glyph that lands on no byte is left out, and so is every byte that cp1252
leaves undefined. Nothing is typed in by hand.

Usage: generate_font_metrics.py AFM_DIR OUTPUT_CPP
"""

import html.parser
import pathlib
import sys

from fontTools import agl

# (AFM file stem, C++ name prefix of its tables). The order is the order of the
# tables in the generated file.
FONTS = (
    ("Helvetica", "kHelvetica"),
    ("Helvetica-Bold", "kHelveticaBold"),
    ("Courier-Bold", "kCourierBold"),
)

NO_GLYPH = -1


class NoticeText(html.parser.HTMLParser):
    """Collects the visible text of Adobe's MustRead.html (the licence notice)."""

    def __init__(self):
        super().__init__()
        self.parts = []
        self._hidden = 0

    def handle_starttag(self, tag, attrs):
        # The page pads its layout with white-on-white filler words.
        if tag == "font" and ("color", "white") in attrs:
            self._hidden += 1

    def handle_endtag(self, tag):
        if tag == "font" and self._hidden:
            self._hidden -= 1

    def handle_data(self, data):
        if not self._hidden and data.strip():
            self.parts.append(" ".join(data.split()))


def read_notice(afm_dir):
    parser = NoticeText()
    parser.feed((afm_dir / "MustRead.html").read_text(encoding="iso-8859-1"))
    # The page's title is the first text; the paragraph is what must be kept.
    paragraphs = [p for p in parser.parts if len(p) > 80]
    if len(paragraphs) != 1:
        raise SystemExit("MustRead.html: expected one notice paragraph, found %d" % len(paragraphs))
    return paragraphs[0]


def win_ansi_unicode():
    """Unicode of each WinAnsiEncoding byte, None where cp1252 defines none."""
    table = []
    for code in range(256):
        try:
            table.append(ord(bytes([code]).decode("cp1252")))
        except UnicodeDecodeError:
            table.append(None)
    return table


def win_ansi_code(glyph_name, unicode_to_code):
    text = agl.toUnicode(glyph_name)
    if len(text) != 1:
        return None
    return unicode_to_code.get(ord(text))


class Afm:
    def __init__(self, path):
        self.path = path
        self.header = {}
        self.comments = []
        self.widths = {}  # glyph name -> advance width
        self.kerning = []  # (left name, right name, adjustment)
        for line in path.read_text(encoding="latin-1").splitlines():
            self._read_line(line.strip())
        if "FontName" not in self.header or not self.widths:
            raise SystemExit("%s: not an AFM file with character metrics" % path)

    def _read_line(self, line):
        if line.startswith("C "):
            fields = dict(self._fields(line))
            self.widths[fields["N"]] = int(float(fields["WX"]))
        elif line.startswith("KPX "):
            _, left, right, value = line.split()
            self.kerning.append((left, right, int(float(value))))
        elif line.startswith("Comment "):
            self.comments.append(line[len("Comment "):])
        elif " " in line:
            key, value = line.split(" ", 1)
            self.header.setdefault(key, value.strip())

    @staticmethod
    def _fields(line):
        for item in line.split(";"):
            words = item.split(None, 1)
            if len(words) == 2:
                yield words[0], words[1].strip()


def code_widths(afm, unicode_to_code):
    widths = [NO_GLYPH] * 256
    for name, width in afm.widths.items():
        code = win_ansi_code(name, unicode_to_code)
        if code is None:
            continue
        if widths[code] not in (NO_GLYPH, width):
            raise SystemExit("%s: two glyphs of different widths for byte %d" % (afm.path, code))
        widths[code] = width
    return widths


def code_kerning(afm, unicode_to_code, widths):
    pairs = {}
    for left, right, value in afm.kerning:
        left_code = win_ansi_code(left, unicode_to_code)
        right_code = win_ansi_code(right, unicode_to_code)
        if left_code is None or right_code is None or value == 0:
            continue
        if widths[left_code] == NO_GLYPH or widths[right_code] == NO_GLYPH:
            continue
        pairs[(left_code, right_code)] = value
    return sorted((left, right, value) for (left, right), value in pairs.items())


def comment_block(text, width=78):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width - 3:
            lines.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    if line:
        lines.append(line)
    return ["// " + l for l in lines]


def generate(afm_dir):
    unicode_of_code = win_ansi_unicode()
    unicode_to_code = {u: c for c, u in enumerate(unicode_of_code) if u is not None}
    notice = read_notice(afm_dir)
    fonts = [(Afm(afm_dir / (stem + ".afm")), name) for stem, name in FONTS]

    out = [
        "// Generated by tools/font_metrics/generate_font_metrics.py at build time.",
        "// Do not edit; change the generator instead.",
        "//",
        "// MODIFIED FROM THE ORIGINAL: the tables below are derived from Adobe's",
        "// Core 14 AFM files " + ", ".join(s + ".afm" for s, _ in FONTS) + ".",
        "// Only advance widths, kerning pairs, the ascender and the descender are",
        "// kept, and glyphs are re-indexed by WinAnsiEncoding byte (via the Adobe",
        "// Glyph List and the cp1252 code page); glyphs with no WinAnsiEncoding",
        "// byte are dropped. The AFM files' own notices:",
        "//",
    ]
    for afm, _ in fonts:
        out.append("// " + afm.header["FontName"] + ":")
        # The Notice line repeats the copyright comment and adds the trademark.
        notices = [afm.header["Notice"]] if "Notice" in afm.header else [
            c for c in afm.comments if "Copyright" in c]
        for text in notices:
            out.extend("//   " + l[3:] for l in comment_block(text, 76))
    out += ["//", "// Adobe's notice from MustRead.html, which accompanies the AFM files:", "//"]
    out += comment_block(notice)
    out += [
        "",
        '#include "detail/font_metrics.hpp"',
        "",
        "namespace ledrimo::pdf::detail {",
        "namespace {",
        "",
    ]
    tables = []
    for afm, name in fonts:
        widths = code_widths(afm, unicode_to_code)
        kerning = code_kerning(afm, unicode_to_code, widths)
        tables.append((afm, name, widths, kerning))
        out.append("// %s: %d kerning pairs between WinAnsiEncoding characters."
                   % (afm.header["FontName"], len(kerning)))
        if kerning:
            out.append("constexpr KernPair %sKerning[] = {" % name)
            for start in range(0, len(kerning), 6):
                out.append("    " + " ".join("{%d, %d, %d}," % pair for pair in kerning[start:start + 6]))
            out.append("};")
        out.append("")
    out += ["}  // namespace", ""]

    for afm, name, widths, kerning in tables:
        out.append("const FontMetrics %sMetrics = {" % name)
        out.append('    "%s",' % afm.header["FontName"])
        out.append("    {{")
        for start in range(0, 256, 16):
            out.append("        " + " ".join("%d," % w for w in widths[start:start + 16]))
        out.append("    }},")
        out.append("    %s," % ("std::span<const KernPair>(%sKerning)" % name if kerning else "{}"))
        out.append("    %d," % int(float(afm.header["Ascender"])))
        out.append("    %d," % int(float(afm.header["Descender"])))
        out.append("};")
        out.append("")

    out.append("// The Unicode character of each WinAnsiEncoding byte; 0 where cp1252 defines none.")
    out.append("const std::array<char32_t, 256> kWinAnsiUnicode = {{")
    for start in range(0, 256, 8):
        out.append("    " + " ".join("0x%04X," % (u or 0) for u in unicode_of_code[start:start + 8]))
    out.append("}};")
    out += ["", "}  // namespace ledrimo::pdf::detail", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: generate_font_metrics.py AFM_DIR OUTPUT_CPP")
    text = generate(pathlib.Path(argv[1]))
    output = pathlib.Path(argv[2])
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
