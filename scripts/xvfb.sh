# Sourced by the scripts that need an X server of their own (sh or bash).
#
# start_xvfb FOLDER [XVFB-ARGUMENT...]
#   Starts Xvfb on a display it finds free itself (-displayfd), so that no
#   other server is ever drawn on, and waits until it serves. Sets display
#   (":N") and xvfb_pid. When the server does not come up within 15 s it
#   is stopped, its log goes to stderr, display stays empty and the
#   function fails. FOLDER holds the server's number and log.
start_xvfb() {
  xvfb_folder=$1
  shift
  display=
  Xvfb -displayfd 3 -noreset -nolisten tcp "$@" 3>"$xvfb_folder/display" 2>"$xvfb_folder/xvfb.log" &
  xvfb_pid=$!
  xvfb_tries=300
  # The number is written, with a new line, once the server accepts clients.
  until grep -q '^[0-9][0-9]*$' "$xvfb_folder/display" 2>/dev/null; do
    xvfb_tries=$((xvfb_tries - 1))
    if [ "$xvfb_tries" -le 0 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      kill "$xvfb_pid" 2>/dev/null || true
      wait "$xvfb_pid" 2>/dev/null || true
      echo "Xvfb did not start:" >&2
      cat "$xvfb_folder/xvfb.log" >&2
      return 1
    fi
    sleep 0.05
  done
  display=":$(head -n 1 "$xvfb_folder/display")"
}
