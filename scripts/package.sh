#!/usr/bin/env bash
# The Debian package of the four programs: made from a build folder with cpack, checked with
# lintian (no errors), unpacked, and its installer run from the unpacked program folder into a
# scratch root, whose terminal then tells its version.
# Arguments: build folder (default build/), output folder (default <build>/package).
set -euo pipefail
REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=$(cd "${1:-$REPO_ROOT/build}" && pwd)
OUT=${2:-$BUILD_DIR/package}
rm -rf "$OUT"
mkdir -p "$OUT"

(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1) || { cat "$OUT/cpack.log" >&2; exit 1; }
deb=$(ls "$OUT"/stampwise_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Depends

lintian "$deb" 2>&1 | grep -v 'root privileges' | tee "$OUT/lintian.txt" || true
if grep -q '^E:' "$OUT/lintian.txt"; then
  echo "lintian found errors" >&2
  exit 1
fi

# The operator's folder: the unpacked programs with the station's files beside the installer.
dpkg-deb -x "$deb" "$OUT/unpacked"
folder=$OUT/unpacked/usr/lib/stampwise
(umask 077 && cp "$REPO_ROOT/central/demo/Deployment.demo.ini" "$folder/Deployment.ini")
printf 'ProjectCode=220100\nTerminalCode=SHOP00001\n' >"$folder/Setup.ini"

# A scratch user: the menu entries go to its folders, never the machine's.
export HOME=$OUT/home XDG_DATA_HOME=$OUT/home/.local/share XDG_CONFIG_HOME=$OUT/home/.config XDG_DATA_DIRS=$OUT/system
mkdir -p "$OUT/root" "$HOME"
"$folder/stampsetup" --unattended --root "$OUT/root"
version=$("$OUT/root/Stampwise/Stampwise" --version)
echo "installed terminal: $version"
[[ $version == "stampwise $(dpkg-deb --field "$deb" Version)" ]] || { echo "unexpected version: $version" >&2; exit 1; }
grep -qx 'ProjectCode=220100' "$OUT/root/Stampwise/Settings/Settings.ini"
[[ $(stat -c %a "$OUT/root/Stampwise/Settings/Deployment.ini") == 600 ]]
[[ -f $XDG_DATA_HOME/applications/Stampwise.desktop ]]
echo "the package installs from its unpacked folder"
