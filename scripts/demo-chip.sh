# The chip card part of the demo walk; sourced by scripts/demo-walk.sh, which provides BUILD_DIR,
# DEMO_DIR, shot, start_terminal and stop_terminal. Call: chip_walk [name]
#
# The demo chip shop (project 220300) with its own pcscd (the test rig: own socket and
# reader.conf, the virtual reader on loopback) and the card emulator: a member card is inserted,
# looked up and booked (the chip and the service both take the points), pulled out, and an
# expired membership is renewed and booked on: chip and service agree on the balance after the
# fee and the booking. Needs root and pcscd; without them the chip walk is left out.

CHIP_RIG_PORT=${CHIP_RIG_PORT:-35994}
CHIP_CODE=A1B2C3

# A chip image of the demo chip shop: the card number, 600 points and an expiry day (d m y-2000).
chip_image() {
  local number=$1 expiry=$2 file=$3
  python3 - "$number" "$expiry" "$file" <<'PY'
import sys
number, expiry, path = sys.argv[1:4]
memory = bytearray([0xFF] * 256)
block = bytes.fromhex("00ED" + number + "000258" "0001F4" "220300" "000258" "0064" + expiry)
memory[39:39 + len(block)] = block
open(path, "w").write(memory.hex().upper())
PY
}

# Puts a card into the virtual reader: the emulator runs until chip_card_out.
chip_card_in() {
  local image=$1
  CHIP_CONTROL=$DEMO_DIR/chip-control
  rm -f "$CHIP_CONTROL"
  mkfifo "$CHIP_CONTROL"
  "$BUILD_DIR/devices/chip/tools/chipcard_emulator" --port "$CHIP_RIG_PORT" --image "$image" --code "$CHIP_CODE" \
    --control "$CHIP_CONTROL" --dump "$DEMO_DIR/chip-dump.txt" >>"$DEMO_DIR/chip-emulator.log" 2>&1 &
  CHIP_EMULATOR=$!
  sleep 3
}

# The balance the chip holds now (its memory dump), for the walk's log.
chip_balance() {
  python3 - "$1" <<'PY'
import sys
memory = bytes.fromhex(open(sys.argv[1]).read().split()[0])
print("chip balance after the renewal and the booking:", int.from_bytes(memory[44:47], "big"))
PY
}

chip_card_out() {
  echo quit >"$CHIP_CONTROL"
  wait "$CHIP_EMULATOR" 2>/dev/null || true
  sleep 2
}

chip_walk() {
  local name=${1:-chip} folder=$DEMO_DIR/terminal-chip rig=$DEMO_DIR/chip-rig
  local script_dir
  script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  if ! "$script_dir/../devices/chip/tests/chip_rig.sh" start "$rig" "$CHIP_RIG_PORT"; then
    echo "chip walk left out: the chip rig could not start" >&2
    return 0
  fi
  export PCSCLITE_CSOCK_NAME=$rig/pcscd.comm
  rm -rf "$folder"
  cp -r "$DEMO_DIR/terminal" "$folder"
  sed -i -e 's/^ProjectCode=.*/ProjectCode=220300/' -e 's/^TerminalCode=.*/TerminalCode=SHOP00003/' \
    "$folder/Settings/Settings.ini"
  printf 'ReaderNum=0\n' >>"$folder/Settings/Settings.ini"
  printf '[ChipSecurity]\nDefault=%s\n' "$CHIP_CODE" >>"$folder/Settings/Deployment.ini"

  start_terminal "$folder"
  shot "$name-01-started"
  chip_image 330001 1F0C63 "$DEMO_DIR/chip-member.hex"   # valid until 31-12-2099
  chip_card_in "$DEMO_DIR/chip-member.hex"
  shot "$name-02-card-inserted"
  book_amount 1234
  shot "$name-03-booked-on-chip-and-service"
  chip_card_out
  shot "$name-04-card-pulled-out"
  # Expired two weeks ago: renewed for a year from today, the fee booked once.
  chip_image 330002 "$(printf '%02X%02X%02X' $((10#$(date -d '-14 days' +%d))) $((10#$(date -d '-14 days' +%m))) \
    $((10#$(date -d '-14 days' +%y))))" "$DEMO_DIR/chip-expired.hex"
  chip_card_in "$DEMO_DIR/chip-expired.hex"
  shot "$name-05-membership-renewed"
  xdotool key Return
  sleep 1.5
  shot "$name-06-renewed-card"
  # A booking after the renewal starts from the balance less the fee: chip and service agree.
  book_amount 1234
  shot "$name-07-renewed-card-booked"
  chip_balance "$DEMO_DIR/chip-dump.txt"
  chip_card_out
  stop_terminal
  "$script_dir/../devices/chip/tests/chip_rig.sh" stop "$rig"
  unset PCSCLITE_CSOCK_NAME
}
