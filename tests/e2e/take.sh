#!/usr/bin/env bash
# End-to-end run of a parent's takes in the real executable (setup as in run.sh, session.sh).
#   take.sh <tolvani executable> <e2e_bursts> <e2e_loudness>
# The maintenance window records from the null sink's monitor while a take is played into the
# sink: a second of silence, a syllable-like sound at -30 dBFS, a second of silence.
#   - adding 国: the saved recording keeps at most about 0.15 s before the sound and 0.25 s
#     after it, and is levelled to the target loudness;
#   - adding 大 with nothing played: a message, nothing appended, no file;
#   - "重新录音" on 一, the middle entry: its recording is replaced, the entry keeps its place.
# Afterwards the list file holds 中 一 人 国 in that order and the sound folder nothing more.
set -euo pipefail

program=$1 bursts=$2 loudness=$3
target=-18 # LUFS, the program's loudness for every take

source "$(dirname "$0")/session.sh"
lay_out_program "$program"

# The maintenance window's MMControl1: 1785, 1365, 1815 × 540 twips in Frame1.
record_x=146 stop_x=226 buttons_y=116
source "$(dirname "$0")/takes.sh"
echo "the take played: $("$loudness" "$work/take.wav") LUFS"

start_program
board=$(wait_window '^Tolvani$' 10 742x503)
click "$board" 620 470 # "系统维护"
form3=$(wait_window '^Tolvani——系统维护$' 5)

# Add 国: Text1 at 3150, 315 in Frame1, then "新增生字".
click "$form3" 231 40
xdotool type --delay 50 '国'
click "$form3" 186 81
record_take "$form3" "$work/take.wav"
check_take "$prog/sound/国.wav" "the take of 国"

# Add 大 and record nothing.
click "$form3" 231 40
xdotool key ctrl+a
xdotool type --delay 50 '大'
click "$form3" 186 81
record_take "$form3"
box=$(message_box '^Tolvani$' "$board" 5)
echo "the silent take: a message box"
xdotool windowfocus --sync "$box" key Return
wait_gone "$box" 5 "the message box"
[ -e "$prog/sound/大.wav" ] && fail "the silent take was saved"

# Record 一, the second entry of List1, again: right-click it, "重新录音".
old_sum=$(md5sum <"$prog/sound/一.wav")
xdotool mousemove --sync --window "$form3" 40 90 click 3
sleep 0.3
xdotool key Down Return
record_take "$form3" "$work/take.wav"
[ "$(md5sum <"$prog/sound/一.wav")" != "$old_sum" ] || fail "the recording of 一 was not replaced"
check_take "$prog/sound/一.wav" "the new take of 一"

click "$form3" 186 221 # "保存并返回"
wait_gone "$form3" 5 "the maintenance window"
quit_program "$board"

# --- what the session left behind ---------------------------------------------------------
expected=$(printf ' 20013 \r\n 19968 \r\n 20154 \r\n 22269 \r\n' | od -An -c)
actual=$(od -An -c "$prog/Tolvani.dbf")
[ "$actual" = "$expected" ] || fail "the saved list file holds$actual instead of$expected"
files=$(cd "$prog/sound" && ls -A | sort | tr '\n' ' ')
[ "$files" = "$(printf '%s\n' 一.wav 中.wav 人.wav 国.wav shengmu yunmu | sort | tr '\n' ' ')" ] \
    || fail "the sound folder holds $files"
echo "PASS"
