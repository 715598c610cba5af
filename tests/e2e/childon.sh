#!/usr/bin/env bash
# Child mode turned on from inside the program, the real executable with no window manager:
#   childon.sh <tolvani executable>
#   - 系统维护, the list's context menu, 打开孩子模式: a message says it is on and Tolvani.ini
#     keeps it; once the maintenance window is closed the card board covers the whole screen.
set -euo pipefail

program=$1
e2e_screen=1280x1024
source "$(dirname "$0")/session.sh"
lay_out_program "$program"
start_program
board=$(wait_window '^Tolvani$' 20 742x503)

click "$board" 620 470
form3=$(wait_window '^Tolvani——系统维护$' 5)
xdotool mousemove --sync --window "$form3" 60 150 click 3 # below the entries
sleep 0.5
xdotool key Down Down Down Down Return # after 字表里没有的录音……
told=''
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Tolvani$' 2>/dev/null || true); do
        [ "$id" != "$board" ] && told=$id
    done
    [ -n "$told" ] && break
    sleep 0.05
done
[ -n "$told" ] || fail "no message after 打开孩子模式"
grep -q 'mode=true' "$prog/Tolvani.ini" || fail "child mode was not kept in Tolvani.ini"
xdotool windowfocus --sync "$told" key Return
wait_gone "$told" 5 "the message"
click "$form3" 186 221 # 保存并返回
wait_gone "$form3" 5 "the maintenance window"
screen=$(wait_window '^Tolvani$' 10 1280x1024)
echo "打开孩子模式 in the maintenance window's menu: kept, and the board covers the screen"
