#!/usr/bin/env bash
# Generates every sound of the game with sox into assets/sounds/: the effects and the music loop.
# Runs are bit-identical: no dither (-D), fixed noise seeds (-R), and every
# music note is placed by sample count so the loop length is exact.
# Usage: tools/make_sounds.sh [out_dir]   (default assets/sounds next to this script)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/assets/sounds}"
command -v sox >/dev/null || { echo "make_sounds: sox not found (apt-get install sox)" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

RATE=44100
SOX=(sox -D -R)

# gen FILE EFFECT...: synthesises from nothing into a mono 16-bit file.
gen() {
  local f="$1"
  shift
  # the rate is given for the null input too, or synth would run at 48 kHz and be resampled
  "${SOX[@]}" -r "$RATE" -n -r "$RATE" -b 16 -c 1 "$f" "$@"
}

# mixdown OUT VOL IN...: sums the inputs, each scaled by VOL (sox -m alone would divide by their
# count); VOL keeps the overlapping peaks under full scale, finish sets the level afterwards.
mixdown() {
  local o="$1" v="$2" args=()
  shift 2
  for i in "$@"; do args+=(-v "$v" "$i"); done
  "${SOX[@]}" -m "${args[@]}" "$o"
}

# finish IN OUT PEAK_DB EFFECT...: final polish, then peak normalisation so nothing clips. The
# normalisation runs on its own: behind reverb in the same chain, sox misses the target peak.
finish() {
  local i="$1" o="$2" peak="$3"
  shift 3
  "${SOX[@]}" "$i" "$tmp/finish.wav" "$@"
  "${SOX[@]}" "$tmp/finish.wav" -r "$RATE" -b 16 -c 1 "$o" gain -n "$peak"
}

# semis NOTE: semitones from A4 for a name such as C5, F#3 or Bb4 (the form sox's %n takes).
semis() {
  local n="$1" letter acc="" oct base
  letter="${n:0:1}"
  if [[ "${n:1:1}" == "#" || "${n:1:1}" == "b" ]]; then
    acc="${n:1:1}"
    oct="${n:2}"
  else
    oct="${n:1}"
  fi
  case "$letter" in
    C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    *) echo "make_sounds: bad note $n" >&2; exit 1 ;;
  esac
  [[ "$acc" == "#" ]] && base=$((base + 1))
  [[ "$acc" == "b" ]] && base=$((base - 1))
  echo "%$((base + 12 * (oct - 4)))"
}

# ---------------------------------------------------------------- effects

# click: a short bright tick for buttons
gen "$tmp/click.wav" synth 0.05 sine 1700:800 synth 0.05 triangle mix 3400:1600 fade q 0.001 0.05 0.04
finish "$tmp/click.wav" "$out/click.wav" -3

# drag: a rising bloop when a part is picked up
gen "$tmp/drag.wav" synth 0.16 sine 330:880 synth 0.16 sine mix 660:1760 fade h 0.008 0.16 0.1
finish "$tmp/drag.wav" "$out/drag.wav" -3 highpass 200

# place: a three-note bell chime (C6, E6, G6) when a part snaps into its slot
bells=()
k=0
for n in C6 E6 G6; do
  s="$(semis "$n")"
  gen "$tmp/bell$k.wav" synth 0.7 pluck "$s" synth 0.7 sine mix "$s" fade l 0.002 0.7 0.65 pad "$(awk "BEGIN{print $k*0.07}")" 0
  bells+=("$tmp/bell$k.wav")
  k=$((k + 1))
done
mixdown "$tmp/place_dry.wav" 0.4 "${bells[@]}"
finish "$tmp/place_dry.wav" "$out/place.wav" -1 gain -6 pad 0 0.2 reverb 30 50 70

# effect: a quick run of high sparkles going up a pentatonic scale
sparks=()
k=0
for n in C7 D7 E7 G7 A7 C8 E7 G7 C8; do
  gen "$tmp/spark$k.wav" synth 0.12 sine "$(semis "$n")" fade q 0.002 0.12 0.11 pad "$(awk "BEGIN{print $k*0.05}")" 0
  sparks+=("$tmp/spark$k.wav")
  k=$((k + 1))
done
mixdown "$tmp/effect_dry.wav" 0.4 "${sparks[@]}"
finish "$tmp/effect_dry.wav" "$out/effect.wav" -1 gain -6 pad 0 0.3 reverb 40 50 80

# coin: the classic two-step ding (B5 then E6), square softened by a low-pass
gen "$tmp/coin1.wav" synth 0.07 square "$(semis B5)" fade q 0.002 0.07 0.01
gen "$tmp/coin2.wav" synth 0.38 square "$(semis E6)" fade l 0.002 0.38 0.34
"${SOX[@]}" "$tmp/coin1.wav" "$tmp/coin2.wav" "$tmp/coin_dry.wav"
finish "$tmp/coin_dry.wav" "$out/coin.wav" -1 gain -3 lowpass 5000

# zap: a buzzing electric hit with crackle, falling in pitch
gen "$tmp/zap_a.wav" synth 0.42 sawtooth 150:55 synth 0.42 square amod 32
gen "$tmp/zap_b.wav" synth 0.42 whitenoise synth 0.42 square amod 17 gain -6 highpass 1800
mixdown "$tmp/zap_dry.wav" 0.5 "$tmp/zap_a.wav" "$tmp/zap_b.wav"
finish "$tmp/zap_dry.wav" "$out/zap.wav" -1 overdrive 8 gain -4 lowpass 6000 fade t 0.003 0.42 0.25

# jet: a rocket whoosh loop of exactly 1 s. The loop is cut from the middle of a longer render and
# its end is cross-faded with the part just before it, so the seam continues the same signal.
gen "$tmp/jet_src.wav" synth 1.5 brownnoise synth 1.5 pinknoise mix lowpass 1400 highpass 90 tremolo 8 18
"${SOX[@]}" "$tmp/jet_src.wav" "$tmp/jet_tail.wav" trim 22050s 44100s fade q 0 44100s 22050s
"${SOX[@]}" "$tmp/jet_src.wav" "$tmp/jet_head.wav" trim 0s 22050s fade q 22050s pad 22050s 0s
mixdown "$tmp/jet_loop.wav" 0.7 "$tmp/jet_tail.wav" "$tmp/jet_head.wav"
finish "$tmp/jet_loop.wav" "$out/jet.wav" -4

# level_complete: a rising arpeggio into a held C major chord
fan=()
k=0
for n in G4 C5 E5 G5; do
  s="$(semis "$n")"
  gen "$tmp/fan$k.wav" synth 0.16 triangle "$s" synth 0.16 square mix "$s" lowpass 3500 fade q 0.004 0.16 0.05 \
    pad "$(awk "BEGIN{print $k*0.12}")" 0
  fan+=("$tmp/fan$k.wav")
  k=$((k + 1))
done
for n in C5 E5 G5 C6; do
  s="$(semis "$n")"
  gen "$tmp/fan$k.wav" synth 1.0 triangle "$s" synth 1.0 sine mix "$s" tremolo 6 12 fade q 0.01 1.0 0.7 pad 0.48 0
  fan+=("$tmp/fan$k.wav")
  k=$((k + 1))
done
mixdown "$tmp/fanfare_dry.wav" 0.25 "${fan[@]}"
finish "$tmp/fanfare_dry.wav" "$out/level_complete.wav" -1 gain -6 pad 0 0.27 reverb 40 50 80

# wrong: a soft low two-note buzz (not enough coins)
gen "$tmp/wrong1.wav" synth 0.17 square "$(semis E3)" synth 0.17 sine mix "$(semis E3)" fade q 0.005 0.17 0.05 pad 0 0.03
gen "$tmp/wrong2.wav" synth 0.3 square "$(semis C3)" synth 0.3 sine mix "$(semis C3)" fade q 0.005 0.3 0.2
"${SOX[@]}" "$tmp/wrong1.wav" "$tmp/wrong2.wav" "$tmp/wrong_dry.wav"
finish "$tmp/wrong_dry.wav" "$out/wrong.wav" -6 lowpass 900

# run: a loop of exactly 0.5 s, two soft metal footsteps (a low thud with a short clank)
gen "$tmp/step_a.wav" synth 0.09 sine 120:60 synth 0.09 brownnoise mix fade q 0.002 0.09 0.08 pad 0 0.16
gen "$tmp/step_b.wav" synth 0.09 sine 110:55 synth 0.09 brownnoise mix fade q 0.002 0.09 0.08 pad 0 0.16
"${SOX[@]}" "$tmp/step_a.wav" "$tmp/step_b.wav" "$tmp/run_dry.wav" trim 0s 22050s
finish "$tmp/run_dry.wav" "$out/run.wav" -6 lowpass 2500

# crunch: a biscuit bite, a short burst of filtered noise with a second smaller crack
gen "$tmp/crunch_a.wav" synth 0.08 whitenoise fade q 0.001 0.08 0.07 bandpass 2500 1500 pad 0 0.04
gen "$tmp/crunch_b.wav" synth 0.06 pinknoise fade q 0.001 0.06 0.05 bandpass 1800 1200
"${SOX[@]}" "$tmp/crunch_a.wav" "$tmp/crunch_b.wav" "$tmp/crunch_dry.wav"
finish "$tmp/crunch_dry.wav" "$out/crunch.wav" -3

# ---------------------------------------------------------------- toys of the effect scenes

# boop: a round nose boop, a soft sine falling by an octave with a squeaky overtone
gen "$tmp/boop_a.wav" synth 0.2 sine 620:300 fade q 0.004 0.2 0.16
gen "$tmp/boop_b.wav" synth 0.2 triangle 1240:600 fade q 0.004 0.2 0.18 gain -12
mixdown "$tmp/boop_dry.wav" 0.7 "$tmp/boop_a.wav" "$tmp/boop_b.wav"
finish "$tmp/boop_dry.wav" "$out/boop.wav" -4 pad 0 0.05

# twinkle: a star answering a tap, three bell notes tumbling down
tw=()
k=0
for n in G7 E7 C7; do
  gen "$tmp/tw$k.wav" synth 0.35 sine "$(semis "$n")" synth 0.35 triangle mix "$(semis "$n")" \
    fade q 0.002 0.35 0.3 pad "$(awk "BEGIN{print $k*0.08}")" 0
  tw+=("$tmp/tw$k.wav")
  k=$((k + 1))
done
mixdown "$tmp/twinkle_dry.wav" 0.45 "${tw[@]}"
finish "$tmp/twinkle_dry.wav" "$out/twinkle.wav" -4 pad 0 0.2 reverb 30 50 60

# oink: two short nasal grunts of the piggy bank
gen "$tmp/oink1.wav" synth 0.16 sawtooth 210:150 synth 0.16 sine amod 38 bandpass 700 500 fade q 0.01 0.16 0.06 pad 0 0.06
gen "$tmp/oink2.wav" synth 0.2 sawtooth 190:130 synth 0.2 sine amod 34 bandpass 650 500 fade q 0.01 0.2 0.08
"${SOX[@]}" "$tmp/oink1.wav" "$tmp/oink2.wav" "$tmp/oink_dry.wav"
finish "$tmp/oink_dry.wav" "$out/oink.wav" -4

# clink: a coin dropping into the slot, a bright knock and a low body thump
gen "$tmp/clink_a.wav" synth 0.25 sine 2637 synth 0.25 sine mix 3951 fade l 0.001 0.25 0.24
gen "$tmp/clink_b.wav" synth 0.25 sine 180:90 fade q 0.002 0.25 0.2 pad 0.06 0
mixdown "$tmp/clink_dry.wav" 0.6 "$tmp/clink_a.wav" "$tmp/clink_b.wav"
finish "$tmp/clink_dry.wav" "$out/clink.wav" -4

# chomp: the robot munching, two quick low bites
gen "$tmp/chomp1.wav" synth 0.09 square 160:90 synth 0.09 brownnoise mix gain -8 lowpass 1200 fade q 0.003 0.09 0.07 pad 0 0.05
gen "$tmp/chomp2.wav" synth 0.11 square 140:80 synth 0.11 brownnoise mix gain -8 lowpass 1100 fade q 0.003 0.11 0.09
"${SOX[@]}" "$tmp/chomp1.wav" "$tmp/chomp2.wav" "$tmp/chomp_dry.wav"
finish "$tmp/chomp_dry.wav" "$out/chomp.wav" -5

# whoosh: a gift swiped out of the list, noise swelling and fading through a band
gen "$tmp/whoosh_dry.wav" synth 0.32 pinknoise fade h 0.14 0.32 0.17 bandpass 1400 1200
finish "$tmp/whoosh_dry.wav" "$out/whoosh.wav" -5

# fall: a slide whistle down, for a gift dropped beside the robot
gen "$tmp/fall_dry.wav" synth 0.45 sine 1400:350 synth 0.45 sine fmod 7 fade q 0.01 0.45 0.15
finish "$tmp/fall_dry.wav" "$out/fall.wav" -6

# honk: the cart's "beep beep", two square-ish horn blasts of a major third
gen "$tmp/honk1.wav" synth 0.13 square 440 synth 0.13 square mix 554 gain -9 lowpass 2000 fade q 0.005 0.13 0.03 pad 0 0.06
gen "$tmp/honk2.wav" synth 0.18 square 440 synth 0.18 square mix 554 gain -9 lowpass 2000 fade q 0.005 0.18 0.05
"${SOX[@]}" "$tmp/honk1.wav" "$tmp/honk2.wav" "$tmp/honk_dry.wav"
finish "$tmp/honk_dry.wav" "$out/honk.wav" -6

# vroom: a motor loop of exactly 1 s. 70 Hz and the 25 Hz throb both fit a whole number of times
# in a second, so the middle second of a longer render is periodic and loops without a seam.
gen "$tmp/vroom_src.wav" synth 2 sawtooth 70 synth 2 sine amod 25 gain -4 lowpass 900
"${SOX[@]}" "$tmp/vroom_src.wav" "$tmp/vroom_loop.wav" trim 22050s 44100s
finish "$tmp/vroom_loop.wav" "$out/vroom.wav" -10

# rattle: a shaken cart, a burst of clattering noise
gen "$tmp/rattle_dry.wav" synth 0.5 whitenoise synth 0.5 square amod 28 bandpass 3000 2000 fade q 0.005 0.5 0.25
finish "$tmp/rattle_dry.wav" "$out/rattle.wav" -7

# ---------------------------------------------------------------- music loop
# 150 bpm, 8 bars of 4/4: an eighth is 8820 samples, a bar 70560, the loop 564480 (12.8 s).
# The pattern is rendered three times and the middle copy kept, so the reverb and note tails that
# cross the seam are already in it and the loop joins without a click.

E8=8820
BAR=$((E8 * 8))
LOOP=$((BAR * 8))
COPIES=3

# track NAME VOICE TOKEN...: a line of notes; a token is NOTE:EIGHTHS or r:EIGHTHS for a rest.
track() {
  local name="$1" voice="$2" files=() i=0 tok note len n s fo
  shift 2
  for _ in $(seq "$COPIES"); do
    for tok in "$@"; do
      note="${tok%%:*}"
      len="${tok##*:}"
      n=$((len * E8))
      f="$tmp/${name}_$i.wav"
      if [[ "$note" == "r" ]]; then
        gen "$f" trim 0s "${n}s"
      else
        s="$(semis "$note")"
        fo=$((n * 7 / 10))
        case "$voice" in
          lead) gen "$f" synth "${n}s" triangle "$s" synth "${n}s" sine mix "$s" fade q 300s "${n}s" "${fo}s" ;;
          pluck) gen "$f" synth "${n}s" pluck "$s" fade q 100s "${n}s" "${fo}s" ;;
          bass) gen "$f" synth "${n}s" sine "$s" synth "${n}s" triangle mix "$s" lowpass 600 fade q 300s "${n}s" "${fo}s" ;;
          kick) gen "$f" synth 5000s sine 150:45 fade q 20s 5000s 4000s pad 0s "$((n - 5000))s" ;;
          shaker) gen "$f" synth 2200s whitenoise gain -8 highpass 6000 fade q 100s 2200s 2000s pad 0s "$((n - 2200))s" ;;
        esac
      fi
      files+=("$f")
      i=$((i + 1))
    done
  done
  "${SOX[@]}" "${files[@]}" "$tmp/track_$name.wav"
}

track lead lead \
  E5:2 G5:2 C6:2 G5:2 \
  D5:2 G5:2 B5:4 \
  C5:2 E5:2 A5:2 E5:2 \
  F5:2 A5:2 C6:4 \
  G5:1 A5:1 G5:1 E5:1 C5:2 E5:2 \
  F5:1 G5:1 A5:1 F5:1 C6:4 \
  B5:2 A5:2 G5:2 D5:2 \
  G5:2 F5:2 E5:2 D5:2

arp=()
for chord in "C4 E4 G4 C5" "G3 B3 D4 G4" "A3 C4 E4 A4" "F3 A3 C4 F4" \
  "C4 E4 G4 C5" "F3 A3 C4 F4" "G3 B3 D4 G4" "G3 B3 D4 G4"; do
  read -r a b c d <<<"$chord"
  arp+=("$a:1" "$b:1" "$c:1" "$d:1" "$c:1" "$b:1" "$c:1" "$d:1")
done
track arp pluck "${arp[@]}"

track bass bass C3:4 C3:4 G2:4 G2:4 A2:4 A2:4 F2:4 F2:4 C3:4 C3:4 F2:4 F2:4 G2:4 G2:4 G2:4 D3:4

beat=()
for _ in 1 2 3 4 5 6 7 8; do beat+=(C2:2 r:2 C2:2 r:2); done
track kick kick "${beat[@]}"
shake=()
for _ in $(seq 32); do shake+=(r:1 A4:1); done
track shaker shaker "${shake[@]}"

# Mixed well below full scale so neither the sum nor the reverb clips; the last step sets the level.
"${SOX[@]}" -m -v 0.34 "$tmp/track_lead.wav" -v 0.17 "$tmp/track_arp.wav" -v 0.26 "$tmp/track_bass.wav" \
  -v 0.2 "$tmp/track_kick.wav" -v 0.045 "$tmp/track_shaker.wav" "$tmp/music_mix.wav"
"${SOX[@]}" "$tmp/music_mix.wav" "$tmp/music_verb.wav" reverb 35 50 70
"${SOX[@]}" "$tmp/music_verb.wav" -r "$RATE" -b 16 -c 1 "$out/music_loop.wav" trim "${LOOP}s" "${LOOP}s" gain -n -9

wavs=("$out"/*.wav)
echo "make_sounds: wrote ${#wavs[@]} files to $out"
