# What the scripts that take pictures of xterm share, sourced: an X server of their own.

# Starts Xvfb (1280 x 800) on a display of its own, ends it on exit, after the commands "$1"
# where given, and points DISPLAY at it.
start_xvfb() {
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap "kill $xvfb 2>/dev/null || true${1:+; $1}" EXIT
  export DISPLAY=$display
  sleep 1
}
