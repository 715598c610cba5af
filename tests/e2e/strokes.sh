#!/usr/bin/env bash
# Stroke order in the real program, on stroke data of our own (every character one bar drawn
# from left to right), under its own X server and sound server, driven with xdotool:
#   - in 找一找, after the right card the found character writes itself: pictures of the middle of
#     the window taken every quarter second differ while it is written;
#   - after the round, the pencil on the end screen opens "Tolvani——写一写"; the bar dragged from
#     right to left is refused (it stays grey), dragged from left to right it is accepted (black).
#   strokes.sh <tolvani executable>
set -euo pipefail

program=$1

source "$(dirname "$0")/session.sh"

lay_out_program "$program"
printf ' 21475 \r\n' >>"$prog/Tolvani.dbf" # 口, the fourth recorded character
tone "$prog/sound/口.wav" 0.4 770
mkdir -p "$prog/sound/game" "$prog/strokes"
tone "$prog/sound/game/happy.wav" 0.3 990
tone "$prog/sound/game/gentle.wav" 0.3 330
for character in 中 一 人 口; do
    printf '%s\t\tM 100 420 L 900 420 L 900 380 L 100 380 Z\t100,400 900,400\n' "$character"
done >"$prog/strokes/strokes.txt"

# pixel <window> <x> <y>: the colour there as "r,g,b"
pixel() {
    import -window "$1" -crop "1x1+$2+$3" txt:- | sed -n '2s/.*srgba\?(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# drag <window> <from x> <to x> <y>: the left button held from one point to the other, in steps
drag() {
    xdotool mousemove --sync --window "$1" "$2" "$4" mousedown 1
    local step=$(( ($3 - $2) / 12 )) x=$2
    for _ in $(seq 12); do
        x=$((x + step))
        xdotool mousemove --sync --window "$1" "$x" "$4"
    done
    xdotool mousemove --sync --window "$1" "$3" "$4" mouseup 1
    sleep 0.3
}

start_program
board=$(wait_window '^Tolvani$' 10 742x503)
click "$board" 553 470 # 找一找
game=$(wait_window '^Tolvani——听音找字$' 5)

# The first question: the cards from left to right, then the writing square above them watched.
sleep 1.5
for left in 103 281 459 637; do click "$game" "$left" 271; done
declare -A seen=()
for _ in $(seq 12); do
    sleep 0.25
    seen[$(import -window "$game" -crop 188x188+277+4 rgb:- | md5sum | cut -c1-32)]=1 # the writing square
done
echo "找一找: ${#seen[@]} different pictures in 3 s after the right card"
[ "${#seen[@]}" -ge 3 ] || fail "the found character did not write itself (${#seen[@]} different pictures)"

# The rest of the round (four questions), then the end screen's pencil.
sleep 4
for _ in 2 3 4; do
    for left in 103 281 459 637; do click "$game" "$left" 271; done
    sleep 6
done
click "$game" 561 265 # the pencil, third in the centred row
tracing=$(wait_window '^Tolvani——写一写$' 5)
sleep 0.5

# The board's square is 458 pixels from (21, 21): the bar's median runs from (66, 245) to (423, 245).
grey=$(pixel "$tracing" 244 245)
drag "$tracing" 423 66 245
after_backwards=$(pixel "$tracing" 244 245)
drag "$tracing" 66 423 245
after_forwards=$(pixel "$tracing" 244 245)
echo "写一写: the bar $grey before, $after_backwards after a drag backwards, $after_forwards after one forwards"
[ "$after_backwards" = "$grey" ] || fail "a stroke dragged backwards was taken"
[ "$after_forwards" != "$grey" ] && [ "${after_forwards%%,*}" -lt 100 ] || fail "a stroke dragged along its median was refused"
