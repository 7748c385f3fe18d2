#!/bin/bash
# Regenerate every generated asset: font, sound effects, clock hands and the site's icons.
# Its Debian packages are tools/setup.sh's assets group.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
hollow_setup assets

# Debian's python3: the fontforge and PIL modules live there.
PY=/usr/bin/python3

"$PY" tools/assets/make_font.py
bash tools/assets/make_sounds.sh
"$PY" tools/assets/make_hands.py
"$PY" tools/assets/make_icons.py
