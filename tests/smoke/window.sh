#!/usr/bin/env bash
# A short first start of the real game in a real window on a virtual display: consent, the frame-rate test, the
# town, a few steps and a punch, Edit mode and back, and quitting. It reads where the game is
# from its own log (--verbose), and fails on a crash, a logged error or a step that does not come.
set -euo pipefail
cd "$(dirname "$0")/../.."

game=${TERVANSK_GAME:-build/release/bin/tervansk}
[ -x "$game" ] || { echo "smoke: no game at $game: build it with ./dev build" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
log=$work/game.log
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
export DISPLAY=:$(cat "$work/display")

SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --window 1280x720 --verbose >"$log" 2>&1 &
game_pid=$!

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

# The window fills the display, so screen places are window places.
expect "scene Start is loaded" 60 "the start screen"
sleep 1
xdotool mousemove 640 487 click 1  # "Accept"
expect "Accepted Terms of Service" 20 "consent"
expect "scene FpsTest is loaded" 30 "the frame-rate test"
expect "Device detected as" 60 "a measured device"
expect "scene Tervansk is loaded" 90 "the town"
sleep 2

# A few steps and looks, and a swing of the bare hands: the first thing in them.
xdotool keydown w sleep 0.5 keyup w keydown a sleep 0.3 keyup a keydown d sleep 0.3 keyup d
xdotool mousemove_relative -- 60 0 sleep 0.3 mousemove_relative -- -60 20 sleep 0.3
xdotool key space sleep 0.5 click 1
expect " struck" 10 "a punch"
sleep 1

plays=$(grep -c "Play mode" "$log")
xdotool key Escape
expect "Edit mode" 10 "Edit mode"
sleep 1
xdotool key Escape
expect "Play mode" 10 "Play mode again" $((plays + 1))
sleep 1

# SDL turns a terminate signal into the same quit as a click on the window's close button.
kill -TERM "$game_pid"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not quit"; fi
status=0
wait "$game_pid" || status=$?
game_pid=""
grep -q '^\[error\]' "$log" && fail "an error was logged"
[ "$status" -eq 0 ] || fail "the game exited with $status"
echo "smoke: the game quit cleanly"
