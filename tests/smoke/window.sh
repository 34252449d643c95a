#!/usr/bin/env bash
# A short first start of the real game in a real window on a virtual display: consent, the frame-rate test, the
# town, a drive, a few steps and a punch, Edit mode and back, and quitting; then the same start on the phone, tapped
# with the mouse as a finger. It reads where the game is from its own log (--verbose), and fails on a crash, a
# logged error or a step that does not come.
set -euo pipefail
cd "$(dirname "$0")/../.."

game=${TERVANSK_GAME:-build/release/bin/tervansk}
[ -x "$game" ] || { echo "smoke: no game at $game: build it with ./dev build" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
log=$work/start.log
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "smoke: $*" >&2
    echo "--- the game's log:" >&2
    grep -v '^ALSA lib\|^AL lib' "$log" | tail -40 >&2 || true
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(cat "$work/display")
export DISPLAY

# Starts the game on a platform, from an empty data folder of its own.
launch() {
    log=$work/$1.log
    SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/$1" --platform "$1" --window 1280x720 --verbose >"$log" 2>&1 &
    game_pid=$!
}

# Waits until the log has a line (or, with a fourth argument, that many lines) of the pattern, as long as the game
# runs and logs no error.
expect() {
    local pattern=$1 seconds=$2 what=$3 count=${4:-1}
    local deadline=$((SECONDS + seconds))
    until [ "$(grep -c -- "$pattern" "$log")" -ge "$count" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $what"
        grep -q '^\[error\]' "$log" && fail "an error was logged before $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "stuck: no $what within $seconds s"
        sleep 0.2
    done
    echo "smoke: $what"
}

# A press long enough to span a frame of the slowest software rendering: on a phone the mouse is a finger.
tap() { xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.4 mouseup 1; }

# The first start: consent, the frame-rate test and the town, then the seconds given for the town to settle. The
# window fills the display, so screen places are window places.
first_start() {
    expect "scene Start is loaded" 60 "the start screen"
    sleep 1
    tap 640 487  # "Accept"
    expect "Accepted Terms of Service" 20 "consent"
    expect "scene FpsTest is loaded" 30 "the frame-rate test"
    expect "Device detected as" 60 "a measured device"
    expect "scene Tervansk is loaded" 90 "the town"
    sleep "$1"
}

# SDL turns a terminate signal into the same quit as a click on the window's close button.
quit() {
    kill -TERM "$game_pid"
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not quit"; fi
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    grep -q '^\[error\]' "$log" && fail "an error was logged"
    [ "$status" -eq 0 ] || fail "the game exited with $status"
    echo "smoke: the game quit cleanly"
}

echo "smoke: desktop"
launch desktop
# The drive races the town's people for the hatchback, so it starts a second after the town: with two, a townsperson
# often drives it off first.
first_start 1
# A drive, first, before a townsperson takes the hatchback parked behind the start and to its left: back up level
# with it, step toward it, look down at it and turn toward it a little at a time until F takes it; drive off and
# get out at speed.
xdotool keydown s sleep 0.8 keyup s keydown a sleep 0.5 keyup a mousemove_relative -- 0 50
sleep 0.5
for _ in $(seq 40); do
    xdotool mousemove_relative -- -25 0 sleep 0.15 keydown f sleep 0.15 keyup f sleep 0.1
    grep -q "the player drives" "$log" && break
done
grep -q "the player drives" "$log" || fail "no car taken"
echo "smoke: a car taken"
xdotool keydown w sleep 2.5 keyup w key e
expect "gets out of .* at \([1-9][0-9]\|[1-9][0-9][0-9]\) km/h" 10 "a drive"
sleep 2
# A few steps and looks, and a swing of the bare hands: the first thing in them.
xdotool keydown w sleep 0.5 keyup w keydown a sleep 0.3 keyup a keydown d sleep 0.3 keyup d
xdotool mousemove_relative -- 60 0 sleep 0.3 mousemove_relative -- -60 20 sleep 0.3
xdotool key space sleep 0.2 mousedown 1 sleep 0.4 mouseup 1
expect " struck" 10 "a punch"
sleep 1
plays=$(grep -c "Play mode" "$log")
xdotool key Escape
expect "Edit mode" 10 "Edit mode"
sleep 1
xdotool key Escape
expect "Play mode" 10 "Play mode again" $((plays + 1))
sleep 1
quit

echo "smoke: phone"
launch phone
# The phone's touch controls come up after the town.
first_start 2
plays=$(grep -c "Play mode" "$log")
tap 113 93  # "Edit"
expect "Edit mode" 10 "Edit mode"
sleep 1
tap 80 60  # "Play"
expect "Play mode" 10 "Play mode again" $((plays + 1))
sleep 1
quit
