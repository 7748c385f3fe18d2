#!/usr/bin/python3
"""Draw the site's icons (web/page/site/): the clock face with its two hands, as the
SVG the page and the manifest name, and as the PNGs a phone's home screen takes: 192
and 512 for the manifest, the same at 512 for a mask (the whole square filled, the
drawing inside the circle a launcher may cut it to), and Apple's 180 touch icon.

The drawing is the shapes below, in the SVG's 64-unit square, so every picture is
the same face. Each PNG is drawn large and scaled down, so its edges are smooth.

Needs: python3-pil.  Run with Debian's python3.
"""
import math
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.join(ROOT, "web", "page", "site")

UNITS = 64
CENTRE = (32, 32)
BACKGROUND = "#000"
FACE = {"radius": 22, "width": 4, "colour": "#fff"}
HANDS = {"width": 4, "colour": "#f33", "tips": [(32, 15), (42, 40)]}

# A launcher may cut a maskable icon to any shape holding the circle of 40 % of its
# width round its centre: the face is drawn smaller there, well inside it.
MASK_SAFE_RADIUS = 0.4
MASK_SCALE = 0.8
# Drawn at this many times the size, then scaled down.
SUPERSAMPLE = 8

# (file, width in pixels, scale of the drawing about its centre)
PNGS = [
    ("icon-192.png", 192, 1.0),
    ("icon-512.png", 512, 1.0),
    ("icon-maskable-512.png", 512, MASK_SCALE),
    ("apple-touch-icon.png", 180, 1.0),
]


def svg():
    """The drawing as the page's icon.svg."""
    hands = "".join(f"M{CENTRE[0]} {CENTRE[1]}" + ("V%d" % y if x == CENTRE[0] else
                                                  "l%d %d" % (x - CENTRE[0], y - CENTRE[1]))
                    for x, y in HANDS["tips"])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {UNITS} {UNITS}">\n'
            f'  <rect width="{UNITS}" height="{UNITS}" fill="{BACKGROUND}"/>\n'
            f'  <circle cx="{CENTRE[0]}" cy="{CENTRE[1]}" r="{FACE["radius"]}" fill="none" '
            f'stroke="{FACE["colour"]}" stroke-width="{FACE["width"]}"/>\n'
            f'  <path d="{hands}" stroke="{HANDS["colour"]}" stroke-width="{HANDS["width"]}" '
            f'stroke-linecap="square"/>\n'
            "</svg>\n")


def bar(start, end, width):
    """A stroke from START to END with square caps, as a polygon's corners."""
    length = math.dist(start, end)
    along = ((end[0] - start[0]) / length, (end[1] - start[1]) / length)
    across = (-along[1] * width / 2, along[0] * width / 2)
    cap = (along[0] * width / 2, along[1] * width / 2)
    first = (start[0] - cap[0], start[1] - cap[1])
    last = (end[0] + cap[0], end[1] + cap[1])
    return [(first[0] + across[0], first[1] + across[1]), (last[0] + across[0], last[1] + across[1]),
            (last[0] - across[0], last[1] - across[1]), (first[0] - across[0], first[1] - across[1])]


def png(size, scale):
    """The drawing SIZE pixels square, scaled by SCALE about its centre."""
    big = size * SUPERSAMPLE
    unit = big / UNITS * scale
    at = lambda point: (big / 2 + (point[0] - CENTRE[0]) * unit, big / 2 + (point[1] - CENTRE[1]) * unit)
    image = Image.new("RGB", (big, big), BACKGROUND)
    draw = ImageDraw.Draw(image)
    outer = (FACE["radius"] + FACE["width"] / 2) * unit
    middle = at(CENTRE)
    draw.ellipse([middle[0] - outer, middle[1] - outer, middle[0] + outer, middle[1] + outer],
                 outline=FACE["colour"], width=round(FACE["width"] * unit))
    for tip in HANDS["tips"]:
        draw.polygon(bar(at(CENTRE), at(tip), HANDS["width"] * unit), fill=HANDS["colour"])
    return image.resize((size, size), Image.LANCZOS)


def reach(scale):
    """How far from the centre the drawing goes, as a share of the icon's width."""
    face = FACE["radius"] + FACE["width"] / 2
    hands = max(math.dist(CENTRE, tip) + HANDS["width"] / math.sqrt(2) for tip in HANDS["tips"])
    return max(face, hands) * scale / UNITS


def main():
    assert reach(MASK_SCALE) < MASK_SAFE_RADIUS, "the mask's face must sit inside its safe circle"
    with open(os.path.join(SITE, "icon.svg"), "w") as out:
        out.write(svg())
    for name, size, scale in PNGS:
        png(size, scale).save(os.path.join(SITE, name), optimize=True)


if __name__ == "__main__":
    main()
