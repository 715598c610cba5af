#!/usr/bin/env bash
# A child who does not answer, in the real program: 找一找 is opened and nothing is touched while
# the null sink's monitor is recorded. The question must be said again 8 s after it was last
# heard, three times, and the round must end on the end screen (its happy sound) 60 s after the
# game opened; each time within 0.5 s.
#   patience.sh <tolvani executable> <e2e_bursts>
set -euo pipefail

program=$1 bursts=$2

source "$(dirname "$0")/session.sh"

lay_out_program "$program"
printf ' 21475 \r\n' >>"$prog/Tolvani.dbf" # the fourth recorded character, 口
tone "$prog/sound/口.wav" 0.4 770
mkdir -p "$prog/sound/game"
tone "$prog/sound/game/happy.wav" 0.3 990
tone "$prog/sound/game/gentle.wav" 0.3 330

start_program
board=$(wait_window '^Tolvani$' 10 742x503)
record_start "$work/patience.wav"
recording_from=$(now_ms)
clicked=$(($(now_ms) - recording_from)) # taken before the click: xdotool's own time counts against us
click "$board" 553 470 # 找一找
game=$(wait_window '^Tolvani——听音找字$' 5)
xdotool mousemove --window "$board" 700 20 # away from the cards; no click from here on
sleep $((60 + 3))
record_stop
found=$("$bursts" "$work/patience.wav") || fail "cannot read the recording"
echo "patience: 找一找 clicked at $clicked ms; bursts at (ms):" $found
awk -v clicked="$clicked" '
    { start[NR] = $1; end[NR] = $2 }
    END {
        if (NR != 5) { printf "FAIL: %d bursts, not 5 (the question, three times again, the end)\n", NR; exit 1 }
        for (i = 2; i <= 4; i++) {
            gap = start[i] - end[i - 1]
            if (gap < 7500 || gap > 8500) { printf "FAIL: asked again %d ms after it was heard, not 8000\n", gap; exit 1 }
            printf "asked again %d ms after the question was last heard\n", gap
        }
        ended = start[5] - clicked
        if (ended < 59500 || ended > 60500) { printf "FAIL: the round ended %d ms after the click, not 60000\n", ended; exit 1 }
        printf "the round ended %d ms after the click on 找一找\n", ended
    }' <<<"$found" || fail "the game did not keep the child going on time"
