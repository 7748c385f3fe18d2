#!/usr/bin/python3
"""Draw the clock-hand overlays (assets/images/time/*hand.png), one per position,
write the face's hands and marker corners into their NOTES.md, and its count of
positions where the player's texts give it (the README, the man page, the metainfo).

Each image is the full 768x480 window, pure red (the colour key) except for
one hand from the clock centre to a position marker: a white bar with a
black outline, so it shows over both the black face and the white markers.
Only exact red, white and black are used; any blended edge pixel would show
as a pink fringe around the keyed-out red.

Needs: python3-pil.  Run with Debian's python3.
"""
import math
import os
import re
import struct
import textwrap

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
NOTES = os.path.join(ASSETS, "images", "time", "NOTES.md")
NOTES_WIDTH = 70
# Each says "its hand steps round ten positions", wrapped where the file wraps it.
TEXTS = [os.path.join(ROOT, path) for path in
         ("README.md", "packaging/hollow-orchard.6", "packaging/hollow-orchard.metainfo.xml.in")]
COUNT_SAID = re.compile(r"(its\s+hand\s+steps\s+round\s+)(\w+)(\s+positions)")
WORDS = ("zero one two three four five six seven eight nine ten eleven twelve thirteen "
         "fourteen fifteen sixteen seventeen eighteen nineteen twenty").split()

SIZE = (768, 480)
CENTRE = (384, 240)
RED, WHITE, BLACK = (255, 0, 0), (255, 255, 255), (0, 0, 0)
# Saved with a three-colour palette: a quarter of the pixel data of RGB to inflate
# and unfilter at start-up, and the same colours once converted for the window.
PALETTE = [RED, WHITE, BLACK]

# The face comes from the game's own tables, so a screen added to the clock gets its hand
# here with no edit: src/screens/screen_registry.h gives each tutorial's clock position and
# hand's file (LIFE at 0, QUIT opposite, as there), src/shell/asset_manifest.h LIFE's and
# QUIT's.
REGISTRY = os.path.join(ROOT, "src", "screens", "screen_registry.h")
MANIFEST = os.path.join(ROOT, "src", "shell", "asset_manifest.h")
ROW = re.compile(r'ScreenEntry\{[^"]*, "\w+", (\d+), "\w+", imageFile\("([^"]+)"\),')
ASSET = re.compile(r'AssetFile (\w+) = imageFile\("([^"]+)"\)')
RADIUS = 200
MARKER = 10
PI = 3.1415927410125732  # the game's single-precision pi, widened


def single(value):
    """Rounds to single precision, as the game's floats do."""
    return struct.unpack("f", struct.pack("f", value))[0]


def marker_corner(position, positions):
    """Top-left corner of a position's marker, computed as Time::markerRect does."""
    step = single(360.0 / positions)
    theta = single(single(position * step) * PI / 180.0)
    x = int(CENTRE[0] - MARKER // 2 + RADIUS * single(math.sin(theta)))
    y = int(CENTRE[1] - MARKER // 2 - RADIUS * single(math.cos(theta)))
    return x, y


def clock_face():
    """(hand file, marker corner) for every position of the face."""
    with open(MANIFEST) as f:
        files = dict(ASSET.findall(f.read()))
    with open(REGISTRY) as f:
        rows = [(int(position), hand) for position, hand in ROW.findall(f.read())]
    positions = len(rows) + 2
    hands = dict(rows)
    hands[0] = files["kLifeHand"]
    hands[positions // 2] = files["kQuitHand"]
    assert sorted(hands) == list(range(positions)), hands
    return [(hands[p], marker_corner(p, positions)) for p in range(positions)]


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


def write_notes(face):
    """Rewrites the NOTES.md paragraphs that list the hands and the markers' corners."""
    last = len(face) - 1
    hands = ", ".join("`%s`" % os.path.basename(path) for path, _ in face)
    corners = " ".join("(%d,%d)" % corner for _, corner in face)
    made = {
        "`": "%s: clock positions 0..%d." % (hands, last),
        "Marker top-left corners": "Marker top-left corners, positions 0..%d: %s." % (last, corners),
    }
    with open(NOTES) as f:
        paragraphs = f.read().split("\n\n")
    for start, text in made.items():
        found = [i for i, p in enumerate(paragraphs) if p.startswith(start)]
        assert len(found) == 1, (NOTES, start)
        paragraphs[found[0]] = textwrap.fill(text, NOTES_WIDTH, break_on_hyphens=False)
    with open(NOTES, "w") as f:
        f.write("\n\n".join(paragraphs))


def write_texts(positions):
    """Gives the face's count in words where each of the player's texts says it."""
    word = WORDS[positions] if positions < len(WORDS) else str(positions)
    for path in TEXTS:
        with open(path) as f:
            text = f.read()
        said, found = COUNT_SAID.subn(lambda m: m.group(1) + word + m.group(3), text)
        assert found == 1, (path, found)
        with open(path, "w") as f:
            f.write(said)


def main():
    face = clock_face()
    for path, (x, y) in face:
        tip = (x + MARKER // 2, y + MARKER // 2)  # centre of the marker
        img = draw_hand(tip)
        colours = {c for _, c in img.convert("RGB").getcolors(maxcolors=16) or []}
        assert colours <= {RED, WHITE, BLACK}, (path, colours)
        out = os.path.join(ASSETS, path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        img.save(out, optimize=True)
    write_notes(face)
    write_texts(len(face))
    print("wrote", len(face), "hands under", ASSETS, "and their", NOTES)


if __name__ == "__main__":
    main()
