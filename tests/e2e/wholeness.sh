#!/usr/bin/env bash
# Every play whole: plays a steady tone through the real engine into a private PulseAudio null
# sink, records its monitor and fails on any silent run over 3 ms inside a play, on the machine as
# it is and with both cores busy (two busy loops of this script's own).
#   wholeness.sh <bench_wholeness executable> [plays]
set -euo pipefail
harness=$1 plays=${2:-9}
source "$(dirname "$0")/privatepulse.sh"
need_tools pulseaudio pactl parec
work=$(mktemp -d /tmp/tolvani-whole.XXXXXX)
trap stop_private_pulse EXIT
trap 'exit 1' INT TERM HUP

start_private_pulse whole rate=22050 channels=1 format=s16le || { echo "FAIL: PulseAudio did not start"; exit 1; }
export SDL_AUDIODRIVER=pulseaudio QT_QPA_PLATFORM=offscreen
echo "== idle"
"$harness" "$plays" --check
busy_both_cores
echo "== both cores busy"
"$harness" "$plays" --check
