# Camera mode in the demo walk: a terminal of the demo shop with the camera reader in use
# ([Input] CamScanner=1) starts lensreader beside itself; the reader plays a folder of frames
# showing the QR code of the demo card 2201000001 (as a phone would show it), decodes it and
# sends it to the terminal, which shows Jan de Vries. Sourced by scripts/demo-walk.sh, which
# provides BUILD_DIR, DEMO_DIR, shot, start_terminal and stop_terminal:
#   source "$WALK_DIR/demo-camera.sh"; walk_camera camera

walk_camera() {
  local name=${1:-camera} folder=$DEMO_DIR/terminal-camera frames=$DEMO_DIR/camera-frames
  rm -rf "$folder" "$frames"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\n[Input]\nCamScanner=1\n' >>"$folder/Settings/Settings.ini"
  # Three seconds of an empty counter first (the reader plays 25 frames a second, in name
  # order), then the phone with the card's code.
  "$BUILD_DIR/reader/tools/make_code_frames" --text 2201000001 --format QRCode --out "$frames" >/dev/null
  for i in $(seq -w 1 75); do convert -size 640x480 xc:'#808080' "$frames/empty-$i.png"; done

  # The terminal hands these arguments to the reader it starts (a camera stands in).
  STAMPWISE_READER_ARGS="--frames $frames" start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  # The reader's window "Scanner" beside the terminal, which shows its "Kill camera..." button;
  # a second after its start the reader reads the code and the customer comes up.
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Scanner$' >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 0.5
  shot "$name-01-reader-and-terminal"
  sleep 4
  shot "$name-02-customer-from-the-camera"
  stop_terminal
}
