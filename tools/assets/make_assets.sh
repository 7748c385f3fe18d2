#!/bin/bash
# Regenerate every generated asset: font, sound effects and clock hands.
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
