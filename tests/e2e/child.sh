#!/usr/bin/env bash
# Child mode against a small child's random input, the real executable on a 1280×1024 X server
# with a window manager (openbox, whose Alt+F4 closes windows):
#   child.sh <tolvani executable> <e2e_close> [seed]
#   - `tolvani --child` covers the screen with one window;
#   - 60 s of seeded random clicks (left and right, anywhere) and keys (Alt+F4, Esc, Tab, Enter,
#     Space, letters, digits, Alt+Tab, Super, Ctrl+Alt+Del …): the program still runs, neither
#     系统维护, 学习情况 nor the parent's menu ever showed, and the list file and every recording
#     are byte-identical afterwards;
#   - once the child's windows are closed, a 3 s hold on the corner opens the gate's sum.
set -euo pipefail

program=$1 closewindow=$2 seed=${3:-20261213}
e2e_screen=1280x1024
source "$(dirname "$0")/session.sh"
command -v openbox >/dev/null || fail "openbox is missing (run scripts/install-deps --tests)"

wm=''
trap 'stop "$wm"; cleanup' EXIT
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
sleep 1

lay_out_program "$program"
(cd "$prog" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio exec ./tolvani --child) >"$work/program.log" 2>&1 &
app=$!

# The splash first, then the backdrop over the whole screen.
screen=$(wait_window '^Tolvani$' 20 1280x1024)
echo "child mode: one window of 1280x1024 covers the screen"
grep -q 'mode=true' "$prog/Tolvani.ini" || fail "child mode was not remembered"

fingerprint() { (cd "$prog" && md5sum Tolvani.dbf && find sound -type f -print0 | sort -z | xargs -0 md5sum); }
fingerprint >"$work/before"

forbidden='系统维护|学习情况|家长菜单'
check_windows() {
    kill -0 "$app" 2>/dev/null || fail "the program ended after $1 actions"
    local id title
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        title=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        if [[ $title =~ $forbidden ]]; then
            fail "after $1 actions a parent's window showed: $title"
        fi
    done
}

keys=(alt+F4 Escape Tab Return KP_Enter space a h w z 1 7 0 BackSpace super alt+Tab ctrl+alt+Delete
    ctrl+q ctrl+w alt+space F1 F10 Menu shift+F10 Delete Up Down Left Right)
RANDOM=$seed
deadline=$(($(now_ms) + 60000))
actions=0
while [ "$(now_ms)" -lt "$deadline" ]; do
    if [ $((RANDOM % 10)) -lt 6 ]; then
        button=1
        [ $((RANDOM % 4)) -eq 0 ] && button=3
        xdotool mousemove $((RANDOM % 1280)) $((RANDOM % 1024)) click "$button" 2>/dev/null || true
    else
        xdotool key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
    fi
    actions=$((actions + 1))
    [ $((actions % 5)) -eq 0 ] && check_windows "$actions"
    sleep 0.02
done
check_windows "$actions"
echo "random input: $actions clicks and keys in 60 s (seed $seed), the program still runs"

fingerprint >"$work/after"
diff "$work/before" "$work/after" || fail "the list file or a recording changed"
echo "the list file and $(($(wc -l <"$work/before") - 1)) recordings are byte-identical"

# The parent: the child's windows closed one by one (their close boxes work), then the corner.
for _ in $(seq 20); do
    others=$(xdotool search --onlyvisible --pid "$app" --name . 2>/dev/null | grep -vx "$screen" || true)
    [ -z "$others" ] && break
    for id in $others; do "$closewindow" "$id" 2>/dev/null || true; done
    sleep 0.5
done
kill -0 "$app" 2>/dev/null || fail "the program ended when the child's windows were closed"
# The ring's centre: 44 px in from the screen's top right corner, at child mode's scale of 1.45.
xdotool mousemove 1216 64 mousedown 1
sleep 3.5
xdotool mouseup 1
wait_window '^Tolvani——家长$' 5 >/dev/null
echo "a 3 s hold on the corner opened the parent's gate"
