# Vouchers and the gift card conversion in the headless demo walk. Sourced by scripts/demo-walk.sh,
# whose helpers it uses (shot, start_terminal, stop_terminal, present_card) with $DEMO_DIR. Call it
# once per freshly seeded service (the voucher redeems once): walk_gift NAME
#
# A terminal of the demo shop (220100, SHOP00001) reads the printed code of the demo's birthday
# voucher (5001, 250 points for card 2201000001): the voucher's page shows, Redeem books it and
# the result shows for five seconds; read again, the voucher says when it was used. Then a
# terminal of the gift shop (220200, SHOP00002, which converts used gift cards) reads the used
# gift card 2202000006 and converts it into a loyalty card.

# Places on the 1280x800 screen: the voucher dialog is centred; the conversion button sits below
# the gift card form's keypad.
GIFT_REDEEM_AT=(${GIFT_REDEEM_AT:-738 572})
GIFT_CONVERT_AT=(${GIFT_CONVERT_AT:-855 480})

walk_gift() {
  local name=${1:-gift} folder=$DEMO_DIR/terminal-$1
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\n' >>"$folder/Settings/Settings.ini"
  start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  sleep 1

  # The birthday voucher's printed code: its page, then Redeem.
  present_card EC2A60DACF9A77
  shot "$name-01-voucher-page"
  xdotool mousemove "${GIFT_REDEEM_AT[@]}" click 1
  sleep 1
  shot "$name-02-voucher-redeemed"
  sleep 5
  # The same voucher again: used, and when.
  present_card EC2A60DACF9A77
  shot "$name-03a-voucher-again"
  xdotool mousemove "${GIFT_REDEEM_AT[@]}" click 1
  sleep 1
  shot "$name-03-voucher-already-used"
  sleep 5
  # A code of a voucher the service does not know: the scan check's reason in the status line.
  present_card DD3FBB5FDF8BF7
  shot "$name-04-voucher-unknown"
  stop_terminal

  folder=$DEMO_DIR/terminal-$1-giftshop
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i -e 's/^ProjectCode=.*/ProjectCode=220200/' -e 's/^TerminalCode=.*/TerminalCode=SHOP00002/' \
    -e "s|^printer=.*|printer=$folder/receipt.pdf|" "$folder/Settings/Settings.ini"
  printf 'LanguageId=1\n' >>"$folder/Settings/Settings.ini"
  start_terminal "$folder"
  xdotool key Return
  sleep 1
  # The used gift card: balance 0 after two transactions; it may be topped up or converted.
  present_card 2202000006 'Demo Giftshop'
  shot "$name-05-used-gift-card"
  xdotool mousemove "${GIFT_CONVERT_AT[@]}" click 1
  sleep 1
  shot "$name-06-convert-question"
  xdotool key Return # Yes
  sleep 2
  shot "$name-07-converted-loyalty-card"
  stop_terminal
}
