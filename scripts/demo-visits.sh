# The entrance terminal in the demo walk: a terminal of the demo shop (project 220100) set up as
# an entrance (programtype=entrance) registers a visit of the demo's regular guest, card
# 2201000015 (Mila Bos, 27 visits, the last three days before seeding), and then refuses the
# same card again that day. Sourced by scripts/demo-walk.sh, which provides DEMO_DIR, shot,
# start_terminal, stop_terminal, present_card and book_amount. Call it while no other terminal
# runs, once per freshly seeded service (a second call that day meets the registered visit):
#   source "$WALK_DIR/demo-visits.sh"; walk_visits visits
#
# At an entrance the staff commit any value; the visit service books nothing and counts the visit.

walk_visits() {
  local name=${1:-visits} folder=$DEMO_DIR/terminal-visits
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\nprogramtype=entrance\n' >>"$folder/Settings/Settings.ini"
  start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  sleep 1

  # The guest's card: 27 visits, the last visit's date.
  present_card 2201000015
  shot "$name-01-entrance-guest"
  # The visit: the counter goes to 28, the last visit shows its days ("(3 dni)"), the status line
  # "Visit is registered"; no result panel, no receipt.
  book_amount 500
  shot "$name-02-visit-registered"
  xdotool key Escape
  sleep 1.5

  # The same card again: the service refuses a second visit that day (code 201).
  present_card 2201000015
  shot "$name-03-guest-again"
  book_amount 500
  shot "$name-04-already-registered"
  xdotool key Escape
  sleep 1.5
  stop_terminal
}
