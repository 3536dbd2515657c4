# The employee log-in in the headless demo walk. Sourced by scripts/demo-walk.sh, whose helpers it
# uses (shot, start_terminal, stop_terminal, book_amount, receipt_shot) with $DEMO_DIR.
#
# walk_login NAME: a terminal of the demo project 220200 ("Demo Giftshop", SHOP00002), where the
# service checks employee numbers, with the log-in switched on (login=1). A wrong PIN shows the
# warning; two more make the dialog wait before the next try and count down; then employee 7
# logs in with PIN 2468, the settings dialog and the main window follow, and a booking is sent
# in that employee's name.
walk_login() {
  local name=$1 folder=$DEMO_DIR/terminal-$1
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i -e 's/^ProjectCode=.*/ProjectCode=220200/' -e 's/^TerminalCode=.*/TerminalCode=SHOP00002/' \
    -e "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  sed -i '1i login=1' "$folder/Settings/Settings.ini"
  start_terminal "$folder"
  login_focus
  shot "$name-01-login-dialog"

  # Employee number, Tab, PIN, Return: as typed on the keyboard (the keypad does the same). A
  # wrong PIN empties the PIN field and keeps the number.
  login_focus
  xdotool type --delay 60 7
  xdotool key Tab
  login_pin 9999
  shot "$name-02-wrong-pin"
  login_pin 1111
  login_pin 2222
  shot "$name-03-wait-after-wrong-pins"
  sleep 5.5
  login_pin 2468
  sleep 1
  shot "$name-04-settings-dialog"
  xdotool key Return
  sleep 1
  shot "$name-05-started"

  local win
  win=$(xdotool search --onlyvisible --name 'Demo Giftshop' | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool type --delay 50 2202000001
  xdotool key Return
  sleep 1.5
  shot "$name-06-card"
  book_amount 500
  shot "$name-07-booked-by-employee-7"
  receipt_shot "$folder/receipt.pdf" "$name-08-receipt"
  stop_terminal
  echo "trace of the log-in: $folder/debug.txt (the PIN is never in it)"
}

# Gives the log-in dialog the keyboard (there is no window manager under Xvfb).
login_focus() {
  local win
  win=$(xdotool search --onlyvisible --name '^Login$' | head -1)
  [[ -n $win ]] && xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# One try in the PIN field: the PIN, Return for Ok.
login_pin() {
  login_focus
  xdotool type --delay 60 "$1"
  xdotool key Return
  sleep 0.8
}
