# The partners in the demo walk: a terminal of the demo shop with the till's receiver on
# ([External] ProfX=1) waits for the till, gets an amount over UDP on loopback and books it on the
# next card; the demo garage (project 220110, station GARAGE001) fetches the vehicle data of its
# customer's licence plate; the car credit station (130128) books a scanned product. Sourced by scripts/demo-walk.sh, which provides DEMO_DIR, shot,
# start_terminal, stop_terminal and present_card. Call it while no other terminal runs:
#   source "$WALK_DIR/demo-partners.sh"; walk_partners partners

# One datagram of the till to the terminal's receiver (127.0.0.1:7679): type 2 adds, 3 subtracts,
# 4 wakes the terminal; the amount as eight digit values; the XOR of bytes 1 to 13; then 3.
send_till_packet() {
  python3 - "$1" "$2" <<'PY'
import socket, sys
kind, amount = int(sys.argv[1]), int(sys.argv[2])
body = bytes([kind, 1] + [int(d) for d in f"{amount:08d}"] + [0, 0, 0, 0])
checksum = 0
for b in body[1:]:
    checksum ^= b
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(body + bytes([checksum, 3]), ("127.0.0.1", 7679))
PY
}

# A copy of the demo program folder for another station; extra lines go to its Settings.ini.
partner_folder() {
  local folder=$1 project=$2 terminal=$3 extra=$4
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i -e "s|^printer=.*|printer=$folder/receipt.pdf|" -e "s|^ProjectCode=.*|ProjectCode=$project|" \
    -e "s|^TerminalCode=.*|TerminalCode=$terminal|" "$folder/Settings/Settings.ini"
  printf '%b' "$extra" >>"$folder/Settings/Settings.ini"
}

walk_partners() {
  local name=${1:-partners} folder

  # The till: the terminal comes up with the waiting screen; an amount of 12,50 waits for its
  # card ("Received amount: 1250, waiting for scanning barcode") and is booked with it at once.
  folder=$DEMO_DIR/terminal-till
  partner_folder "$folder" 220100 SHOP00001 'LanguageId=1\n[External]\nProfX=1\n'
  start_terminal "$folder"
  xdotool key Return # the settings dialog at start-up
  sleep 1
  shot "$name-01-waiting-for-the-till"
  send_till_packet 2 1250
  sleep 1
  shot "$name-02-amount-waits-for-its-card"
  present_card 2201000001
  sleep 1
  shot "$name-03-till-amount-booked"
  stop_terminal

  # The garage: Kees Wielenga's plate AB-12-CD; the vehicle button beside it asks the vehicle
  # service (at its first tick, two seconds later) and the vehicle panel shows the car.
  folder=$DEMO_DIR/terminal-garage
  partner_folder "$folder" 220110 GARAGE001 'LanguageId=0\n'
  start_terminal "$folder"
  present_card 2201100001 'Demo Garage'
  shot "$name-04-garage-customer-with-plate"
  xdotool mousemove "${PARTNERS_VEHICLE_BUTTON_X:-508}" "${PARTNERS_VEHICLE_BUTTON_Y:-450}" click 1
  sleep 3.5
  shot "$name-05-vehicle-data-fetched"
  stop_terminal

  # The car credit station (project 130128): after Sanne Koster's card the product scan panel
  # stands beside her; "Bijboeken" and the product code 1000000001 ("Wasbeurt extra", 15.00 at
  # 4 %) are confirmed in the product dialog; the card is credited the 4.00 reward.
  folder=$DEMO_DIR/terminal-products
  partner_folder "$folder" 130128 PISTON001 'LanguageId=0\n'
  start_terminal "$folder"
  present_card 1301280001 'Demo Car Credit'
  shot "$name-06-product-scan-panel"
  xdotool mousemove "${PARTNERS_ADD_BUTTON_X:-708}" "${PARTNERS_ADD_BUTTON_Y:-72}" click 1
  sleep 0.5
  xdotool type --delay 50 1000000001
  sleep 2
  shot "$name-07-product-dialog"
  xdotool key Return
  sleep 2
  shot "$name-08-product-booked"
  stop_terminal
}
