#!/usr/bin/env bash
# The game's answer sounds as the sound server's event sounds, on a private PulseAudio null sink:
# the event sounds' own tests, then the real game window answering clicks, with its monitor
# recorded and every sample of the answer's sound and the voice after it looked at, on the
# machine as it is and with both cores busy (bench_gamefeedback --check fails on an answer not
# heard, a sound not played as it is, or a hole over 3 ms); then 写一写 drawn into, a stroke right and
# one backwards, with the happy and the gentle sound found on the monitor within 80 ms of each.
#   eventsounds.sh <tst_eventsounds executable> <bench_gamefeedback executable> [answers]
set -euo pipefail
tests=$1 bench=$2 answers=${3:-16}
source "$(dirname "$0")/privatepulse.sh"
need_tools pulseaudio pactl parec pacat
work=$(mktemp -d /tmp/tolvani-events.XXXXXX)
trap stop_private_pulse EXIT
trap 'exit 1' INT TERM HUP

start_private_pulse events rate=22050 channels=2 format=s16le || { echo "FAIL: PulseAudio did not start"; exit 1; }
export QT_QPA_PLATFORM=offscreen
(unset SDL_AUDIODRIVER; "$tests")
export SDL_AUDIODRIVER=pulseaudio
echo "== the game, idle"
"$bench" "$answers" --check
echo "== 写一写, idle"
"$bench" --tracing --check
busy_both_cores
echo "== the game, both cores busy"
"$bench" "$answers" --check
