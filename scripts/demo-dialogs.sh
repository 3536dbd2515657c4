# The special booking dialogs and the app data in the demo walk: a fresh gift card of the demo
# shop (2201000007) is issued through the gift company dialog, the demo customer's app data
# (2201000001) goes to the mail service, at the demo fuel station (project 650106) the
# category dialog turns an amount into points and the available points are reordered by mail, and
# at the demo bakery (090404) the bonus dialog books an article under its bonus. Sourced by
# scripts/demo-walk.sh, which provides DEMO_DIR, shot, start_terminal, stop_terminal and present_card:
#   source "$WALK_DIR/demo-dialogs.sh"; walk_dialogs dialogs
#
# The reference service keeps the mails in its outbox (mail_outbox in central.db); started with
# --smtp HOST:PORT it delivers them to that relay.

dialogs_folder() {
  local folder=$DEMO_DIR/terminal-$1 project=$2 terminal=$3
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|; s|^ProjectCode=.*|ProjectCode=$project|; s|^TerminalCode=.*|TerminalCode=$terminal|" \
    "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\n' >>"$folder/Settings/Settings.ini"
  echo "$folder"
}

# Types an amount into the transaction form and confirms it with Ok. The amount field sits
# lower beside a gift card's panel than beside a customer's.
confirm_amount() {
  local x=$1 y=$2 amount=$3
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
  xdotool type --delay 80 "$amount"
  xdotool key Return
  sleep 1
}

walk_dialogs() {
  local name=${1:-dialogs} folder
  folder=$(dialogs_folder dialogs 220100 SHOP00001)
  start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  sleep 1

  # A fresh gift card: committing its first top-up opens the gift company dialog; the kind and
  # the company are required, the note is free. The question names all three before it books.
  present_card 2201000007
  confirm_amount 905 180 2500
  xdotool key Return
  sleep 1.5
  shot "$name-01-gift-company-dialog"
  xdotool type --delay 50 "Demo gift"
  xdotool key Tab Down Tab Down
  sleep 0.3
  shot "$name-02-gift-company-chosen"
  # Tab moved the footer's default along: Ok is clicked.
  xdotool mousemove 684 476 click 1
  sleep 1
  shot "$name-03-gift-card-question"
  xdotool key Return
  sleep 1.5
  shot "$name-04-gift-card-issued"
  xdotool key Escape
  sleep 1.5

  # The demo customer's app data: the button beside the customer's buttons sends it.
  present_card 2201000001
  shot "$name-05-app-data-button"
  xdotool mousemove 163 567 click 1
  sleep 1.5
  shot "$name-06-app-data-sent"
  xdotool key Return
  sleep 0.5
  xdotool key Escape
  sleep 1.5
  stop_terminal

  # The fuel station: Ok opens the category dialog; "Camion Litres" turns 5000 into 8 points.
  folder=$(dialogs_folder fuel 650106 FUEL00001)
  # The station counts in whole numbers: the category's points are booked as they are.
  sed -i 's/^inputpoints=.*/inputpoints=1/' "$folder/Settings/Settings.ini"
  start_terminal "$folder"
  xdotool key Return
  sleep 1
  present_card 6501060001 'Demo Fuel'
  confirm_amount 850 162 5000
  shot "$name-07-fuel-categories"
  xdotool key Tab space
  sleep 1
  shot "$name-08-fuel-points-confirmed"
  xdotool mousemove 800 466 click 1 # the commit button
  sleep 1.5
  shot "$name-09-fuel-points-booked"

  # The organisation's available points under the window: a click orders points by mail.
  xdotool mousemove 639 776 click 1
  sleep 1
  xdotool type --delay 80 500
  sleep 0.3
  shot "$name-10-points-order"
  xdotool key Return
  sleep 1
  shot "$name-11-points-order-question"
  xdotool key Return
  sleep 1.5
  shot "$name-12-points-order-sent"
  xdotool key Return
  sleep 1
  stop_terminal

  # The bakery (project 090404): after the amount, "Extra bonuspunten" opens the bonus dialog;
  # the article "Gebak", "Volgende", the bonus "5 punten", and the booking carries both.
  folder=$(dialogs_folder bakery 090404 BAKE00001)
  start_terminal "$folder"
  xdotool key Return
  sleep 1
  present_card 0904040001 'Demo Bakery'
  confirm_amount 850 162 500
  xdotool mousemove 800 446 click 1
  sleep 1.5
  xdotool mousemove 479 276 click 1 # Gebak
  sleep 0.7
  shot "$name-13-bakery-article"
  xdotool mousemove 629 368 click 1 # Volgende
  sleep 0.7
  xdotool mousemove 479 224 click 1 # 5 punten
  sleep 0.7
  shot "$name-14-bakery-bonus"
  xdotool mousemove 629 358 click 1 # Transactie doorvoeren
  sleep 2
  shot "$name-15-bakery-booked"
  stop_terminal
}
