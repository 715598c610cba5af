#!/usr/bin/env bash
# End-to-end run of a parent's word take in the real executable (setup as in take.sh, session.sh).
#   wordtake.sh <tolvani executable> <e2e_bursts> <e2e_loudness>
# In the maintenance window, "录例词……" on 一 opens the word's own window; the parent types a word
# and records it from the null sink's monitor while a take is played into the sink (a second of
# silence, a syllable-like sound at -30 dBFS, a second of silence):
#   - the word is saved as sound/一.word.wav, trimmed and levelled as a character's take;
#   - a silent take is refused with a message and the word recorded before stays;
#   - 再录一次 with the take replaces it;
# and the list, the character's recording and the rest of the sound folder stay as they were.
set -euo pipefail

program=$1 bursts=$2 loudness=$3
target=-18 # LUFS, the program's loudness for every take

source "$(dirname "$0")/session.sh"
lay_out_program "$program"

# The word's window, 400 × 240 pixels: the media control's record and stop buttons, 再录一次.
record_x=34 stop_x=126 again_x=222 buttons_y=161
source "$(dirname "$0")/takes.sh"

start_program
board=$(wait_window '^Tolvani$' 10 742x503)
click "$board" 620 470 # "系统维护"
form3=$(wait_window '^Tolvani——系统维护$' 5)
character_sum=$(md5sum <"$prog/sound/一.wav")

# Right-click 一, the second entry of List1: "录例词……", the second entry of the menu.
xdotool mousemove --sync --window "$form3" 40 90 click 3
sleep 0.3
xdotool key Down Down Return
word=$(wait_window '^Tolvani——录例词$' 5)
xdotool type --delay 50 '一个'

record_take "$word" "$work/take.wav"
check_take "$prog/sound/一.word.wav" "the word of 一"
first_sum=$(md5sum <"$prog/sound/一.word.wav")

# A silent take: a message, and the word recorded before stays.
click "$word" "$again_x" "$buttons_y"
record_take "$word"
box=$(message_box '^Tolvani——录例词$' "$word" 5)
xdotool windowfocus --sync "$box" key Return
wait_gone "$box" 5 "the message box"
[ "$(md5sum <"$prog/sound/一.word.wav")" = "$first_sum" ] || fail "the silent take replaced the word"

# Recorded again: the new take takes its place.
record_take "$word" "$work/take.wav"
check_take "$prog/sound/一.word.wav" "the new take of the word"
xdotool windowfocus --sync "$word" key Escape
wait_gone "$word" 5 "the word's window"

click "$form3" 186 221 # "保存并返回"
wait_gone "$form3" 5 "the maintenance window"
quit_program "$board"

# --- what the session left behind ---------------------------------------------------------
expected=$(printf ' 20013 \r\n 19968 \r\n 20154 \r\n' | od -An -c)
actual=$(od -An -c "$prog/Tolvani.dbf")
[ "$actual" = "$expected" ] || fail "the saved list file holds$actual instead of$expected"
[ "$(md5sum <"$prog/sound/一.wav")" = "$character_sum" ] || fail "the recording of 一 changed"
files=$(cd "$prog/sound" && ls -A | sort | tr '\n' ' ')
[ "$files" = "$(printf '%s\n' 一.wav 一.word.wav 中.wav 人.wav shengmu yunmu | sort | tr '\n' ' ')" ] \
    || fail "the sound folder holds $files"
echo "PASS"
