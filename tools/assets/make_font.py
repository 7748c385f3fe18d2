#!/usr/bin/python3
"""Build the game's blocky 8x8 font from Debian's fonts-sixtyfour.

The source font draws every pixel run as a rounded bar (components
pixel.1 .. pixel.8 on a 128-unit grid) and is 1.5x too wide for our
layout.  We flatten each glyph into plain squares and then make the em
1.5x bigger, so one font pixel is exactly 2 px at 24 pt and 4 px at 48 pt.

Needs: python3-fontforge, fonts-sixtyfour.  Run with Debian's python3.
"""
import os
import re
import sys

# Fixed timestamps, so reruns give the same bytes.
os.environ.setdefault("SOURCE_DATE_EPOCH", "0")

import fontforge  # noqa: E402
import psMat  # noqa: E402

SRC_FONT = "/usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf"
SRC_COPYRIGHT = "/usr/share/doc/fonts-sixtyfour/copyright"

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "fonts", "Commodore 64")
OUT_FONT = os.path.join(OUT_DIR, "Commodore-64-v621c.TTF")
OUT_LICENCE = os.path.join(OUT_DIR, "OFL.txt")

# Our own name: OFL derivatives must not carry the original's name.
FAMILY = "Orchard Eight"
PS_NAME = "OrchardEight-Regular"

UNIT = 128          # one font pixel in the source grid
OLD_EM = 1024
NEW_EM = 1536       # 128 units -> 2 px at 24 pt (24 px per em)
ASCENT = 7 * UNIT   # rows above the baseline
DESCENT = 1 * UNIT  # one row of descender

PIXEL_RE = re.compile(r"^pixel\.([1-8])$")


def pixel_rects(font, name, dx=0, dy=0, depth=0):
    """All pixel runs of a glyph, following nested references."""
    if depth > 8:
        raise RuntimeError("reference loop in " + name)
    g = font[name]
    if len(g.foreground) and not PIXEL_RE.match(name):
        raise RuntimeError("glyph %s has its own contours; expected only "
                           "pixel references" % name)
    rects = []
    for ref_name, m, _ in g.references:
        if m[:4] != (1.0, 0.0, 0.0, 1.0):
            raise RuntimeError("scaled reference in " + name)
        ox, oy = dx + m[4], dy + m[5]
        hit = PIXEL_RE.match(ref_name)
        if hit:
            if ox % UNIT or oy % UNIT:
                raise RuntimeError("off-grid pixel in " + name)
            rects.append((int(ox), int(oy), int(hit.group(1))))
        else:
            rects.extend(pixel_rects(font, ref_name, ox, oy, depth + 1))
    return rects


def to_blocks(rects):
    """Union of pixel runs as non-overlapping rectangles (x, y, w, h) in
    grid cells: maximal runs per row, runs stacked across rows merged.
    We avoid fontforge's removeOverlap: on touching squares it leaves
    stray off-grid control points, which blur at small sizes."""
    cells = set()
    for x, y, n in rects:
        for i in range(n):
            cells.add((x // UNIT + i, y // UNIT))
    runs = []
    for row in sorted({r for _, r in cells}):
        cols = sorted(c for c, r in cells if r == row)
        start = cols[0]
        for prev, c in zip(cols, cols[1:] + [None]):
            if c != prev + 1:
                runs.append((start, row, prev - start + 1))
                start = c
    blocks = []
    for x, y, w in runs:
        for b in blocks:
            if b[0] == x and b[2] == w and b[1] + b[3] == y:
                b[3] += 1
                break
        else:
            blocks.append([x, y, w, 1])
    return blocks


def draw_rects(glyph, rects):
    pen = glyph.glyphPen(replace=True)
    for x, y, w, h in to_blocks(rects) if rects else []:
        x0, y0, x1, y1 = x * UNIT, y * UNIT, (x + w) * UNIT, (y + h) * UNIT
        # Clockwise, as TrueType wants for filled contours.
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    pen = None


def licence_text():
    """The OFL as Debian ships it, with the copyright lines above it."""
    with open(SRC_COPYRIGHT, encoding="utf-8") as fh:
        text = fh.read()
    stanza = text.split("\n\n")[1]  # the 'Files: *' stanza
    holders, body, in_copy, in_body = [], [], False, False
    for line in stanza.splitlines():
        if line.startswith("Copyright:"):
            holders.append(line.split(":", 1)[1].strip())
            in_copy = True
        elif line.startswith("License:"):
            in_copy, in_body = False, True
        elif in_copy and line.startswith(" "):
            holders.append(line.strip())
        elif in_body:
            body.append("" if line.strip() == "." else line[1:].rstrip())
    head = ["Copyright (c) " + h for h in holders]
    head.append("Modified for Hollow Orchard (squared pixels, 2/3 scale, "
                "renamed \"%s\")." % FAMILY)
    return "\n".join(head) + "\n\n" + "\n".join(body).strip() + "\n", holders


def main():
    font = fontforge.open(SRC_FONT)
    if font.em != OLD_EM:
        sys.exit("unexpected source em %d" % font.em)

    names = [g.glyphname for g in font.glyphs()]
    pixel_names = [n for n in names if PIXEL_RE.match(n)]
    flat = {n: pixel_rects(font, n) for n in names if n not in pixel_names}
    for name, rects in flat.items():
        g = font[name]
        width = g.width
        g.references = ()
        draw_rects(g, rects)
        g.width = width
    for n in pixel_names:
        font.removeGlyph(n)

    # Growing the em scales outlines by 1.5; shrink them back so the pixel
    # grid stays at 128 units and every point stays an integer.
    font.em = NEW_EM
    shrink = psMat.scale(OLD_EM / NEW_EM)
    for g in font.glyphs():
        width = g.width
        g.transform(shrink)
        g.width = round(width * OLD_EM / NEW_EM)
        g.round()

    # Line height = 8 font pixels, like the original proportions.
    font.hhea_ascent_add = font.os2_typoascent_add = False
    font.hhea_descent_add = font.os2_typodescent_add = False
    font.os2_winascent_add = font.os2_windescent_add = False
    font.hhea_ascent = font.os2_typoascent = font.os2_winascent = ASCENT
    font.hhea_descent = font.os2_typodescent = -DESCENT
    font.os2_windescent = DESCENT
    font.hhea_linegap = font.os2_typolinegap = 0

    licence, holders = licence_text()
    copyright_line = "Copyright (c) " + "; ".join(holders) + \
        ". Modified for Hollow Orchard."
    font.fontname = PS_NAME
    font.familyname = FAMILY
    font.fullname = FAMILY + " Regular"
    font.copyright = copyright_line
    font.version = "1.000"
    font.sfnt_names = ()
    lang = "English (US)"
    for key, value in (
            ("Copyright", copyright_line),
            ("Family", FAMILY),
            ("SubFamily", "Regular"),
            ("UniqueID", FAMILY + " Regular 1.000"),
            ("Fullname", FAMILY + " Regular"),
            ("Version", "Version 1.000"),
            ("PostScriptName", PS_NAME),
            ("Preferred Family", FAMILY),
            ("Preferred Styles", "Regular"),
            ("License", "This Font Software is licensed under the SIL Open "
                        "Font License, Version 1.1."),
            ("License URL", "https://openfontlicense.org"),
    ):
        font.appendSFNTName(lang, key, value)

    os.makedirs(OUT_DIR, exist_ok=True)
    font.generate(OUT_FONT, flags=("opentype", "omit-instructions",
                                   "no-FFTM-table"))
    with open(OUT_LICENCE, "w", encoding="utf-8") as fh:
        fh.write(licence)
    print("wrote", OUT_FONT)


if __name__ == "__main__":
    main()
