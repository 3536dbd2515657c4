#!/bin/sh
# Runs a test program on a private X display of its own (Xvfb, local connections only), for the
# tests that type with xdotool as a reader does. Fails with a clear message when it cannot run.
set -u
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "xvfb-run-test: $tool is not installed; this test needs it" >&2; exit 1; }
done

n=141
while [ "$n" -le 160 ]; do
  if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
    n=$((n + 1))
    continue
  fi
  log=$(mktemp)
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$log" 2>&1 &
  server=$!
  tries=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.05
    tries=$((tries + 1))
  done
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then
    # Another server took the number meanwhile, or this one failed: try the next.
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -f "$log"
    n=$((n + 1))
    continue
  fi
  DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$@"
  status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$log"
  exit "$status"
done
echo "xvfb-run-test: no free X display between :141 and :160" >&2
exit 1
