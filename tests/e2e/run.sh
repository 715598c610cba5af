#!/usr/bin/env bash
# End-to-end run of the real executable, driven as a user drives it.
#   run.sh <tolvani executable> <e2e_bursts> <e2e_close>
# Starts its own X server (Xvfb) and sound server (PulseAudio with one null sink), lays out a
# program directory with four characters and their recordings, starts the program there and
# works it with the mouse through xdotool, by window title and pixel positions:
#   - the splash closes by itself and the card board comes up;
#   - a click on the first card opens "Tolvani——朗读", whose three plays reach the null sink
#     (recorded from its monitor): play, 1000 ms, play, 4000 ms, play;
#   - the pinyin chooser, the finals board and "a" play the final three times the same way;
#   - "找一找" opens the listening game, which speaks a character at once; a click on a card
#     makes a sound, and the child's memory and history lie beside the list file after that first
#     answer;
#   - the maintenance window adds 一二三 at once from its list's context menu (二 and 三 get the
#     synthetic voice), deletes the first character and saves; the program exits.
# Afterwards the list file and the sound folder must show the deletion. Both servers and the
# program are stopped on every way out, and the temporary folder is removed.
set -euo pipefail

program=$1 bursts=$2 closewindow=$3

source "$(dirname "$0")/session.sh"

lay_out_program "$program"
# The listening game needs four recorded characters (口 the fourth) and its own two sounds.
printf ' 21475 \r\n' >>"$prog/Tolvani.dbf"
tone "$prog/sound/口.wav" 0.4 770
mkdir -p "$prog/sound/game"
tone "$prog/sound/game/happy.wav" 0.3 990
tone "$prog/sound/game/gentle.wav" 0.3 330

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
start_program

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

# The listening game: "找一找" at 7845, 6825, 915 × 435 twips; its first card at 28, 196 (150 px).
recording_from=$(now_ms)
record_start "$work/game.wav"
clicked=$(($(now_ms) - recording_from)) # taken before the click: xdotool's own time counts against us
click "$board" 553 470
game=$(wait_window '^Tolvani——听音找字$' 5)
sleep 1.5 # the question is spoken
carded=$(($(now_ms) - recording_from))
click "$game" 103 271
sleep 2
"$closewindow" "$game" || fail "cannot close the listening game"
wait_gone "$game" 5 "the listening game"
record_stop
found=$("$bursts" "$work/game.wav") || fail "cannot read the recording of the listening game"
echo "listening game: 找一找 clicked at $clicked ms, a card at $carded ms; bursts at (ms):" $found
awk -v clicked="$clicked" -v carded="$carded" '
    NR == 1 { heard = $1 - clicked }
    $1 >= carded || $2 > carded + 100 { card = 1 }
    END {
        if (NR == 0) { print "FAIL: the listening game made no sound"; exit 1 }
        if (heard > 700) { printf "FAIL: the first character was heard %d ms after the click, not about 500\n", heard; exit 1 }
        if (!card) { print "FAIL: the click on a card made no sound"; exit 1 }
        printf "listening game: a character heard %d ms after the click on 找一找\n", heard
    }' <<<"$found" || fail "the listening game did not speak as it should"
# The one child's memory and history, beside the list file.
memory=$prog/Tolvani.child-1.progress
[ -s "$memory" ] || fail "no memory of the child beside the list file after the first answer"
grep -Eq '^(20013|19968|20154|21475) [12] [01] [01] [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$memory" \
    || fail "the child's memory holds no answer: $(cat "$memory")"
grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8} (20013|19968|20154|21475) [rm] [0-9]+ [12]$' \
    "$prog/Tolvani.child-1.history" || fail "the child's history holds no answer"

# Maintenance: "系统维护"; the list's context menu adds 一二三 at once (一 is there: 二 and 三
# are appended with the synthetic voice), the summary is closed with Return; then double-click
# the first entry of List1, "删除老字", "保存并返回".
click "$board" 620 470
form3=$(wait_window '^Tolvani——系统维护$' 5)
xdotool mousemove --sync --window "$form3" 60 150 click 3 # below the entries: no 重新录音
sleep 0.5
xdotool key Down Return
bulk=$(wait_window '^Tolvani——一次加入多个字$' 5)
xdotool type --window "$bulk" --delay 50 '一二三'
click "$bulk" 422 493 # "加入"
summary=''
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Tolvani——系统维护$' 2>/dev/null || true); do
        [ "$id" != "$form3" ] && summary=$id
    done
    [ -n "$summary" ] && break
    sleep 0.05
done
[ -n "$summary" ] || fail "no summary after the bulk add"
xdotool windowfocus --sync "$summary" key Return
wait_gone "$summary" 5 "the bulk add's summary"
xdotool mousemove --sync --window "$form3" 40 66 click --repeat 2 --delay 80 1
click "$form3" 186 151
click "$form3" 186 221
wait_gone "$form3" 5 "the maintenance window"

quit_program "$board"

# --- what the session left behind ---------------------------------------------------------
expected=$(printf ' 19968 \r\n 20154 \r\n 21475 \r\n 20108 \r\n 19977 \r\n' | od -An -c) # 一 人 口 二 三
actual=$(od -An -c "$prog/Tolvani.dbf")
[ "$actual" = "$expected" ] || fail "the saved list file holds$actual instead of$expected"
[ -e "$prog/sound/中.wav" ] && fail "the deleted character's recording is still there"
[ -e "$prog/sound/一.wav" ] && [ -e "$prog/sound/人.wav" ] && [ -e "$prog/sound/yunmu/a1.wav" ] \
    || fail "a recording that was not deleted is gone"
for c in 二 三; do
    grep -q 'Tolvani synthetic voice' "$prog/sound/$c.wav" || fail "$c has no synthetic recording"
    [ -n "$("$bursts" "$prog/sound/$c.wav")" ] || fail "the synthetic recording of $c is silent"
done
echo "PASS"
