#!/usr/bin/env bash
# The layering check must fail on an include that runs upward and pass on one that runs down.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/low" "$tree/high"
echo 'target_link_libraries(tolvani_low PUBLIC Qt6::Core)' >"$tree/low/CMakeLists.txt"
echo 'target_link_libraries(tolvani_high PUBLIC tolvani_low)' >"$tree/high/CMakeLists.txt"
echo '#include "low/a.h"' >"$tree/high/b.cpp"
echo '#pragma once' >"$tree/low/a.h"
python3 "$check" "$tree" || { echo "a downward include was refused"; exit 1; }
echo '#include "high/b.h"' >>"$tree/low/a.cpp"
if python3 "$check" "$tree" >"$tree/out"; then
    echo "an upward include passed"; exit 1
fi
grep -q 'low/a.cpp includes high/' "$tree/out" || { echo "the upward include was not named:"; cat "$tree/out"; exit 1; }
