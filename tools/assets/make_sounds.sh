#!/bin/bash
# Synthesise every sound effect of the game with sox and encode to Ogg Vorbis.
# Needs: sox, libsox-fmt-all, vorbis-tools (oggenc).
# sox -R and an oggenc serial taken from the file's own name keep reruns byte-identical,
# and a new sound leaves every other file's bytes alone.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$ROOT/assets/sounds"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

RATE=44100
declare -A serial_of=()

# name_serial NAME : sets $serial to the Ogg stream serial of a file, a checksum of its
# name (below 2^31, as oggenc reads it); two names that meet on one serial stop the run.
name_serial() {
    local crc
    crc=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
    serial=$((crc % 2147483647))
    if [ -n "${serial_of[$serial]+set}" ]; then
        echo "make_sounds: $1 and ${serial_of[$serial]} share the serial $serial" >&2
        exit 1
    fi
    serial_of[$serial]=$1
}

# tone FILE SYNTH-ARGS... : a mono 44.1 kHz 16-bit piece from nothing
tone() {
    local file=$1; shift
    sox -R -V1 -n -r $RATE -c 1 -b 16 "$TMP/$file" "$@"
}

# finish NAME PEAK_DB INPUT-WAVS... : join pieces, set the peak, encode.
# Peaks sit at -3 dBFS or lower so Vorbis overshoot stays under -1 dBFS.
finish() {
    local name=$1 peak=$2; shift 2
    local ins=()
    for f in "$@"; do ins+=("$TMP/$f"); done
    mkdir -p "$(dirname "$OUT/$name")"
    sox -R -V1 "${ins[@]}" -r $RATE -c 1 -b 16 "$TMP/final.wav" gain -n "$peak"
    local serial
    name_serial "$name"
    oggenc -Q -q 3 --serial "$serial" -o "$OUT/$name" "$TMP/final.wav"
    printf '%-28s %ss\n' "$name" "$(soxi -D "$OUT/$name")"
}

# --- time ------------------------------------------------------------------
# Clock tick: a bright, very short wooden click.
tone tick.wav synth 0.045 sine 2600 sine mix 1300 sine mix 5200 \
    fade l 0 0.045 0.043 highpass 400
finish time/tick.ogg -3 tick.wav

# --- fuzz ------------------------------------------------------------------
# TV static, looped by the game: 1.15 s of noise whose last 0.15 s is
# crossfaded into its start, so the end flows straight into the beginning.
tone noise.wav synth 1.15 whitenoise synth 1.15 pinknoise mix \
    highpass 180 lowpass 7500 tremolo 37 15
sox -R -V1 "$TMP/noise.wav" "$TMP/head.wav" trim 0 0.15 fade q 0.15
sox -R -V1 "$TMP/noise.wav" "$TMP/tail.wav" trim 1.0 0.15 fade q 0 0.15 0.15
# -v 1: sox -m would otherwise halve each input
sox -R -V1 -m -v 1 "$TMP/head.wav" -v 1 "$TMP/tail.wav" "$TMP/seam.wav"
sox -R -V1 "$TMP/noise.wav" "$TMP/body.wav" trim 0.15 0.85
finish fuzz/static.ogg -8 seam.wav body.wav

# --- born ------------------------------------------------------------------
# Contractions: a swelling, rising moan, a step higher each time.
n=1
for f in 196 247 294; do
    tone dil.wav synth 0.5 sine $f-$((f * 3 / 2)) sine mix $((f * 2))-$((f * 3)) \
        tremolo 9 35 fade h 0.12 0.5 0.25
    finish born/dilation$n.ogg -3 dil.wav
    n=$((n + 1))
done

# Birth fanfare: bugle arpeggio up to a held major chord.
tone f1.wav synth 0.13 square 523 lowpass 2500 fade t 0.005 0.13 0.02
tone f2.wav synth 0.13 square 659 lowpass 2500 fade t 0.005 0.13 0.02
tone f3.wav synth 0.13 square 784 lowpass 2500 fade t 0.005 0.13 0.02
tone f4.wav synth 1.1 square 1047 square mix 784 square mix 659 \
    lowpass 2800 tremolo 6 20 fade t 0.01 1.1 0.7
finish born/born.ogg -4 f1.wav f2.wav f3.wav f4.wav

# --- work ------------------------------------------------------------------
# Peg: a low hollow knock, pitch dropping.
tone peg.wav synth 0.09 sine 900-420 sine mix 1800-840 fade l 0 0.09 0.085
finish work/peg.ogg -3 peg.wav

# --- play ------------------------------------------------------------------
# Good pickup: quick upward two-note blip.
tone g1.wav synth 0.06 square 880 lowpass 4000 fade t 0 0.06 0.01
tone g2.wav synth 0.1 square 1319 lowpass 4000 fade t 0 0.1 0.06
finish play/goodpickup.ogg -6 g1.wav g2.wav

# Bad pickup: a sagging, buzzy downward blip.
tone bad.wav synth 0.25 sawtooth 330-140 lowpass 2000 fade t 0 0.25 0.1
finish play/badpickup.ogg -5 bad.wav

# Crash: a burst of noise over a collapsing rumble, dying out.
tone crash.wav synth 1.5 brownnoise synth 1.5 whitenoise mix \
    synth 1.5 sine mix 90-30 overdrive 12 lowpass 3500 fade l 0 1.5 1.45
finish play/crash.ogg -3 crash.wav

# --- shop ------------------------------------------------------------------
# Cursor move: a soft short tap.
tone mm.wav synth 0.05 triangle 1175 fade t 0.002 0.05 0.04
finish shop/modemove.ogg -4 mm.wav

# In-mode buy: a clear bell major third.
tone mode.wav synth 0.35 sine 1047 sine mix 1319 sine mix 2094 \
    fade t 0 0.35 0.3
finish shop/mode.ogg -3 mode.wav

# Not-in-mode buy: a sour falling semitone rub.
tone un.wav synth 0.3 square 392-330 square mix 370-311 lowpass 1800 \
    fade t 0 0.3 0.15
finish shop/unmode.ogg -5 un.wav

# --- fuck ------------------------------------------------------------------
# Pellet: a tiny upward pop.
tone pel.wav synth 0.06 sine 600-1500 fade t 0 0.06 0.03
finish fuck/pellet.ogg -5 pel.wav

# Arouse: a warm wobbling hum.
tone ar.wav synth 0.3 sine 330-392 sine mix 495-588 tremolo 14 60 \
    fade h 0.05 0.3 0.12
finish fuck/arouse.ogg -3 ar.wav

# Orgasm: a shimmering upward sweep.
tone org.wav synth 0.8 sine 300-1200 sine mix 450-1800 tremolo 10 50 \
    fade h 0.05 0.8 0.35
finish fuck/orgasm.ogg -3 org.wav

# Double orgasm: two voices sweeping past each other, with an echo.
tone dorg.wav synth 0.9 sine 260-1400 sine mix 1300-520 sine mix 390-2100 \
    tremolo 13 50 echo 0.8 0.7 90 0.3 fade h 0.05 0.9 0.4
finish fuck/doubleorgasm.ogg -3 dorg.wav

# --- kids ------------------------------------------------------------------
# Parent swoop: a falling whistle over rushing air.
tone sw.wav synth 0.3 sine 1100-300 synth 0.3 pinknoise mix \
    lowpass 3000 fade h 0.05 0.3 0.15
finish kids/parentswoop.ogg -3 sw.wav

# Kid hit: a high, small bonk.
tone kh.wav synth 0.12 square 1000-450 synth 0.12 whitenoise mix \
    lowpass 5000 fade l 0 0.12 0.11
finish kids/kidhit.ogg -3 kh.wav

# Parent hit: a heavy low thud.
tone ph.wav synth 0.22 sine 200-55 synth 0.22 brownnoise mix \
    lowpass 1200 fade l 0 0.22 0.2
finish kids/parenthit.ogg -3 ph.wav

# Missile: a hissing whoosh that rises and passes.
tone mis.wav synth 0.32 pinknoise synth 0.32 sine mix 500-1400 \
    highpass 400 lowpass 6000 fade h 0.12 0.32 0.18
finish kids/missilemove.ogg -4 mis.wav

# --- pray ------------------------------------------------------------------
# Donation: a coin, two bright notes.
tone c1.wav synth 0.06 square 988 lowpass 5000
tone c2.wav synth 0.22 square 1319 lowpass 5000 fade t 0 0.22 0.18
finish pray/donation.ogg -5 c1.wav c2.wav

# Prayer complete: a slow organ chord with a little room.
tone pc.wav synth 1.5 sine 262 sine mix 330 sine mix 392 sine mix 523 \
    sine mix 784 tremolo 5 15 reverb 40 fade h 0.2 1.5 0.7
finish pray/praycomplete.ogg -3 pc.wav
