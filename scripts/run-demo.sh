#!/usr/bin/env bash
# The main job: the reference service with demo data on 127.0.0.1 and the terminal against it.
# With a display the terminal opens for use; without one it runs under Xvfb, walks through a
# short script and saves screenshots whose paths it prints.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages
build_tree

DEMO_DIR=${STAMPWISE_DEMO_DIR:-$REPO_ROOT/out/demo}
PORT=${STAMPWISE_DEMO_PORT:-8080}
TERMINAL_DIR=$DEMO_DIR/terminal
mkdir -p "$DEMO_DIR"
# Every run starts from freshly seeded demo data: the walk registers, links and books.
rm -f "$DEMO_DIR"/central.db "$DEMO_DIR"/central.db-wal "$DEMO_DIR"/central.db-shm
write_demo_program_folder "$TERMINAL_DIR" "127.0.0.1:$PORT"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

log "Starting the reference service on 127.0.0.1:$PORT"
"$BUILD_DIR/central/stampcentral" --listen "127.0.0.1:$PORT" --db "$DEMO_DIR/central.db" \
  --deployment "$TERMINAL_DIR/Settings/Deployment.ini" --seed >"$DEMO_DIR/central.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  grep -q 'listening on' "$DEMO_DIR/central.log" 2>/dev/null && break
  sleep 0.1
done
grep -q 'listening on' "$DEMO_DIR/central.log" || { cat "$DEMO_DIR/central.log"; exit 1; }

export STAMPWISE_HOME=$TERMINAL_DIR
# The demo terminal prints its receipts to a PDF file in its program folder (printer= is a path).
export STAMPWISE_RECEIPT_PDF=1
if [[ -n ${DISPLAY:-} ]]; then
  log "Starting stampwise (program folder $TERMINAL_DIR)"
  "$BUILD_DIR/terminal/stampwise"
else
  STAMPWISE_DEMO_SERVICE_PID=${pids[0]} bash "$REPO_ROOT/scripts/demo-walk.sh" "$BUILD_DIR" "$DEMO_DIR"
fi
