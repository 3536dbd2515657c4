#!/usr/bin/env bash
# Shared by the set-up commands: installs what is missing and builds the tree.
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${STAMPWISE_BUILD_DIR:-$REPO_ROOT/build}

# Debian 12 packages the build, the tests and the demo need.
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-serialport-dev
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils cups-client poppler-utils
  pcscd libpcsclite-dev vsmartcard-vpcd libxtst-dev libx11-dev socat python3
  libzxing-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  python3-aiosmtpd lintian dpkg-dev fakeroot file
  fonts-dejavu-core fonts-liberation
  postgresql libpq-dev haproxy
)

log() { printf '\n==> %s\n' "$*"; }

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "Installing ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
      echo "Missing Debian packages (run as root to install them): ${missing[*]}" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_tree() {
  log "Building in $BUILD_DIR"
  export CCACHE_DIR=${CCACHE_DIR:-$REPO_ROOT/.cache/ccache}
  cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

# Writes a program folder for a terminal of the demo project: Deployment.ini with the demo
# constants and Settings/Settings.ini. Amounts are entered as money (the service turns them into
# points) and the receipt printer is a PDF file in the program folder.
write_demo_program_folder() {
  local folder=$1 host=$2 project=${3:-220100} terminal=${4:-SHOP00001}
  mkdir -p "$folder/Settings" "$folder/log" "$folder/db" "$folder/images" "$folder/settings"
  # The demo constants come from the one demo file that the reference service reads too.
  # Owner-only from its first byte (both programs refuse it otherwise); a file left by an earlier
  # run keeps its mode through the redirection, so it is tightened as well.
  (umask 077 && sed "/^\[Service\]/,/^\[/ s/^Host=.*/Host=$host/" "$REPO_ROOT/central/demo/Deployment.demo.ini" >"$folder/Settings/Deployment.ini")
  chmod 600 "$folder/Settings/Deployment.ini"
  if [[ ! -f $folder/Settings/Settings.ini ]]; then
    cat >"$folder/Settings/Settings.ini" <<INI
ProjectCode=$project
TerminalCode=$terminal
sound=0
timeout=1
PrintInvoice=1
inputpoints=2
printer=$folder/receipt.pdf
[Debug]
Debug=1
INI
  fi
}
