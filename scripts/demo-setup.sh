# The installer in the demo walk: the operator's folder (the built programs, Setup.ini with the
# demo shop's codes, the demo's Deployment.ini, a logo) and stampsetup run from it into a scratch
# root with a scratch user's desktop and menu. The Tessaro edition (a copy named for it) shows
# its German-only window and is cancelled; the plain edition installs, and the installed
# terminal tells its version. Sourced by scripts/demo-walk.sh, which provides BUILD_DIR,
# DEMO_DIR and shot:
#   source "$WALK_DIR/demo-setup.sh"; walk_setup setup

# Starts the installer of the operator's folder under `name` and waits for its window.
setup_start() {
  local installer=$1
  shift
  "$installer" --root "$SETUP_ROOT" "$@" >>"$DEMO_DIR/stampsetup.log" 2>&1 &
  SETUP_PID=$!
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --pid "$SETUP_PID" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.5
  local win
  win=$(xdotool search --onlyvisible --pid "$SETUP_PID" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# Waits for the installer to end; its exit code.
setup_wait() {
  local status=0
  wait "$SETUP_PID" || status=$?
  echo "$status"
}

walk_setup() {
  local name=${1:-setup} base=$DEMO_DIR/setup
  rm -rf "$base"
  local folder=$base/installer
  SETUP_ROOT=$base/root
  mkdir -p "$folder" "$SETUP_ROOT" "$base/home"
  cp "$BUILD_DIR/setup/stampsetup" "$BUILD_DIR/terminal/stampwise" "$BUILD_DIR/terminal/libKeyboardHook.so" "$folder/"
  (umask 077 && cp "$DEMO_DIR/terminal/Settings/Deployment.ini" "$folder/Deployment.ini")
  printf 'ProjectCode=220100\nTerminalCode=SHOP00001\nWebsite=https://linden.example/\n' >"$folder/Setup.ini"
  convert -size 160x60 gradient:navy-skyblue "$folder/logo.png"

  (
    # A scratch user: the desktop launcher and the menu entry go to its folders.
    export HOME=$base/home XDG_DATA_HOME=$base/home/.local/share XDG_CONFIG_HOME=$base/home/.config
    export XDG_DATA_DIRS=$base/system

    cp "$folder/stampsetup" "$folder/TessaroConnectSetup"
    setup_start "$folder/TessaroConnectSetup"
    shot "$name-01-tessaro-edition-german-only"
    xdotool key Escape
    echo "the Tessaro installer was cancelled (exit code $(setup_wait))"

    setup_start "$folder/stampsetup" --language 1
    shot "$name-02-installer"
    xdotool key Return # Install, the default button
    sleep 1
    shot "$name-03-installed"
    xdotool key Return # the success dialog's Ok
    echo "the installer ended with exit code $(setup_wait)"
    echo "installed: $(find "$SETUP_ROOT" "$HOME" -type f | sed "s|$base/||" | sort | tr '\n' ' ')"
    echo "Settings/Settings.ini: $(tr '\n' ' ' <"$SETUP_ROOT/Stampwise/Settings/Settings.ini")"
    echo "the installed terminal says: $("$SETUP_ROOT/Stampwise/Stampwise" --version)"
  )
}
