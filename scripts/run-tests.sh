#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, runs the whole CTest suite.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages
build_tree

log "Running the tests"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest -j"$(nproc)" --output-on-failure --timeout 300 "$@"
