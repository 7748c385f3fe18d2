#!/usr/bin/python3
"""Draw the ten clock-hand overlays (assets/images/time/*hand.png).

Each image is the full 768x480 window, pure red (the colour key) except for
one hand from the clock centre to a position marker: a white bar with a
black outline, so it shows over both the black face and the white markers.
Only exact red, white and black are used; any blended edge pixel would show
as a pink fringe around the keyed-out red.

Needs: python3-pil.  Run with Debian's python3.
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "images", "time")

SIZE = (768, 480)
CENTRE = (384, 240)
RED, WHITE, BLACK = (255, 0, 0), (255, 255, 255), (0, 0, 0)
# Saved with a three-colour palette: a quarter of the pixel data of RGB to inflate
# and unfilter at start-up, and the same colours once converted for the window.
PALETTE = [RED, WHITE, BLACK]

# Position name and top-left corner of its 10x10 marker, clockwise from top.
POSITIONS = [
    ("life", (379, 35)),
    ("born", (496, 73)),
    ("work", (569, 173)),
    ("play", (569, 296)),
    ("shop", (496, 396)),
    ("quit", (378, 435)),
    ("fuck", (261, 396)),
    ("kids", (188, 296)),
    ("pray", (188, 173)),
    ("dead", (261, 73)),
]

BAR = 5      # white bar width
EDGE = 2     # black outline around it
HUB = 7      # radius of the white hub at the centre


def disc(draw, centre, radius, colour):
    x, y = centre
    draw.ellipse((x - radius, y - radius, x + radius, y + radius), fill=colour)


def draw_hand(tip):
    img = Image.new("P", SIZE, PALETTE.index(RED))
    img.putpalette([channel for colour in PALETTE for channel in colour])
    d = ImageDraw.Draw(img)  # plain draw: no antialiasing
    cap = BAR // 2
    # Outline first, then the white body on top of it.
    for colour, grow in ((BLACK, EDGE), (WHITE, 0)):
        index = PALETTE.index(colour)
        d.line((CENTRE, tip), fill=index, width=BAR + 2 * grow)
        disc(d, tip, cap + grow, index)
        disc(d, CENTRE, HUB + grow, index)
    return img


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, (x, y) in POSITIONS:
        tip = (x + 5, y + 5)  # centre of the marker
        img = draw_hand(tip)
        colours = {c for _, c in img.convert("RGB").getcolors(maxcolors=16) or []}
        assert colours <= {RED, WHITE, BLACK}, (name, colours)
        img.save(os.path.join(OUT_DIR, name + "hand.png"), optimize=True)
    print("wrote", len(POSITIONS), "hands to", OUT_DIR)


if __name__ == "__main__":
    main()
