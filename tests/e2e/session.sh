# What the end-to-end scripts share, sourced by each: a private X server (Xvfb) and sound server
# (PulseAudio with one null sink "e2e", whose monitor is the default source), a temporary
# folder $work, a cleanup that stops every process the script started ($xvfb $pulse $app $rec)
# on every way out, and helpers to find and click windows and to record the sink's monitor.
# The sourcing script sets -euo pipefail first.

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
Xvfb -displayfd 4 -screen 0 "${e2e_screen:-1024x768}x24" -nolisten tcp -noreset 4>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
export LC_ALL=C.UTF-8 # window titles are UTF-8

# --- sound server: a private PulseAudio with one null sink ----------------------------------
source "$(dirname "${BASH_SOURCE[0]}")/privatepulse.sh" # cleanup() above stops the server
start_private_pulse e2e || true
pactl info >/dev/null 2>&1 || fail "PulseAudio did not start"
pactl set-default-source e2e.monitor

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

# --- the program --------------------------------------------------------------------------
# lay_out_program <executable>: a program directory $prog with three characters and their
# recordings (tones), and the final a of the pinyin boards.
lay_out_program() {
    prog="$work/program"
    mkdir -p "$prog/sound/shengmu" "$prog/sound/yunmu"
    cp "$1" "$prog/tolvani"
    printf ' 20013 \r\n 19968 \r\n 20154 \r\n' >"$prog/Tolvani.dbf" # 中 一 人
    tone() { sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
    tone "$prog/sound/中.wav" 0.4 440
    tone "$prog/sound/一.wav" 0.4 550
    tone "$prog/sound/人.wav" 0.4 660
    tone "$prog/sound/yunmu/a1.wav" 0.3 880
}
# start_program: starts it in $prog on the X and sound servers; $app is its id, $started when.
start_program() {
    (cd "$prog" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio exec ./tolvani) >"$work/program.log" 2>&1 &
    app=$!
    started=$(now_ms)
}
# quit_program <card board window>: "退出" ends the program, with status 0.
quit_program() {
    click "$1" 714 470
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null && fail "the program did not end after 退出"
    local status=0
    wait "$app" || status=$?
    app=''
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
