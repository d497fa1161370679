#!/usr/bin/env bash
# Installs what is needed, builds the program and the commands it runs, and
# starts Tintbeacon on the user's X display. Without a display it runs the
# program inside an Xvfb of its own for a moment, with private settings, and
# saves a screenshot; it never draws on a server it did not start.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" tintbeacon
exe="$top/build/bin/tintbeacon"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$exe"
fi

shot="$top/build/tintbeacon-screenshot.png"
work=$(mktemp -d)
pids=()
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
# Polls a command every 0.1 s until it succeeds; fails after SECONDS_LEFT.
wait_until() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

. "$top/scripts/xvfb.sh"
start_xvfb "$work" -screen 0 1024x768x24
pids+=("$xvfb_pid")
export DISPLAY=$display
# Settings, caches and the work folder of this run stay in its own folder.
mkdir -m 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime

# A desktop with detail to magnify (a grid of two colours), and a window
# manager to frame the window.
xsetroot -mod 12 12 -fg '#f0c040' -bg '#2f7fd0'
openbox >/dev/null 2>&1 &
pids+=($!)
# openbox names itself a moment before it manages new windows, and a window
# mapped in between is never managed: map probe windows until one is framed.
framed_probe() {
  xmessage -name tintbeacon-probe -timeout 2 probe >/dev/null 2>&1 &
  local probe=$! id
  wait_until 1 eval 'id=$(xdotool search --classname tintbeacon-probe 2>/dev/null | head -n 1); [ -n "$id" ]' &&
    wait_until 1 eval 'xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ='
  local framed=$?
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return $framed
}
wait_until 20 framed_probe || { echo "run.sh: openbox did not start" >&2; exit 1; }

"$exe" &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tintbeacon$' | head -n 1) ||
  { echo "run.sh: the Tintbeacon window did not show" >&2; exit 1; }
# Once the first capture is shown and the window holds still, the pointer
# goes over the grid beside it; the screenshot follows when the window shows
# what lies there, its pixels changed.
eval "$(xdotool getwindowgeometry --shell "$window")"
tool="$top/build/libexec/tintbeacon/screencapture"
region="$X,$Y,$WIDTH,$HEIGHT"
shoot_window() { (cd "$work" && "$tool" -R "$region") && mv "$work/$region" "$work/$1.png"; }
settled() {
  [ -e "$XDG_RUNTIME_DIR/org.tintbeacon.Tintbeacon.work/capture-square" ] &&
    shoot_window before && shoot_window after && cmp -s "$work/before.png" "$work/after.png"
}
redrawn() { shoot_window after && ! cmp -s "$work/before.png" "$work/after.png"; }
wait_until 15 settled || { echo "run.sh: Tintbeacon showed no capture" >&2; exit 1; }
xdotool mousemove $((X + WIDTH + 100)) $((Y + 100))
wait_until 15 redrawn || { echo "run.sh: Tintbeacon did not show the desktop" >&2; exit 1; }
"$tool" -x "$shot"
echo "No X display here: ran Tintbeacon inside Xvfb ($display). Screenshot: $shot"
