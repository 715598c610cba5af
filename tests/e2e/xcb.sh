#!/usr/bin/env bash
# Runs a Qt Test program on a real X server (Xvfb, no window manager) instead of the offscreen
# platform, for what only X11 does (a keyboard grab, keys typed through the server):
#   xcb.sh <width>x<height> <test program>
set -euo pipefail
e2e_screen=$1
source "$(dirname "$0")/session.sh"
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$2"
