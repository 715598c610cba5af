#!/usr/bin/env bash
# The Debian package as a family gets it.
#   run.sh <Release build folder> <e2e_close>
# Makes the package with CPack; lintian must find no error in it (its warnings are printed),
# desktop-file-validate and appstreamcli must pass its menu entry and metainfo; the parent's manual
# is installed with every picture it shows, and the manual page names it. Unpacks it into a
# temporary root and starts the unpacked program twice under its own X server, with a new HOME:
#   - the package holds the stroke data and its licence, and its copyright file names that licence;
#   - the first start lays ~/.local/share/Tolvani from the shipped data (all but the stroke data)
#     and shows the card board;
#   - the parent changes the list and deletes a character recording; a pinyin recording goes
#     missing too;
#   - the second start leaves the list and the recordings as the parent left them and lays the
#     missing pinyin recording again.
set -euo pipefail

build=$1 closewindow=$2
for tool in cpack lintian dpkg-deb desktop-file-validate appstreamcli Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/install-deps --tests)"; exit 1; }
done

work=$(mktemp -d /tmp/tolvani-package.XXXXXX)
xserver='' app=''
cleanup() {
    for pid in "$app" "$xserver"; do
        [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAIL: $*" >&2; [ ! -s "$work/program.log" ] || cat "$work/program.log" >&2; exit 1; }

# --- the package and its checks --------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$work"/out/tolvani_*.deb)
echo "package: $(basename "$deb")"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libsdl2 libsndfile1 libebur128-1 libespeak-ng1 fonts-noto-cjk qt6-qpa-plugins; do
    dpkg-deb -f "$deb" Depends | grep -q "$needed" || fail "the package does not depend on $needed"
done
echo "--- lintian"
lintian --fail-on error "$deb" || fail "lintian found errors"
root="$work/root"
dpkg-deb -x "$deb" "$root"
echo "--- desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the menu entry is not valid"
desktop-file-validate "$root"/usr/share/xsessions/tolvani-child.desktop || fail "the child-mode session is not valid"
grep -qx 'Exec=tolvani --child' "$root"/usr/share/applications/*.desktop || fail "the menu entry has no child-mode action"
echo "--- appstreamcli"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "the metainfo is not valid"
echo "--- the parent's manual"
manual="$root/usr/share/doc/tolvani/manual.md"
[ -s "$manual" ] || fail "the parent's manual is not installed"
zgrep -q '/usr/share/doc/tolvani/manual.md' "$root"/usr/share/man/man1/tolvani.1.gz ||
    fail "the manual page does not name the parent's manual"
for picture in $(grep -o '](\([a-z0-9-]*\.png\))' "$manual" | tr -d '()]'); do
    [ -s "$root/usr/share/doc/tolvani/$picture" ] || fail "the manual shows $picture, which is not installed"
done

# --- the unpacked program, twice --------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xserver=$!
timeout 10 bash -c "until [ -s '$work/display' ]; do sleep 0.05; done" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
shipped="$root/usr/share/tolvani" family="$HOME/.local/share/Tolvani"

start_and_close() { # start_and_close <what>: starts the program, waits for the card board, closes it
    "$root/usr/bin/tolvani" >"$work/program.log" 2>&1 &
    app=$!
    local board
    board=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tolvani$' | head -n 1) ||
        fail "$1: no card board within 20 s"
    "$closewindow" "$board" || fail "$1: cannot close the card board"
    local status=0
    timeout 10 tail --pid="$app" -f /dev/null || fail "$1: the program did not end"
    wait "$app" || status=$?
    app=''
    [ "$status" -eq 0 ] || fail "$1: the program ended with status $status"
}

# The stroke data and its licence ship beside the data (when the build could fetch them), the
# licence unaltered, and stay there.
if [ -s "$build/program/strokes/strokes.txt" ]; then
    for file in strokes/strokes.txt strokes/ARPHICPL.TXT; do
        cmp -s "$build/program/$file" "$shipped/$file" || fail "the package has no $file as the build made it"
    done
fi
grep -q '^License: Arphic-1999' "$root/usr/share/doc/tolvani/copyright" ||
    fail "the copyright file does not name the stroke data's licence"
# So do the example words and their notice (when the build could fetch CC-CEDICT).
if [ -s "$build/program/words/words.txt" ]; then
    for file in words/words.txt words/CC-CEDICT.txt; do
        cmp -s "$build/program/$file" "$shipped/$file" || fail "the package has no $file as the build made it"
    done
fi
grep -q '^License: CC-BY-SA-4.0' "$root/usr/share/doc/tolvani/copyright" ||
    fail "the copyright file does not name the example words' licence"

start_and_close "first start"
[ ! -e "$family/strokes" ] || fail "first start: the stroke data was copied into $family"
[ ! -e "$family/words" ] || fail "first start: the example words were copied into $family"
(cd "$shipped" && find . -type f ! -path './strokes/*' ! -path './words/*') | while read -r file; do
    cmp -s "$shipped/$file" "$family/$file" || fail "first start: $file was not laid into $family"
done
echo "first start: $(find "$family" -type f | wc -l) files laid into the new home"

printf ' 20013 \r\n 19968 \r\n' >"$family/Tolvani.dbf" # 中 一
rm "$family/sound/土.wav" "$family/sound/shengmu/b1.wav"
start_and_close "second start"
[ "$(od -An -c "$family/Tolvani.dbf")" = "$(printf ' 20013 \r\n 19968 \r\n' | od -An -c)" ] ||
    fail "second start: the parent's list was changed"
[ ! -e "$family/sound/土.wav" ] || fail "second start: a deleted character recording came back"
cmp -s "$shipped/sound/shengmu/b1.wav" "$family/sound/shengmu/b1.wav" ||
    fail "second start: the missing pinyin recording was not laid again"
echo "second start: the parent's list and recordings untouched, the missing pinyin recording laid"
