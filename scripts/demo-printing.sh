# Card printing, the about box and the webcam photo in the demo walk. The demo shop (project
# 220100) is given a card printer and photos for this part only: hascardprinter=1 and webcam=2 in
# the service's project settings, set back afterwards. The station's printer= line names a PDF
# file, so the card printer is "installed" (STAMPWISE_RECEIPT_PDF is set by the walk) and every
# card goes into that file; the camera is a folder of pictures (STAMPWISE_PHOTO_SOURCE). Sourced
# by scripts/demo-walk.sh, which provides DEMO_DIR, SHOTS, STAMPWISE, shot, start_terminal,
# stop_terminal and present_card:
#   source "$WALK_DIR/demo-printing.sh"; walk_printing printing

# Places on the 1280 x 800 screen: the footer's printer settings and print buttons and the window
# bar's about button.
PRINTING_SETTINGS_BUTTON="166 776"
PRINTING_PRINT_BUTTON="266 776"
PRINTING_ABOUT_BUTTON="1209 15"

printing_project_settings() {
  sqlite3 "$DEMO_DIR/central.db" \
    "UPDATE project_settings SET value = '$1' WHERE project = '220100' AND key = 'hascardprinter';
     UPDATE project_settings SET value = '$2' WHERE project = '220100' AND key = 'webcam';"
}

printing_click() {
  # shellcheck disable=SC2086
  xdotool mousemove $1 click 1
  sleep "${2:-1}"
}

walk_printing() {
  local name=${1:-printing} folder=$DEMO_DIR/terminal-printing camera
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/card.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=0\n' >>"$folder/Settings/Settings.ini"
  # The camera: a picture standing in for the live image.
  camera=$folder/camera
  mkdir -p "$camera"
  convert -size 320x240 gradient:'#f0d8b0-#8a5a2b' -fill '#35506e' -draw 'circle 160,110 160,50' \
    -fill '#f0d8b0' -draw 'rectangle 100,170 220,240' "$camera/001.png"
  printing_project_settings 1 2
  STAMPWISE_PHOTO_SOURCE=$camera start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  sleep 2

  # The registered customer: the photo panel beside the customer panel, empty.
  present_card 2201000001
  shot "$name-01-customer-with-photo-panel"
  # "Naam op pas drukken": the holder's name on a card, printed to the PDF file.
  printing_click "$PRINTING_PRINT_BUTTON" 2
  if [[ -s $folder/card.pdf ]]; then
    pdftoppm -png -r 150 -singlefile "$folder/card.pdf" "$SHOTS/$name-02-card"
    echo "screenshot: $SHOTS/$name-02-card.png (card $folder/card.pdf)"
  else
    echo "no card was printed to $folder/card.pdf" >&2
  fi
  # The card printer's settings window with its live preview; Escape closes it unsaved.
  printing_click "$PRINTING_SETTINGS_BUTTON"
  shot "$name-03-card-printer-settings"
  xdotool key Escape
  sleep 1

  # The photo: edit the customer, start the camera, take the picture, keep it.
  walk_photo "$name"

  # The about box over a veil; Escape closes it.
  printing_click "$PRINTING_ABOUT_BUTTON"
  shot "$name-06-about-box"
  xdotool key Escape
  sleep 1
  xdotool key Escape
  sleep 1.5
  stop_terminal
  printing_project_settings 0 0
}

# The customer panel's edit button and the photo panel's buttons (at the window's right edge,
# where the customer panel leaves no room at its left): start the camera, take the picture (its
# button appears beside the start button), keep it (the next one then).
PRINTING_EDIT_BUTTON="70 567"
PRINTING_PHOTO_START="1071 262"
PRINTING_PHOTO_CAPTURE="1107 262"
PRINTING_PHOTO_KEEP="1143 262"

walk_photo() {
  local name=$1
  printing_click "$PRINTING_EDIT_BUTTON"
  printing_click "$PRINTING_PHOTO_START" 1.5
  shot "$name-04-camera-running"
  printing_click "$PRINTING_PHOTO_CAPTURE"
  printing_click "$PRINTING_PHOTO_KEEP"
  shot "$name-05-photo-kept"
}
