#!/usr/bin/python3
"""Writes fonts/KelmarithFont.ttf, the glyph font every view draws its icons and astrological
glyphs with.

Base: Font Awesome 4.7 (Debian fonts-font-awesome), whose icons keep their code points
U+F000-U+F2E0. Added on top:
- astrological glyphs from U+F500, copied from Noto Sans Symbols, Noto Sans Symbols2 and
  Noto Sans Math (Debian fonts-noto-core) and fitted to one box, so signs, points and aspects
  come out the same size whatever their source font;
- shapes Unicode lacks, composed here: the quintile family ("Q", "bQ", a circled 7), the
  page icons of the main window (U+F527-U+F52E) and the list-style glyphs (U+F534-U+F537);
- Latin text (Basic Latin, Latin-1 and common punctuation) from Noto Sans, so that texts drawn
  in this font ("Asc", degree positions, aspect names) keep one look;
- the degree mark U+F526, the same glyph as the degree sign U+00B0.
Each copied astrological glyph is also the glyph of the Unicode character it was copied from
(U+2648 Aries and so on), and the degree mark that of U+00B0: a PDF maps each glyph back to the
lowest character that shows it, so a position printed in this font reads as "12°34'" and a sign
as its Unicode symbol in the PDF's text, not as private-use characters.
Font Awesome's empty placeholders go first; one of them sits at U+F500, where the signs start.

The family is renamed "KelmarithFont": both sources are under the SIL Open Font License 1.1,
whose reserved-name rule keeps "Font Awesome" and "Noto" off a modified font. Their copyright
notices and the licence text go into the name table.

Needs the Debian packages python3-fonttools, fonts-font-awesome and fonts-noto-core; run it with
the system Python: /usr/bin/python3 tools/make_glyph_font.py
"""
import math
import sys
from pathlib import Path

from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen, RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

FAMILY = "KelmarithFont"
VERSION = "1.000"
FONT_AWESOME = Path("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf")
FONT_AWESOME_COPYRIGHT = Path("/usr/share/doc/fonts-font-awesome/copyright")
NOTO_DIR = Path("/usr/share/fonts/truetype/noto")
NOTO_SANS = "NotoSans-Regular.ttf"
SYMBOLS = "NotoSansSymbols-Regular.ttf"
SYMBOLS2 = "NotoSansSymbols2-Regular.ttf"
MATH = "NotoSansMath-Regular.ttf"
OUTPUT = Path(__file__).resolve().parent.parent / "fonts" / "KelmarithFont.ttf"

# Font Awesome: 1792 units per em, ascent 1536, descent 256; its icons are centred 640 units
# above the baseline, which is also half the cap height of the Latin text below.
GLYPH_CENTRE_Y = 640
GLYPH_HEIGHT = 1280          # a sign or point glyph is as tall as a capital letter
GLYPH_MAX_WIDTH = 1600
GLYPH_SIDE_BEARING = 96
FIXED_TIMESTAMP = 3_900_000_000  # seconds since 1904: the file is the same on every run

# Astrological glyphs copied from Noto: code point, glyph name, source font, source character,
# size relative to the common box (glyphs drawn small in their source keep a little of that).
COPIED = [
    (0xF500, "aries", SYMBOLS, 0x2648, 1.0),
    (0xF501, "taurus", SYMBOLS, 0x2649, 1.0),
    (0xF502, "gemini", SYMBOLS, 0x264A, 1.0),
    (0xF503, "cancer", SYMBOLS, 0x264B, 1.0),
    (0xF504, "leo", SYMBOLS, 0x264C, 1.0),
    (0xF505, "virgo", SYMBOLS, 0x264D, 1.0),
    (0xF506, "libra", SYMBOLS, 0x264E, 1.0),
    (0xF507, "scorpio", SYMBOLS, 0x264F, 1.0),
    (0xF508, "sagittarius", SYMBOLS, 0x2650, 1.0),
    (0xF509, "capricorn", SYMBOLS, 0x2651, 1.0),
    (0xF50A, "aquarius", SYMBOLS, 0x2652, 1.0),
    (0xF50B, "pisces", SYMBOLS, 0x2653, 1.0),
    (0xF50C, "sun", SYMBOLS2, 0x2609, 1.0),
    (0xF50E, "mercury", SYMBOLS, 0x263F, 1.0),
    (0xF50F, "venus", SYMBOLS, 0x2640, 1.0),
    (0xF510, "mars", SYMBOLS, 0x2642, 1.0),
    (0xF511, "jupiter", SYMBOLS, 0x2643, 1.0),
    (0xF512, "saturn", SYMBOLS, 0x2644, 1.0),
    (0xF513, "uranus", SYMBOLS, 0x2645, 1.0),
    (0xF514, "neptune", SYMBOLS, 0x2646, 1.0),
    (0xF515, "pluto", SYMBOLS2, 0x2BD3, 1.0),
    (0xF516, "descendingnode", SYMBOLS, 0x260B, 1.0),
    (0xF517, "conjunction", SYMBOLS, 0x260C, 1.0),
    (0xF518, "opposition", SYMBOLS, 0x260D, 1.0),
    (0xF519, "square", SYMBOLS2, 0x25A1, 0.85),
    (0xF51A, "trine", SYMBOLS2, 0x25B3, 0.85),
    (0xF51B, "sextile", SYMBOLS, 0x26B9, 0.9),
    (0xF51C, "semisquare", MATH, 0x2220, 0.85),
    (0xF51D, "sesquiquadrate", SYMBOLS, 0x26BC, 1.0),
    (0xF51E, "quincunx", SYMBOLS, 0x26BB, 0.9),
    (0xF51F, "semisextile", SYMBOLS, 0x26BA, 0.9),
    (0xF524, "ascendingnode", SYMBOLS, 0x260A, 1.0),
    (0xF530, "moon", SYMBOLS, 0x263D, 1.0),
    (0xF532, "lilith", SYMBOLS, 0x26B8, 1.0),
]

# Latin text copied at Noto Sans' own proportions.
TEXT_CHARACTERS = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
                   + [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                      0x20AC, 0x2122])
DEGREE_MARK = 0xF526

# Font Awesome icons that serve a page button as they stand.
PAGE_ICONS_AS_IS = {
    0xF528: 0xF201,  # ephemeris graph: line chart
    0xF52A: 0xF0CE,  # ephemeris table: table
    0xF52D: 0xF02F,  # chart (print page): printer
    0xF52E: 0xF0F6,  # report: text document
}
FA_CIRCLE = 0xF1DB
FA_GRID = 0xF00A
FA_CALENDAR = 0xF133
FA_STAR = 0xF005
FA_LIST = 0xF0CA


class Outline:
    """A glyph outline with its components resolved, in the units of its source font."""

    def __init__(self, recording):
        self.recording = recording

    @classmethod
    def of(cls, font, code_point):
        glyph_set = font.getGlyphSet()
        name = font.getBestCmap()[code_point]
        pen = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(pen)
        return cls(pen)

    @classmethod
    def contours(cls, contour_list):
        pen = RecordingPen()
        for contour in contour_list:
            pen.value.extend(contour)
        return cls(pen)

    def split(self):
        """The single contours, each a list of pen operations."""
        result, current = [], []
        for op in self.recording.value:
            current.append(op)
            if op[0] in ("closePath", "endPath"):
                result.append(current)
                current = []
        return result

    def bounds(self):
        pen = BoundsPen(None)
        self.recording.replay(pen)
        return pen.bounds

    def draw(self, pen, transform=(1, 0, 0, 1, 0, 0)):
        self.recording.replay(TransformPen(pen, transform))

    def transformed(self, transform):
        pen = RecordingPen()
        self.draw(pen, transform)
        return Outline(pen)


def contour_bounds(contour):
    return Outline.contours([contour]).bounds()


def is_clockwise(contour):
    pen = AreaPen()
    Outline.contours([contour]).draw(pen)
    return pen.value < 0


def polygon(points, clockwise):
    """A closed polygon contour, turned to the wanted direction."""
    pen = RecordingPen()
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()
    contour = pen.value
    if is_clockwise(contour) != clockwise:
        reversed_pen = RecordingPen()
        pen.replay(ReverseContourPen(reversed_pen))
        contour = reversed_pen.value
    return contour


def bar(x0, y0, x1, y1, width, clockwise):
    """A straight stroke of the given width from (x0, y0) to (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)],
                   clockwise)


class GlyphFontBuilder:
    def __init__(self):
        self.font = TTFont(str(FONT_AWESOME), recalcTimestamp=False)
        self.sources = {}
        self.units_per_em = self.font["head"].unitsPerEm
        self.text_scale = self.units_per_em / self.source(NOTO_SANS)["head"].unitsPerEm
        self.cmap = dict(self.font.getBestCmap())
        self.glyph_order = list(self.font.getGlyphOrder())
        self.outer_clockwise = self.outer_orientation()

    def source(self, file_name):
        if file_name not in self.sources:
            self.sources[file_name] = TTFont(str(NOTO_DIR / file_name))
        return self.sources[file_name]

    def icon(self, code_point):
        return Outline.of(self.font, code_point)

    def outer_orientation(self):
        """Direction of Font Awesome's filled contours; added strokes must turn the same way so
        that where they overlap an icon's strokes the non-zero fill does not cancel out."""
        ring = self.icon(FA_CIRCLE).split()
        outer = max(ring, key=lambda c: contour_bounds(c)[2] - contour_bounds(c)[0])
        return is_clockwise(outer)

    def add_glyph(self, code_point, name, outline, advance):
        pen = TTGlyphPen(None)
        outline.draw(pen)
        glyph = pen.glyph()
        glyph.recalcBounds(self.font["glyf"])
        if name not in self.font["glyf"].glyphs:
            self.glyph_order.append(name)
        self.font["glyf"].glyphs[name] = glyph
        lsb = glyph.xMin if glyph.numberOfContours else 0
        self.font["hmtx"].metrics[name] = (round(advance), lsb)
        self.cmap[code_point] = name

    def add_fitted(self, code_point, name, outline, size=1.0):
        """Scales an outline into the common glyph box and centres it there."""
        x_min, y_min, x_max, y_max = outline.bounds()
        width, height = x_max - x_min, y_max - y_min
        scale = min(GLYPH_HEIGHT * size / height, GLYPH_MAX_WIDTH * size / width)
        advance = width * scale + 2 * GLYPH_SIDE_BEARING
        dx = GLYPH_SIDE_BEARING - x_min * scale
        dy = GLYPH_CENTRE_Y - (y_min + y_max) / 2 * scale
        self.add_glyph(code_point, name, outline.transformed((scale, 0, 0, scale, dx, dy)), advance)

    def drop_empty_placeholders(self):
        """Font Awesome maps some characters to empty leftovers, U+F500 among them, where the
        signs start. A character mapped to nothing would draw as a blank instead of falling
        back to another font, so all of them go; the Latin ones come back from Noto Sans."""
        glyf = self.font["glyf"]
        for code_point, name in list(self.cmap.items()):
            if glyf[name].numberOfContours == 0:
                del self.cmap[code_point]

    def add_text(self):
        noto = self.source(NOTO_SANS)
        noto_cmap = noto.getBestCmap()
        scale = self.text_scale
        for code_point in TEXT_CHARACTERS:
            if code_point not in noto_cmap:
                sys.exit(f"Noto Sans lacks U+{code_point:04X}")
            advance = noto["hmtx"][noto_cmap[code_point]][0] * scale
            outline = Outline.of(noto, code_point).transformed((scale, 0, 0, scale, 0, 0))
            self.add_glyph(code_point, f"uni{code_point:04X}", outline, advance)
        self.cmap[DEGREE_MARK] = self.cmap[0xB0]

    def add_copied(self):
        for code_point, name, source, character, size in COPIED:
            self.add_fitted(code_point, name, Outline.of(self.source(source), character), size)
            self.cmap[character] = name

    def letters(self, text, gap=0):
        """Noto Sans letters set side by side, in Noto units."""
        noto = self.source(NOTO_SANS)
        noto_cmap = noto.getBestCmap()
        pen, x = RecordingPen(), 0
        for character in text:
            outline = Outline.of(noto, ord(character))
            outline.draw(pen, (1, 0, 0, 1, x, 0))
            x += noto["hmtx"][noto_cmap[ord(character)]][0] + gap
        return Outline(pen)

    def add_quintiles(self):
        """Unicode has no Western quintile, biquintile or septile: "Q", "bQ" and a circled 7."""
        self.add_fitted(0xF520, "quintile", self.letters("Q"), 0.9)
        self.add_fitted(0xF521, "biquintile", self.letters("bQ", gap=-40), 1.0)
        seven = self.letters("7")
        x_min, y_min, x_max, y_max = seven.bounds()
        cx, cy = (x_min + x_max) / 2, (y_min + y_max) / 2
        radius = (y_max - y_min) * 0.78
        stroke = 80  # about the stem width of Noto Sans Regular
        clockwise = is_clockwise(seven.split()[0])  # the 7 is one filled contour
        outer = self.circle(cx, cy, radius, clockwise)
        inner = self.circle(cx, cy, radius - stroke, not clockwise)
        septile = Outline.contours(seven.split() + [outer, inner])
        self.add_fitted(0xF533, "septile", septile, 1.0)

    @staticmethod
    def circle(cx, cy, radius, clockwise, steps=48):
        points = [(cx + radius * math.cos(2 * math.pi * i / steps),
                   cy + radius * math.sin(2 * math.pi * i / steps)) for i in range(steps)]
        return polygon(points, clockwise)

    def add_page_icons(self):
        for code_point, icon in PAGE_ICONS_AS_IS.items():
            self.cmap[code_point] = self.cmap[icon]
        self.add_wheel_icon()
        self.add_aspect_grid_icon()
        self.add_forecast_icon()

    def add_wheel_icon(self):
        """Chart wheel (U+F52B): Font Awesome's thin ring, a smaller copy of it inside, and the
        twelve sign dividers across the band between the two."""
        ring = self.icon(FA_CIRCLE)
        x_min, y_min, x_max, y_max = ring.bounds()
        cx, cy = (x_min + x_max) / 2, (y_min + y_max) / 2
        outer_radius = (x_max - x_min) / 2
        inner_scale = 0.6
        inner = ring.transformed((inner_scale, 0, 0, inner_scale,
                                  cx * (1 - inner_scale), cy * (1 - inner_scale)))
        start, end = outer_radius * inner_scale - 40, outer_radius - 40
        contours = ring.split() + inner.split()
        for k in range(12):
            angle = k * math.pi / 6
            contours.append(bar(cx + start * math.cos(angle), cy + start * math.sin(angle),
                                cx + end * math.cos(angle), cy + end * math.sin(angle),
                                64, self.outer_clockwise))
        advance = self.font["hmtx"][self.cmap[FA_CIRCLE]][0]
        self.add_glyph(0xF52B, "pagewheel", Outline.contours(contours), advance)

    def add_aspect_grid_icon(self):
        """Aspect grid (U+F529): the lower-left half of Font Awesome's 3 by 3 grid, a staircase
        like the grid of aspects between points."""
        cells = self.icon(FA_GRID).split()
        boxes = [contour_bounds(c) for c in cells]
        columns = sorted({round(b[0]) for b in boxes})
        rows = sorted({round(b[1]) for b in boxes}, reverse=True)  # top row first
        kept = [c for c, b in zip(cells, boxes)
                if columns.index(round(b[0])) <= rows.index(round(b[1]))]
        advance = self.font["hmtx"][self.cmap[FA_GRID]][0]
        self.add_glyph(0xF529, "pageaspects", Outline.contours(kept), advance)

    def add_forecast_icon(self):
        """Forecast (U+F527): Font Awesome's empty calendar with Font Awesome's star on the page."""
        calendar = self.icon(FA_CALENDAR)
        parts = calendar.split()
        # the page is the largest contour inside the frame (the frame itself is the widest)
        by_area = sorted(parts, key=lambda c: (contour_bounds(c)[2] - contour_bounds(c)[0])
                         * (contour_bounds(c)[3] - contour_bounds(c)[1]), reverse=True)
        px_min, py_min, px_max, py_max = contour_bounds(by_area[1])
        star = self.icon(FA_STAR)
        sx_min, sy_min, sx_max, sy_max = star.bounds()
        scale = min(px_max - px_min, py_max - py_min) * 0.75 / max(sx_max - sx_min, sy_max - sy_min)
        dx = (px_min + px_max) / 2 - (sx_min + sx_max) / 2 * scale
        dy = (py_min + py_max) / 2 - (sy_min + sy_max) / 2 * scale
        placed = star.transformed((scale, 0, 0, scale, dx, dy))
        advance = self.font["hmtx"][self.cmap[FA_CALENDAR]][0]
        self.add_glyph(0xF527, "pageforecast", Outline.contours(parts + placed.split()), advance)

    def add_list_styles(self):
        """List styles of the text editor: Font Awesome's bulleted list with the bullets left out
        (U+F534), as they are (U+F535), as squares (U+F536) and as rings (U+F537)."""
        contours = self.icon(FA_LIST).split()
        boxes = [contour_bounds(c) for c in contours]
        left_edge = min(b[0] for b in boxes)
        bullets = [c for c, b in zip(contours, boxes) if b[0] == left_edge]
        lines = [c for c in contours if not any(c is b for b in bullets)]
        advance = self.font["hmtx"][self.cmap[FA_LIST]][0]
        squares, rings = [], []
        for bullet in bullets:
            x_min, y_min, x_max, y_max = contour_bounds(bullet)
            cx, cy, r = (x_min + x_max) / 2, (y_min + y_max) / 2, (x_max - x_min) / 2
            side = r * 0.85
            squares.append(polygon([(cx - side, cy - side), (cx - side, cy + side),
                                    (cx + side, cy + side), (cx + side, cy - side)],
                                   self.outer_clockwise))
            rings.append(self.circle(cx, cy, r, self.outer_clockwise))
            rings.append(self.circle(cx, cy, r * 0.55, not self.outer_clockwise))
        self.add_glyph(0xF534, "listnone", Outline.contours(lines), advance)
        self.cmap[0xF535] = self.cmap[FA_LIST]
        self.add_glyph(0xF536, "listsquare", Outline.contours(lines + squares), advance)
        self.add_glyph(0xF537, "listcircle", Outline.contours(lines + rings), advance)

    def drop_unmapped_glyphs(self):
        """Takes out the glyphs no character maps to any more (Font Awesome's placeholders)."""
        used = set(self.cmap.values()) | {".notdef", ".null", "nonmarkingreturn"}
        for name in [n for n in self.glyph_order if n not in used]:
            self.glyph_order.remove(name)
            del self.font["glyf"].glyphs[name]
            del self.font["hmtx"].metrics[name]
        # The glyph classes only said "every glyph is a base glyph"; without layout tables they
        # have no use, and they would have to follow every glyph added or removed.
        del self.font["GDEF"]

    def write_cmap(self):
        cmap = newTable("cmap")
        cmap.tableVersion = 0
        cmap.tables = []
        for platform, encoding in ((0, 3), (3, 1)):
            subtable = cmap_format_4(4)
            subtable.platformID, subtable.platEncID, subtable.language = platform, encoding, 0
            subtable.cmap = dict(sorted(self.cmap.items()))
            cmap.tables.append(subtable)
        self.font["cmap"] = cmap

    def set_metrics(self):
        noto_os2 = self.source(NOTO_SANS)["OS/2"]
        os2 = self.font["OS/2"]
        os2.sxHeight = round(noto_os2.sxHeight * self.text_scale)
        os2.sCapHeight = round(noto_os2.sCapHeight * self.text_scale)
        os2.achVendID = "NONE"
        glyf = self.font["glyf"]
        inked = [glyf[n] for n in self.glyph_order if glyf[n].numberOfContours]
        # line metrics stay Font Awesome's; only the clipping box follows accents and descenders
        os2.usWinAscent = max(os2.usWinAscent, max(g.yMax for g in inked))
        os2.usWinDescent = max(os2.usWinDescent, -min(g.yMin for g in inked))
        os2.recalcUnicodeRanges(self.font)
        # FontForge's record of when the original was edited says nothing about this file
        del self.font["FFTM"]
        head = self.font["head"]
        head.fontRevision = float(VERSION)
        head.created = head.modified = FIXED_TIMESTAMP

    def set_names(self):
        sources = [self.font] + [self.source(f) for f in (NOTO_SANS, SYMBOLS, SYMBOLS2, MATH)]
        copyrights = []
        for source in sources:
            notice = source["name"].getDebugName(0)
            if notice and notice not in copyrights:
                copyrights.append(notice)
        trademarks = []
        for source in sources[1:]:
            notice = source["name"].getDebugName(7)
            if notice and notice not in trademarks:
                trademarks.append(notice)
        records = {
            0: "Font Awesome 4.7: " + copyrights[0] + " Noto fonts: " + " ".join(copyrights[1:]),
            1: FAMILY,
            2: "Regular",
            3: f"{VERSION};{FAMILY}-Regular",
            4: FAMILY,
            5: f"Version {VERSION}",
            6: f"{FAMILY}-Regular",
            7: " ".join(trademarks),
            10: "Glyph font of Kelmarith: the icons of Font Awesome 4.7 at their code points, "
                "astrological glyphs from U+F500 taken from Noto Sans Symbols, Noto Sans Symbols2 "
                "and Noto Sans Math, Latin text from Noto Sans.",
            13: ofl_text(),
            14: "https://openfontlicense.org",
        }
        name = newTable("name")
        name.names = []
        for name_id, text in records.items():
            name.setName(text, name_id, 3, 1, 0x409)
            name.setName(text, name_id, 1, 0, 0)
        self.font["name"] = name

    def build(self):
        self.drop_empty_placeholders()
        self.add_text()
        self.add_copied()
        self.add_quintiles()
        self.add_page_icons()
        self.add_list_styles()
        self.drop_unmapped_glyphs()
        self.font.setGlyphOrder(self.glyph_order)
        self.font["glyf"].glyphOrder = self.glyph_order
        self.write_cmap()
        self.set_metrics()
        self.set_names()
        OUTPUT.parent.mkdir(exist_ok=True)
        self.font.save(str(OUTPUT))


def ofl_text():
    """The SIL Open Font License 1.1 as Debian ships it with Font Awesome, unwrapped."""
    lines = FONT_AWESOME_COPYRIGHT.read_text(encoding="utf-8").splitlines()
    starts = [i for i, line in enumerate(lines) if line == "License: OFL-1.1"]
    body = []
    for line in lines[starts[-1] + 1:]:
        if not line.startswith(" "):
            break
        body.append(line[1:])
    if not body:
        sys.exit(f"no OFL text in {FONT_AWESOME_COPYRIGHT}")
    paragraphs, current = [], []
    for line in body:
        if line == ".":
            paragraphs.append(" ".join(current))
            current = []
        else:
            current.append(line.strip())
    paragraphs.append(" ".join(current))
    return "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007\n\n" + "\n\n".join(paragraphs)


if __name__ == "__main__":
    GlyphFontBuilder().build()
    print(f"wrote {OUTPUT}")
