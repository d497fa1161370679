#!/usr/bin/env bash
# The X server run.sh starts (scripts/xvfb.sh):
#   - with the display it would pick first already held by somebody else's
#     server, it starts its own on another, and the other server is left
#     untouched;
#   - when Xvfb cannot start, it fails and names no display, so that nothing
#     is drawn on a server that happens to answer.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$top/scripts/xvfb.sh"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
serves() { DISPLAY=$1 xdpyinfo >/dev/null 2>&1; }

# Somebody else's server on the display the choice would make first: the
# choice is made and its server stopped, then another takes its display
# (again, should a parallel test take it in between).
other=
for _ in 1 2 3 4 5; do
  mkdir -p "$work/probe"
  start_xvfb "$work/probe" || exit 1
  first=$display
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  Xvfb "$first" -noreset -nolisten tcp >/dev/null 2>&1 &
  other=$!
  pids+=("$other")
  for _ in $(seq 100); do serves "$first" && break; kill -0 "$other" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$other" 2>/dev/null && serves "$first"; then break; fi
  other=
done
[ -n "$other" ] || { echo "FAIL: no other server could hold the first display" >&2; exit 1; }
xprop -display "$first" -root -f TB_OWNER 8s -set TB_OWNER other

mkdir -p "$work/ours"
start_xvfb "$work/ours" || fail "no server started with $first taken"
pids+=("$xvfb_pid")
[ "$display" != "$first" ] || fail "chose $first, which another server holds"
serves "$display" || fail "its display $display does not answer"
kill -0 "$xvfb_pid" 2>/dev/null || fail "its own server ended"
# What the script draws lands on its own server only.
DISPLAY=$display xsetroot -solid '#2f7fd0'
xprop -display "$display" -root TB_OWNER 2>/dev/null | grep -q '"other"' && fail "$display is the other server"
xprop -display "$first" -root TB_OWNER | grep -q '"other"' || fail "the other server's root changed"

# An Xvfb that ends at once, as one does on a display that cannot be had.
mkdir -p "$work/failing/bin"
printf '#!/bin/sh\necho "cannot establish any listening sockets" >&2\nexit 1\n' >"$work/failing/bin/Xvfb"
chmod 755 "$work/failing/bin/Xvfb"
display=unchanged
if PATH="$work/failing/bin:$PATH" start_xvfb "$work/failing" 2>"$work/failing/said"; then
  fail "a server that did not start was taken as started"
fi
[ -z "$display" ] || fail "a failed start names the display '$display'"
grep -q "cannot establish" "$work/failing/said" || fail "the server's own words are not shown"

[ "$failures" -eq 0 ]
