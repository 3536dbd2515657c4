#!/usr/bin/env bash
# The customer records in the demo walk: a new customer registered with the postcode table, then
# a card linked to a customer who has no card yet. Sourced by the demo walk, which defines shot
# and present_card; call it while the Dutch terminal (LanguageId=0, where the postcode button
# shows) is running and idle:
#   source "$REPO_ROOT/scripts/demo-customers.sh"; walk_customers dutch
# Demo cards (project 220100): 2201000012 has no customer (registered here), 2201000013 has no
# customer (linked here to Bram Mulder, a demo customer without card). The walk changes both
# cards, so each run needs a freshly seeded service.
#
# Fields are clicked at their places on the walk's 1280x800 screen (the new-customer panel at
# the left); Ctrl+S saves; in the search form Enter searches and then confirms the link.

# Clicks at x y and types the text there.
customers_type_at() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.2
  xdotool type --delay 40 "$3"
}

walk_customers() {
  local name=$1
  # Registration: the panel opens for typing with the focus in the surname. House number and
  # postcode, then the postcode button fills street, city and province; Ctrl+S saves and the
  # card shows its new holder in view mode.
  present_card 2201000012
  shot "$name-c01-new-customer"
  xdotool type --delay 40 "visser"
  customers_type_at 370 232 "Eva"   # first names
  customers_type_at 445 282 "12"    # house number
  customers_type_at 247 307 "1234 AB"
  shot "$name-c02-postcode-typed"
  xdotool mousemove 591 307 click 1 # the postcode button "..."
  sleep 1
  shot "$name-c03-postcode-filled"
  xdotool key ctrl+s
  sleep 1.5
  shot "$name-c04-customer-saved"
  xdotool key Escape
  sleep 1.5

  # Linking: "Pas koppelen" opens the search in link mode with the card number fixed; the
  # surname finds the customer without card, Enter confirms and the card shows its holder.
  present_card 2201000013
  shot "$name-c05-card-to-link"
  xdotool mousemove 245 567 click 1
  sleep 1
  xdotool type --delay 40 "Mulder"
  xdotool key Return
  sleep 1
  shot "$name-c06-customer-found"
  xdotool key Return
  sleep 1.5
  shot "$name-c07-card-linked"
  xdotool key Escape
  sleep 1.5

  # A master card opens the customer search: the surname finds the customers' cards, Ok
  # takes the selected one and the terminal goes on with that card.
  present_card 2201000005
  shot "$name-c08-master-card-search"
  xdotool type --delay 40 "vries"
  xdotool key Return
  sleep 1
  shot "$name-c09-customers-found"
  xdotool mousemove 824 659 click 1 # Ok: the selected card
  sleep 1.5
  shot "$name-c10-card-chosen"
  xdotool key Escape
  sleep 1.5
}
