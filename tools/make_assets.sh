#!/bin/bash
# Regenerate every generated asset: font, sound effects and clock hands.
# Debian packages: python3-fontforge fonts-sixtyfour (font),
# sox libsox-fmt-all vorbis-tools (sounds), python3-pil (hands).
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's python3: the fontforge and PIL modules live there.
PY=/usr/bin/python3

"$PY" tools/make_font.py
bash tools/make_sounds.sh
"$PY" tools/make_hands.py
