#!/usr/bin/env bash
# Records tests/app/data/session.replay again: a scripted session in a real window on an Xvfb
# display, driven with xdotool (apt-get install xdotool; only this script needs it). Use it when
# the screen's layout changes so much that the old clicks no longer hit what they meant to; for a
# change of the rules alone, only the golden hash in tests/app/replay_test.cpp and the file's end
# line change.
#   tests/app/data/record_session.sh [build/release/src/hailstone]
set -euo pipefail
cd "$(dirname "$0")"
game=$(realpath "${1:-../../../build/release/src/hailstone}")
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb"' EXIT
export DISPLAY=:117 SDL_AUDIODRIVER=dummy
Xvfb "$DISPLAY" -screen 0 540x960x24 >/dev/null 2>&1 &
xvfb=$!
sleep 2
# Enough money for a few purchases, and past the first-launch tutorial.
echo '{"MONEY":"20000","FIRST_LAUNCH":1,"BALLDAMAGE":3}' >"$data/start.json"
"$game" --data-dir "$data" save import "$data/start.json" >/dev/null
# A time server on this machine where nothing listens: the session asks no host elsewhere.
"$game" --data-dir "$data" --record session.replay --time-server http://127.0.0.1:9/ &
player=$!
sleep 3
window=$(xdotool search --name Hailstone | head -1)
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }
# Hold and sweep the aim.
xdotool mousemove --window "$window" 270 600 mousedown 1
sleep 1
for x in 150 380 200 330; do
    xdotool mousemove --window "$window" "$x" 400
    sleep 0.8
done
xdotool mouseup 1
sleep 0.5
# The upgrade buttons, then taps on the field.
for button in "90 858" "270 858" "448 858" "90 938" "448 938" "270 858"; do click $button 0.4; done
for tap in "120 300" "270 250" "400 350" "200 200" "350 180" "270 300" "150 260" "420 220"; do
    click $tap 0.3
done
xdotool mousemove --window "$window" 100 500 mousedown 1
sleep 2
xdotool mousemove --window "$window" 440 500
sleep 2
xdotool mouseup 1
for button in "270 858" "270 858" "448 938"; do click $button 0.5; done
for tap in "120 300" "270 250" "400 350" "200 200"; do click $tap 0.4; done
xdotool key --window "$window" Escape
sleep 1.5
kill -TERM "$player"
wait "$player"
tail -n 1 session.replay
