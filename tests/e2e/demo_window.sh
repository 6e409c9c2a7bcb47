#!/usr/bin/env bash
# The demo application in a real window: yorvrun runs under Xvfb, xdotool sends it the pen and key
# input of demo/save.jrn as X events (through SDL and the platform layer, as a user's would come),
# and the surface it writes must match what the journal leaves headless (demo/save.png).
# Skipped (status 77) without Xvfb and xdotool.
#   demo_window.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 src=$2
here=$src/tests/e2e
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool"; exit 77; }
# In a sanitizer build, leaks are not checked here: SDL's start-up in a real display goes through
# D-Bus and the dynamic loader, which keep buffers for the life of the process. The headless runs
# of the same code are checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
"$build/tools/yorvpack" create --compile "$work/demo.bdb" "$src/examples/demo" > /dev/null || exit 1

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

# The screenshot is taken a while after the first page: long enough for the input below.
"$build/yorvrun" --root "$work/root" --screenshot "$work/window.png" --after 6000 "$work/demo.bdb" \
  > "$work/yorvrun.log" 2>&1 &
run=$!
win=$(timeout 10 xdotool search --sync --class yorvrun | head -1)
[ -n "$win" ] || { echo "no window"; cat "$work/yorvrun.log"; exit 1; }

# The journal's events as X input: key lines as key names or typed characters, pen down/up pairs
# as clicks (the window's client area is the logical screen).
keyname() {
  case $1 in
    13) echo Return ;; 14) echo BackSpace ;; 19) echo End ;; 30) echo Tab ;;
    *) printf "\\$(printf '%03o' "$1")" ;;
  esac
}
while IFS='|' read -r type first second _; do
  case $type in
    01) k=$(keyname $((10#$first)))
        if [ ${#k} -eq 1 ]; then xdotool type --window "$win" -- "$k"; else xdotool key --window "$win" "$k"; fi ;;
    03) xdotool mousemove --window "$win" $((10#$first)) $((10#$second)) mousedown 1 ;;
    05) xdotool mouseup 1 ;;
  esac
  sleep 0.05
done < <(grep -v '^:' "$here/demo/save.jrn")

wait "$run" || { echo "yorvrun failed"; cat "$work/yorvrun.log"; exit 1; }
python3 "$here/png_pixels.py" "$work/window.png" "$here/demo/save.png" ||
  { echo "the window's surface differs from the journal's"; exit 1; }
