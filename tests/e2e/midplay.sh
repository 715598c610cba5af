#!/usr/bin/env bash
# The sound server stops answering while a sound plays (a desktop's server that hangs, or is
# being restarted): the program must go on answering. A card's pronunciation window plays 中
# (3 s long) and the private PulseAudio is stopped (SIGSTOP) mid-play. The window's plays must
# end as plays whose device died: it closes by itself after its three plays. After the hold time
# of the sound device (5 s) the device's close hangs in the server; a second card must still
# open, end its plays and close. With the server going on again, a third card is heard and closes,
# and 退出 ends the program with status 0.
#   midplay.sh <tolvani executable>
set -euo pipefail

program=$1

source "$(dirname "$0")/session.sh"
# A stopped server takes no signal but SIGCONT: it goes on before the cleanup stops it.
trap 'kill -CONT "$pulse" 2>/dev/null || true; cleanup' EXIT

lay_out_program "$program"
sox -n -r 22050 -c 1 -b 16 "$prog/sound/中.wav" synth 3 sine 440 vol 0.5
start_program
board=$(wait_window '^Tolvani$' 15 742x503)

click "$board" 77 77 # 中
form2=$(wait_window '^Tolvani——朗读$' 5)
# Mid-play: the sink's input shows the program's stream.
deadline=$(($(now_ms) + 5000))
until pactl list short sink-inputs 2>/dev/null | grep -q .; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no stream played into the sound server"
    sleep 0.05
done
sleep 0.5 # inside the first of the 3 s plays
kill -STOP "$pulse"
echo "sound server stopped mid-play"
wait_gone "$form2" 30 "the pronunciation window (its plays on a stopped server)"
echo "the pronunciation window ended its plays and closed"

sleep 6 # past the hold time: the device thread now closes the device, and hangs there
click "$board" 77 77
form2=$(wait_window '^Tolvani——朗读$' 10)
wait_gone "$form2" 30 "the second pronunciation window (the device's close hangs)"
echo "a second window played and closed while the device's close hangs"

kill -CONT "$pulse"
echo "sound server goes on"
sox -n -r 22050 -c 1 -b 16 "$prog/sound/中.wav" synth 0.4 sine 440 vol 0.5
record_start "$work/back.wav"
click "$board" 77 77
form2=$(wait_window '^Tolvani——朗读$' 10)
wait_gone "$form2" 30 "the third pronunciation window (the server answers again)"
record_stop
peak=$(sox "$work/back.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
echo "the third window's plays peaked at $peak on the null sink"
awk -v peak="$peak" 'BEGIN { exit !(peak >= 0.25) }' || fail "the third window was not heard (peak $peak)"

quit_program "$board"
echo "PASS"
