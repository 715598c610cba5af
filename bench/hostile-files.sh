#!/bin/sh
# Time and peak memory of reading hostile files: a pipe, a link to /dev/zero, a 10 MB line and
# 200 MB of records as the list file; a pipe, a link to /dev/zero and a 2-hour recording as a
# character's recording; a pipe and 60 MB as the settings file Tolvani.ini; a pipe and 3 GB (a
# hole) as the stroke file; an empty, a garbled and a 1 GB (a hole) lock left by an earlier
# session, an hour old. Usage: bench/hostile-files.sh [build folder]
set -eu
build=${1:-build}
harness=$(realpath "$build/bench/bench_hostile")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

mkfifo fifo.dbf fifo.wav
ln -s /dev/zero zero.dbf
ln -s /dev/zero zero.wav
head -c 10000000 /dev/zero | tr '\0' 7 > line.dbf
head -c 4000000 /dev/zero | tr '\0' 7 > line4.dbf
yes ' 20013 ' | head -n 25000000 | sed 's/$/\r/' > big.dbf
# Two hours of 16-bit mono at 44100 Hz: a true header, the samples a hole in the file.
python3 - <<'PY'
import struct
frames = 44100 * 7200
data = frames * 2
with open("two-hours.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVE")
    f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16))
    f.write(b"data" + struct.pack("<I", data))
    f.truncate(44 + data)
PY
printf ' 20013 \r\n-29715 \r\n' > normal.dbf
mkdir ini-normal ini-fifo ini-60mb
printf '[child]\nmode=false\n' > ini-normal/Tolvani.ini
mkfifo ini-fifo/Tolvani.ini fifo-strokes.txt
{ printf '[child]\nmode=false\n'; seq 1900000 | sed 's/.*/[group&]\nkey=value &/'; } > ini-60mb/Tolvani.ini
mkdir lock-empty lock-garbled lock-1g
: > lock-empty/Tolvani.lock
printf '\001\377 garbage' > lock-garbled/Tolvani.lock
truncate -s 1G lock-1g/Tolvani.lock
touch -d '1 hour ago' lock-empty/Tolvani.lock lock-garbled/Tolvani.lock lock-1g/Tolvani.lock
printf '\344\270\200\t\tM 100 400 L 900 400 L 900 360 L 100 360 Z\t100,380 900,380\n' > strokes-3g.txt
truncate -s 3G strokes-3g.txt

for case in "list normal.dbf" "list fifo.dbf" "list zero.dbf" "list line.dbf" "list line4.dbf" "list big.dbf" \
            "sound fifo.wav" "sound zero.wav" "sound two-hours.wav" \
            "settings ini-normal/Tolvani.ini" "settings ini-fifo/Tolvani.ini" "settings ini-60mb/Tolvani.ini" \
            "strokes fifo-strokes.txt" "strokes strokes-3g.txt" \
            "lock lock-empty/Tolvani.lock" "lock lock-garbled/Tolvani.lock" "lock lock-1g/Tolvani.lock"; do
    set -- $case
    printf '%-5s %-14s ' "$1" "$2"
    # A reader held by a pipe is stopped after 10 s (status 124).
    /usr/bin/time -f '| %e s wall, %M KiB peak' timeout 10 "$harness" "$1" "$2" 2>&1 | tr '\n' ' ' | cut -c1-200
done
