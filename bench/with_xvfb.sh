#!/bin/sh
# Runs a command with DISPLAY set to a private Xvfb (1280x800, -noreset),
# started on a free display and stopped afterwards.
#   bench/with_xvfb.sh build/bin/capture_tick_bench
set -eu
. "$(dirname "$0")/../scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid=
trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$tmp"' EXIT
start_xvfb "$tmp" -screen 0 1280x800x24
DISPLAY=$display "$@"
