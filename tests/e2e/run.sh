#!/usr/bin/env bash
# End-to-end run of the real executable, driven as a user drives it.
#   run.sh <tolvani executable> <e2e_bursts> <e2e_close>
# Starts its own X server (Xvfb) and sound server (PulseAudio with one null sink), lays out a
# program directory with three characters and their recordings, starts the program there and
# works it with the mouse through xdotool, by window title and pixel positions:
#   - the splash closes by itself and the card board comes up;
#   - a click on the first card opens "Tolvani——朗读", whose three plays reach the null sink
#     (recorded from its monitor): play, 1000 ms, play, 4000 ms, play;
#   - the pinyin chooser, the finals board and "a" play the final three times the same way;
#   - the maintenance window deletes the first character and saves; the program exits.
# Afterwards the list file and the sound folder must show the deletion. Both servers and the
# program are stopped on every way out, and the temporary folder is removed.
set -euo pipefail

program=$1 bursts=$2 closewindow=$3

for tool in Xvfb pulseaudio pactl parecord xdotool xwininfo sox; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/install-deps)"; exit 1; }
done

# A short path: the sound server's socket lies inside it (at most 107 bytes).
work=$(mktemp -d /tmp/tolvani-e2e.XXXXXX)
xvfb='' pulse='' app='' rec=''

stop() { # stop <pid>: ends one process this script started, and reaps it
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    stop "$rec"; stop "$app"; stop "$pulse"; stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP # so that the cleanup runs when the run is interrupted too

fail() { # also from inside $(...): the message goes to stderr and set -e ends the script
    {
        echo "FAIL: $*"
        for log in program pulse xvfb; do
            [ -s "$work/$log.log" ] && { echo "--- $log.log"; tail -n 40 "$work/$log.log"; }
        done
    } >&2
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# --- X server -----------------------------------------------------------------------------
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export LC_ALL=C.UTF-8 # window titles are UTF-8

# --- sound server: a private PulseAudio with one null sink ----------------------------------
source "$(dirname "$0")/privatepulse.sh" # its stop_private_pulse stays unused: cleanup() stops the server
start_private_pulse e2e || true
pactl info >/dev/null 2>&1 || fail "PulseAudio did not start"

# --- program directory --------------------------------------------------------------------
prog="$work/program"
mkdir -p "$prog/sound/shengmu" "$prog/sound/yunmu"
cp "$program" "$prog/tolvani"
printf ' 20013 \r\n 19968 \r\n 20154 \r\n' >"$prog/Tolvani.dbf" # 中 一 人
tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
tone "$prog/sound/中.wav" 0.4 440
tone "$prog/sound/一.wav" 0.4 550
tone "$prog/sound/人.wav" 0.4 660
tone "$prog/sound/yunmu/a1.wav" 0.3 880

# --- window helpers -----------------------------------------------------------------------
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
geometry() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
wait_window() { # wait_window <title regex> <seconds> [<width>x<height> [search options]]: prints the id
    local deadline=$(($(now_ms) + $2 * 1000)) id
    while [ "$(now_ms)" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible "${@:4}" --name "$1" 2>/dev/null || true); do
            [ -z "${3:-}" ] || [ "$(geometry "$id")" = "$3" ] || continue
            echo "$id"
            return 0
        done
        sleep 0.05
    done
    fail "no window titled '$1' ${3:-} within $2 s"
}
wait_gone() { # wait_gone <window id> <seconds> <what>
    local deadline=$(($(now_ms) + $2 * 1000))
    while viewable "$1"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$3 did not close within $2 s"
        sleep 0.05
    done
}
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; } # click <window> <x> <y>

# --- sound checks -------------------------------------------------------------------------
record_start() { # record_start <file>: records the null sink's monitor
    parecord --device=e2e.monitor --latency-msec=20 --file-format=wav "$1" 2>>"$work/pulse.log" &
    rec=$!
    sleep 0.3
}
record_stop() { sleep 1.5; kill -INT "$rec"; wait "$rec" || true; rec=''; }
# three_plays <file> <sound ms> <what>: play, about 1000 ms, play, about 4000 ms, play
three_plays() {
    local found
    found=$("$bursts" "$1") || fail "cannot read the recording of $3"
    echo "$3, bursts at (ms):" $found
    awk -v len="$2" -v what="$3" '
        { start[NR] = $1; end[NR] = $2 }
        END {
            if (NR != 3) { printf "FAIL: %s: %d bursts of sound, not 3\n", what, NR; exit 1 }
            for (i = 1; i <= 3; i++) {
                d = end[i] - start[i]
                if (d < len - 100 || d > len + 200) { printf "FAIL: %s: play %d lasts %d ms, not about %d\n", what, i, d, len; exit 1 }
            }
            g1 = start[2] - end[1]; g2 = start[3] - end[2]
            if (g1 < 850 || g1 > 1300) { printf "FAIL: %s: %d ms between plays 1 and 2, not about 1000\n", what, g1; exit 1 }
            if (g2 < 3850 || g2 > 4400) { printf "FAIL: %s: %d ms between plays 2 and 3, not about 4000\n", what, g2; exit 1 }
            printf "%s: gaps %d ms and %d ms\n", what, g1, g2
        }' <<<"$found" || fail "$3 did not play three times on its schedule"
}

# --- the run ------------------------------------------------------------------------------
# Pixel positions are the windows' twips / 15, relative to each window's client area.
(cd "$prog" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio exec ./tolvani) >"$work/program.log" 2>&1 &
app=$!
started=$(now_ms)

# The splash (7380 × 4095 twips) closes by itself after 3 s and the card board (11130 × 7545)
# comes up. The splash has no title: it is the program's window of its size.
splash=$(wait_window '' 10 492x273 --pid "$app")
splash_seen=$(now_ms)
board=$(wait_window '^Tolvani$' 10 742x503)
board_seen=$(now_ms)
viewable "$splash" && fail "the splash is still open beside the card board"
[ $((board_seen - splash_seen)) -ge 2500 ] || fail "the splash closed after $((board_seen - splash_seen)) ms, not after 3 s"
echo "splash seen $((splash_seen - started)) ms after start, board $((board_seen - started)) ms"

# A card: Label1(0) at 105, 105, 2115 × 2115 twips.
record_start "$work/form2.wav"
click "$board" 77 77
form2=$(wait_window '^Tolvani——朗读$' 5)
wait_gone "$form2" 15 "the pronunciation window"
record_stop
three_plays "$work/form2.wav" 400 "the character 中"

# Pinyin: Command2 "学拼音", then "韵母" in the chooser's frame, then "a" on the finals board.
click "$board" 321 470
chooser=$(wait_window '^学拼音$' 5)
click "$chooser" 74 77
finals=$(wait_window '^学韵母$' 5)
record_start "$work/form9.wav"
click "$finals" 32 21
form9=$(wait_window '^Tolvani——拼音朗读$' 5)
wait_gone "$form9" 15 "the pinyin pronunciation window"
record_stop
three_plays "$work/form9.wav" 300 "the final a"
"$closewindow" "$finals" || fail "cannot close the finals board"
wait_gone "$finals" 5 "the finals board"
click "$chooser" 74 112 # "退出学拼音"
wait_gone "$chooser" 5 "the pinyin chooser"

# Maintenance: "系统维护", double-click the first entry of List1, "删除老字", "保存并返回".
click "$board" 620 470
form3=$(wait_window '^Tolvani——系统维护$' 5)
xdotool mousemove --sync --window "$form3" 40 66 click --repeat 2 --delay 80 1
click "$form3" 186 151
click "$form3" 186 221
wait_gone "$form3" 5 "the maintenance window"

# "退出" ends the program.
click "$board" 714 470
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after 退出"
status=0
wait "$app" || status=$?
app=''
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# --- what the session left behind ---------------------------------------------------------
expected=$(printf ' 19968 \r\n 20154 \r\n' | od -An -c)
actual=$(od -An -c "$prog/Tolvani.dbf")
[ "$actual" = "$expected" ] || fail "the saved list file holds$actual instead of$expected"
[ -e "$prog/sound/中.wav" ] && fail "the deleted character's recording is still there"
[ -e "$prog/sound/一.wav" ] && [ -e "$prog/sound/人.wav" ] && [ -e "$prog/sound/yunmu/a1.wav" ] \
    || fail "a recording that was not deleted is gone"
echo "PASS"
