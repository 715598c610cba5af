#!/usr/bin/env bash
# The program ends when its last window closes even when the sound server no longer answers: a
# card is played (the sound device is open, then held), the private PulseAudio is stopped
# (SIGSTOP: a server that hangs), and 退出 on the card board must end the process, with status 0,
# within 2 s.
#   stoppedserver.sh <tolvani executable>
set -euo pipefail

program=$1

source "$(dirname "$0")/session.sh"
# A stopped server takes no signal but SIGCONT: it goes on before the cleanup stops it.
trap 'kill -CONT "$pulse" 2>/dev/null || true; cleanup' EXIT

lay_out_program "$program"
start_program
board=$(wait_window '^Tolvani$' 15 742x503)

# A card: its window plays 中 three times, then closes; the device stays held a while after.
click "$board" 77 77
form2=$(wait_window '^Tolvani——朗读$' 5)
wait_gone "$form2" 15 "the pronunciation window"

kill -STOP "$pulse"
echo "sound server stopped"
click "$board" 714 470 # 退出
wait_gone "$board" 5 "the card board"
closed=$(now_ms)
while kill -0 "$app" 2>/dev/null; do
    [ $(($(now_ms) - closed)) -le 2000 ] || fail "the program still runs 2 s after its last window closed"
    sleep 0.02
done
status=0
wait "$app" || status=$?
app=''
echo "the program ended $(($(now_ms) - closed)) ms after its last window closed"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
