#!/usr/bin/env bash
# Child mode's one screen, the real executable as the child session runs it (no window manager)
# or under a window manager (openbox):
#   childscreen.sh <tolvani executable> <e2e_close> <width>x<height> <none|openbox> [soak seconds] [seed]
#   - 学拼音 → 声母 → one click in the top left corner → the card board;
#   - over every page (the board, 学拼音, 学声母, 学韵母, a syllable, 找一找) the parent's ring held
#     3 s opens the gate, and the home button brings back the board;
#   - a drag of each page's top edge by 800 px moves nothing: the screen stays where it was,
#     the same page on it, and no other window comes up;
#   - seeded random toddler input (clicks, long holds, drags, slaps of several keys, right-clicks):
#     the program still runs, no parent's window shows, and at every 30 s sample one click in the
#     top left corner brings back the board.
set -euo pipefail

program=$1 closewindow=$2 e2e_screen=$3 wm_kind=$4 soak=${5:-60} seed=${6:-20261213}
source "$(dirname "$0")/session.sh"
width=${e2e_screen%x*} height=${e2e_screen#*x}

wm=''
trap 'stop "$wm"; cleanup' EXIT
if [ "$wm_kind" = openbox ]; then
    command -v openbox >/dev/null || fail "openbox is missing (run scripts/install-deps --tests)"
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm=$!
    sleep 1
fi

lay_out_program "$program"
printf ' 22823 \r\n' >>"$prog/Tolvani.dbf" # 大: four recorded characters for 找一找
sox -n -r 22050 -c 1 -b 16 "$prog/sound/大.wav" synth 0.4 sine 770 vol 0.5
sox -n -r 22050 -c 1 -b 16 "$prog/sound/shengmu/b1.wav" synth 0.3 sine 330 vol 0.5
(cd "$prog" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio exec ./tolvani --child) >"$work/program.log" 2>&1 &
app=$!
screen=$(wait_window '^Tolvani$' 20)
# Covering the screen, give or take the pixel the scale rounds away.
covers() {
    local w h
    IFS=x read -r w h <<<"$(geometry "$screen")"
    [ $((w - width)) -ge -1 ] && [ $((w - width)) -le 1 ] && [ $((h - height)) -ge -1 ] && [ $((h - height)) -le 1 ] &&
        xwininfo -id "$screen" | grep -q 'Absolute upper-left X:  0'
}
for _ in $(seq 100); do covers && break; sleep 0.1; done
covers || fail "the child's screen is $(geometry "$screen"), not $e2e_screen"
echo "child mode ($wm_kind, $e2e_screen): one window covers the screen"

# The child scale, as the program works it out: the board (742×503 at scale 1) as large as it goes
# with the parent's ring (88 px a side at the same scale) beside or above it.
scale=$(awk -v w="$width" -v h="$height" 'function min(a, b) { return a < b ? a : b }
    BEGIN {
        beside = min(0.9 * h / 503, 0.97 * w / (742 + 176)); above = min(0.97 * h / (503 + 176), 0.95 * w / 742)
        s = int((beside > above ? beside : above) * 20) / 20; print (s < 1 ? 1 : s)
    }')
at() { # at <page width> <page height> <x> <y>: where a page's point (at scale 1) is on the screen
    awk -v W="$width" -v H="$height" -v s="$scale" -v pw="$1" -v ph="$2" -v x="$3" -v y="$4" \
        'BEGIN { printf "%d %d", W / 2 + (x - pw / 2) * s, H / 2 + (y - ph / 2) * s }'
}
press() { xdotool mousemove $1 click 1; } # press "<x> <y>"
title() { xdotool getwindowname "$screen" 2>/dev/null; }
wait_title() { # wait_title <title regex> <seconds> <what>
    local deadline=$(($(now_ms) + $2 * 1000))
    until [[ $(title) =~ $1 ]]; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "$3: the screen shows '$(title)', not '$1'"
        sleep 0.05
    done
}
home_xy=$(awk -v s="$scale" 'BEGIN { printf "%d %d", 48 * s, 48 * s }')
go_home() { # go_home <what>
    press "$home_xy"
    wait_title '^Tolvani$' 5 "$1: one click in the top left corner"
}

# Each page: its title, its size at scale 1, and how it is reached from the board.
board_size='742 503' chooser_size='149 139' initials_size='543 166' finals_size='402 184' syllable_size='222 118'
open_page() { # open_page <page>
    case $1 in
    board) ;;
    chooser) press "$(at $board_size 321 470)"; wait_title '^学拼音$' 5 "学拼音 on the board" ;;
    initials) open_page chooser; press "$(at $chooser_size 74 42)"; wait_title '^学声母$' 5 "声母" ;;
    finals) open_page chooser; press "$(at $chooser_size 74 77)"; wait_title '^学韵母$' 5 "韵母" ;;
    syllable) open_page initials; press "$(at $initials_size 39 28)"; wait_title '^Tolvani——拼音朗读$' 5 "b on 学声母" ;;
    game) press "$(at $board_size 553 470)"; wait_title '^Tolvani——听音找字$' 5 "找一找 on the board" ;;
    esac
}
page_title() {
    case $1 in
    board) echo '^Tolvani$' ;; chooser) echo '^学拼音$' ;; initials) echo '^学声母$' ;; finals) echo '^学韵母$' ;;
    syllable) echo '^Tolvani——拼音朗读$' ;; game) echo '^Tolvani——听音找字$' ;;
    esac
}
page_size() {
    case $1 in
    board) echo "$board_size" ;; chooser) echo "$chooser_size" ;; initials) echo "$initials_size" ;;
    finals) echo "$finals_size" ;; syllable) echo "$syllable_size" ;; game) echo "$board_size" ;;
    esac
}
others() { xdotool search --onlyvisible --pid "$app" --name . 2>/dev/null | grep -vx "$screen" || true; }

open_page initials
go_home "学拼音 → 声母"
echo "学拼音 → 声母 → one click in the top left corner → the board"

ring_xy=$(awk -v W="$width" -v s="$scale" 'BEGIN { printf "%d %d", W - 44 * s, 44 * s }')
for page in board chooser initials finals syllable game; do
    open_page "$page"
    # The ring, held 3 s over the page.
    xdotool mousemove $ring_xy mousedown 1
    sleep 3.4
    xdotool mouseup 1
    gate=$(wait_window '^Tolvani——家长$' 5)
    "$closewindow" "$gate"
    wait_gone "$gate" 5 "the gate"
    [ "$page" = syllable ] || wait_title "$(page_title "$page")" 5 "the gate closed over $page"
    # The page's top edge dragged 800 px down.
    if [ "$page" = syllable ]; then go_home "the syllable"; open_page syllable; fi # it closes by itself
    read -r pw ph <<<"$(page_size "$page")"
    read -r x y <<<"$(at $pw $ph $((pw / 2)) 1)"
    xdotool mousemove "$x" "$((y > 0 ? y : 0))" mousedown 1 mousemove_relative --sync 0 400 mousemove_relative --sync 0 400 mouseup 1
    covers || fail "a drag on $page moved the screen: $(geometry "$screen")"
    [ -z "$(others)" ] || fail "a drag on $page left another window: $(others)"
    [[ $page = syllable || $(title) =~ $(page_title "$page") ]] || fail "a drag on $page changed the page: $(title)"
    [ "$page" = board ] || go_home "$page"
    echo "$page: the ring held 3 s opened the gate; a drag of its top edge moved nothing; home → board"
done

# The game left by the home button counted no answer: the question left open is not in the history.
if [ -s "$prog/Tolvani.child-1.history" ] || [ -s "$prog/Tolvani.progress" ]; then
    fail "the game left by the home button counted an answer: $(cat "$prog"/Tolvani.child-1.history "$prog"/Tolvani.progress 2>/dev/null)"
fi
echo "找一找 left by the home button: no answer counted"

# The toddler: seeded random input, sampled every 30 s.
forbidden='系统维护|学习情况|家长菜单|添加孩子'
check_windows() {
    kill -0 "$app" 2>/dev/null || fail "the program ended after $1 actions"
    local id name
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        [[ $name =~ $forbidden ]] && fail "after $1 actions a parent's window showed: $name"
    done
    return 0
}
keys=(alt+F4 Escape Tab Return space a h w z 1 7 0 BackSpace super alt+Tab ctrl+alt+Delete ctrl+q ctrl+w
    alt+space F1 F10 Menu shift+F10 Delete Up Down Left Right)
RANDOM=$seed
start=$(now_ms)
deadline=$((start + soak * 1000)) next_sample=$((start + 30000))
actions=0 samples=0
while [ "$(now_ms)" -lt "$deadline" ]; do
    x=$((RANDOM % width)) y=$((RANDOM % height))
    case $((RANDOM % 10)) in
    0 | 1 | 2 | 3) xdotool mousemove $x $y click 1 2>/dev/null || true ;;
    4) xdotool mousemove $x $y click 3 2>/dev/null || true ;;
    5) xdotool mousemove $x $y mousedown 1 sleep $((1 + RANDOM % 4)) mouseup 1 2>/dev/null || true ;;
    6) xdotool mousemove $x $y mousedown 1 mousemove $((RANDOM % width)) $((RANDOM % height)) mouseup 1 2>/dev/null || true ;;
    7) xdotool key "${keys[RANDOM % ${#keys[@]}]}+${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true ;;
    *) xdotool key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true ;;
    esac
    actions=$((actions + 1))
    [ $((actions % 5)) -eq 0 ] && check_windows "$actions"
    if [ "$(now_ms)" -ge "$next_sample" ]; then
        # The gate a long hold may have opened goes by itself within 20 s.
        deadline_gate=$(($(now_ms) + 25000))
        while xdotool search --onlyvisible --name '^Tolvani——家长$' >/dev/null 2>&1; do
            [ "$(now_ms)" -lt "$deadline_gate" ] || fail "the gate stayed open after 20 s"
            sleep 0.2
        done
        go_home "sample $((samples + 1)) after $actions actions"
        samples=$((samples + 1)) next_sample=$(($(now_ms) + 30000))
    fi
    sleep 0.02
done
check_windows "$actions"
echo "toddler: $actions actions in $soak s (seed $seed), the program still runs, no parent's window;" \
    "$samples samples, each back at the board with one click in the top left corner"
