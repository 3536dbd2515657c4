#!/usr/bin/env bash
# One booking through each fault on the line between the terminal and the reference service:
# builds the fault matrix and prints its Markdown table. Exits with 1 when a booking broke a rule.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages

log "Building the fault matrix in $BUILD_DIR"
export CCACHE_DIR=${CCACHE_DIR:-$REPO_ROOT/.cache/ccache}
cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target fault_matrix

log "Running the fault matrix"
# Offscreen window, receipts to PDF in a temporary folder, no print server.
export QT_QPA_PLATFORM=offscreen STAMPWISE_RECEIPT_PDF=1 CUPS_SERVER=/nonexistent/stampwise-tests/cupsd.sock
# The offscreen platform's notices about window features it lacks are left out.
"$BUILD_DIR/terminal/app/tests/fault_matrix/fault_matrix" 2> >(grep -v -e 'This plugin does not support' -e 'XDG_RUNTIME_DIR' >&2)
