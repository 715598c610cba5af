# A parent's takes in the real executable, shared by take.sh and wordtake.sh: sourced after
# session.sh, with $bursts and $loudness (the helpers' executables), $target (the program's
# loudness for every take, LUFS) and the window's media control at $record_x, $stop_x, $buttons_y.

# The take played into the sink: 1 s silence, a 300 ms buzz at 160 Hz with a 20 ms rise and a
# 40 ms fall, peak -30 dBFS, 1 s silence.
sox -n -r 44100 -c 1 -b 16 "$work/take.wav" synth 0.3 sawtooth 160 fade t 0.02 0.3 0.04 vol -30dB pad 1 1

# record_take <window> [<wave file played into the sink>]: record button, the take (or 2.5 s of
# nothing), stop button.
record_take() {
    click "$1" "$record_x" "$buttons_y"
    sleep 0.5
    if [ -n "${2:-}" ]; then paplay --device=e2e "$2"; else sleep 2.5; fi
    sleep 0.3
    click "$1" "$stop_x" "$buttons_y"
}

# check_take <wave file> <what>: the margins around the sound and its loudness.
check_take() {
    [ -s "$1" ] || fail "$2 was not saved"
    local found length level
    found=$("$bursts" "$1") || fail "cannot read $2"
    length=$(soxi -D "$1")
    level=$("$loudness" "$1") || fail "no sound in $2"
    echo "$2: sound at (ms) $found of $length s, $level LUFS"
    awk -v len="$length" -v level="$level" -v target="$target" -v what="$2" '
        { start[NR] = $1; end[NR] = $2 }
        END {
            if (NR != 1) { printf "FAIL: %s: %d bursts of sound, not 1\n", what, NR; exit 1 }
            before = start[1]; after = len * 1000 - end[1]
            if (before > 150) { printf "FAIL: %s: %d ms before the sound\n", what, before; exit 1 }
            if (after > 250) { printf "FAIL: %s: %d ms after the sound\n", what, after; exit 1 }
            if (level < target - 1 || level > target + 1) { printf "FAIL: %s: %s LUFS, not %s\n", what, level, target; exit 1 }
            printf "%s: %d ms before, %d ms after the sound\n", what, before, after
        }' <<<"$found" || fail "$2 is not trimmed and levelled"
}

# message_box <title regex> <window> <seconds>: the id of a message box titled as the window is
# (the window itself left out).
message_box() {
    local deadline=$(($(now_ms) + $3 * 1000)) id
    while [ "$(now_ms)" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
            [ "$id" = "$2" ] || { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    fail "no message box within $3 s"
}
