#!/usr/bin/env bash
# Headless walk of the demo: runs the terminal under Xvfb, drives it like a shop's staff would
# and saves screenshots. Arguments: build folder, demo folder (with terminal/ inside). The
# environment variable STAMPWISE_DEMO_SERVICE_PID names the running reference service; the walk
# pauses it once to show a booking whose reply never comes.
set -euo pipefail
BUILD_DIR=$1
DEMO_DIR=$2
SHOTS=$DEMO_DIR/screenshots
STAMPWISE=$BUILD_DIR/terminal/stampwise
mkdir -p "$SHOTS"
# Receipts go to the PDF file that printer= names in the demo's Settings.ini.
export STAMPWISE_RECEIPT_PDF=1

export DISPLAY=:${STAMPWISE_DEMO_XDISPLAY:-97}
# -noreset: the server stays as it is when its last client leaves, so a program started right
# after another one ended (the installers) does not meet a server in the middle of a reset.
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
TERMINAL=""
trap 'kill $TERMINAL $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

shot() { import -window root "$SHOTS/$1.png"; echo "screenshot: $SHOTS/$1.png"; }

# Starts the terminal of a program folder and waits until its start-up dialog or window shows.
start_terminal() {
  STAMPWISE_HOME=$1 "$STAMPWISE" >>"$DEMO_DIR/stampwise.log" 2>&1 &
  TERMINAL=$!
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name . >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1.5
  if ! kill -0 "$TERMINAL" 2>/dev/null; then
    echo "stampwise ended during start-up; its output:" >&2
    cat "$DEMO_DIR/stampwise.log" >&2
    exit 1
  fi
}

# Types card data into the terminal as a keyboard-wedge reader does. Without a window manager
# the focus has to be given to the window first (its title is the project's name: a second
# argument names another project's window).
present_card() {
  local win
  win=$(xdotool search --onlyvisible --name "${2:-Demo Shop}" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool type --delay 50 "$1"
  xdotool key Return
  sleep 1.5
}

# Books an amount as the staff do: touch the amount field, type the digits (cents fill from the
# right), Return for Ok, Return again to commit.
book_amount() {
  xdotool mousemove 850 162 click 1
  sleep 0.3
  xdotool type --delay 80 "$1"
  xdotool key Return
  sleep 0.5
  xdotool key Return
  sleep 1.5
}

# The receipt printed to PDF, as a picture.
receipt_shot() {
  local pdf=$1 name=$2
  for _ in $(seq 1 30); do [[ -s $pdf ]] && break; sleep 0.2; done
  if [[ -s $pdf ]]; then
    pdftoppm -png -r 100 -singlefile "$pdf" "$SHOTS/$name"
    echo "screenshot: $SHOTS/$name.png (receipt $pdf)"
  else
    echo "no receipt was printed to $pdf" >&2
  fi
}

# A booking whose reply never comes: the service is paused while the booking is sent, so the
# terminal gives up after its booking time-out and says the outcome is unknown; resumed, the
# service books it all the same. The next lookup of that card names the booking and asks whether
# the staff have checked it; Return says yes.
unanswered_booking() {
  local name=$1 service=${STAMPWISE_DEMO_SERVICE_PID:-}
  [[ -n $service ]] || return 0
  present_card 2201000001
  kill -STOP "$service"
  book_amount 100
  sleep 1.5
  shot "$name-06a-outcome-unknown"
  kill -CONT "$service"
  xdotool key Escape
  sleep 1.5
  present_card 2201000001
  shot "$name-06b-unknown-booking-asked"
  xdotool key Return
  sleep 1
  xdotool key Escape
  sleep 1.5
}

stop_terminal() {
  kill "$TERMINAL" 2>/dev/null || true
  wait "$TERMINAL" 2>/dev/null || true
  TERMINAL=""
}

# One run per language: the settings dialog at start-up (a receipt printer is configured),
# the main window after it, the idle state after a cancel (slid out of view) and the window
# sliding up again on a wake-up.
walk_language() {
  local name=$1 language=$2 folder=$DEMO_DIR/terminal-$1
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=%s\n' "$language" >>"$folder/Settings/Settings.ini"
  # A short booking time-out, so that the walk's unanswered booking ends quickly.
  printf '[Service]\nBookingTimeout=2000\n' >>"$folder/Settings/Settings.ini"
  start_terminal "$folder"
  shot "$name-01-settings-dialog"
  xdotool key Return
  sleep 1
  shot "$name-02-started"
  # A card arrives as keystrokes of a wedge reader: the registered demo customer, then a card
  # without customer (the registration panel).
  present_card 2201000001
  shot "$name-03-card-registered-customer"
  book_amount 500
  shot "$name-04-booked"
  receipt_shot "$folder/receipt.pdf" "$name-05-receipt"
  xdotool key Escape
  sleep 1.5
  present_card 2201000002
  shot "$name-06-card-without-customer"
  xdotool key Escape
  sleep 1.5
  # In Dutch the customer records: a registration with the postcode table and a linked card.
  if [[ $language == 0 ]]; then walk_customers "$name"; fi
  unanswered_booking "$name"
  shot "$name-07-idle-slid-down"
  STAMPWISE_HOME=$folder "$STAMPWISE" --wake
  sleep 1.5
  shot "$name-08-woken"
  # The window bar's exit button (top right) asks before the terminal ends; Escape says no.
  xdotool mousemove 1268 12 click 1
  sleep 1
  shot "$name-09-exit-question"
  xdotool key Escape
  sleep 0.5
  stop_terminal
}

# The keyboard hook (localhook=1): a card typed into another program's window, here a small
# message window standing in for the point-of-sale program, reaches the terminal.
walk_keyboard_hook() {
  local folder=$DEMO_DIR/terminal-hook pos
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\nlocalhook=1\n' >>"$folder/Settings/Settings.ini"
  start_terminal "$folder"
  xdotool key Return
  sleep 1
  xdotool key Escape
  sleep 1.5
  xmessage -geometry +440+300 -name 'Point of sale' 'Point of sale: the card is read here' &
  pos=$!
  sleep 1
  xdotool windowfocus --sync "$(xdotool search --name 'Point of sale' | head -1)" 2>/dev/null || true
  shot "hook-01-other-window-has-the-focus"
  xdotool type --delay 50 2201000001
  xdotool key Return
  sleep 2
  shot "hook-02-card-from-another-window"
  kill "$pos" 2>/dev/null || true
  stop_terminal
}

WALK_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$WALK_DIR/demo-customers.sh"
source "$WALK_DIR/demo-login.sh"
source "$WALK_DIR/demo-chip.sh"
source "$WALK_DIR/demo-visits.sh"
source "$WALK_DIR/demo-setup.sh"
source "$WALK_DIR/demo-dialogs.sh"
source "$WALK_DIR/demo-printing.sh"
source "$WALK_DIR/demo-partners.sh"
source "$WALK_DIR/demo-gift.sh"
source "$WALK_DIR/demo-camera.sh"

: >"$DEMO_DIR/stampwise.log"
walk_language english 1
walk_language dutch 0
walk_keyboard_hook
walk_login login
walk_visits visits
walk_dialogs dialogs
walk_gift gift
walk_camera camera
chip_walk chip
walk_setup setup
walk_printing printing
walk_partners partners
echo "The walk is done; screenshots are in $SHOTS"
