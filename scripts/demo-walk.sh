#!/usr/bin/env bash
# Headless walk of the demo: runs the terminal under Xvfb, drives it like a shop's staff would
# and saves screenshots. Arguments: build folder, demo folder (with terminal/ inside).
set -euo pipefail
BUILD_DIR=$1
DEMO_DIR=$2
SHOTS=$DEMO_DIR/screenshots
mkdir -p "$SHOTS"

export DISPLAY=:${STAMPWISE_DEMO_XDISPLAY:-97}
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
TERMINAL=""
trap 'kill $TERMINAL $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

shot() { import -window root "$SHOTS/$1.png"; echo "screenshot: $SHOTS/$1.png"; }

"$BUILD_DIR/terminal/stampwise" >"$DEMO_DIR/stampwise.log" 2>&1 &
TERMINAL=$!

# Start-up: connectivity test, settings call, idle window.
for _ in $(seq 1 100); do
  xdotool search --name . >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 2
shot 01-started
if ! kill -0 "$TERMINAL" 2>/dev/null; then
  echo "stampwise ended during start-up; its output:" >&2
  cat "$DEMO_DIR/stampwise.log" >&2
  exit 1
fi
echo "The terminal is running against the demo service; screenshots are in $SHOTS"
