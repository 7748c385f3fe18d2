#!/bin/bash
# Start-up: exec to the first shown frame and the normal shutdown (bench/startup_game),
# against bench/startup_floor (SDL, video mode, mixer, SDL_ttf up and down), with
# hyperfine under the dummy drivers; then where the game's time goes.
#   tools/dev/bench_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build-perf}")
runs=${2:-40}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/hollow-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$root/assets" "$work/assets"
cd "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/startup.json" \
  -n floor "$build/bench/startup_floor" -n game "$build/bench/startup_game" > /dev/null
python3 - "$work/startup.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
f, g = r["floor"], r["game"]
for name, x in (("floor", f), ("game", g)):
    print(f"{name:8s} {1000 * x['mean']:7.1f} ms ± {1000 * x['stddev']:5.1f} (median {1000 * x['median']:.1f}; "
          f"user {1000 * x['user']:.1f}, system {1000 * x['system']:.1f})")
print(f"ratio    {g['mean'] / f['mean']:.2f} x floor (goal 1.5)")
PY
echo "-- phases of one start-up:"
"$build/bench/startup_phases"
