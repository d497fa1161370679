#!/usr/bin/env bash
# Configures and builds into build/ at the top of the checkout: the targets
# named, everything when none is.
#   scripts/build.sh                 # the program, its commands, tests, benchmarks
#   scripts/build.sh tintbeacon      # the program and what it runs
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$top/build" -j "$(nproc)" "${targets[@]}"
