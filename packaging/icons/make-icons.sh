#!/usr/bin/env bash
# Renders the committed PNG icons from hollow-orchard.svg (needs librsvg2-bin).
# Rerun after editing the SVG and commit the results.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 48 128; do
  rsvg-convert --width "$size" --height "$size" --output "hollow-orchard-$size.png" hollow-orchard.svg
done
