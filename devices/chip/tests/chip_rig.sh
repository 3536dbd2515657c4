#!/usr/bin/env bash
# The chip tests' own PC/SC service: pcscd in the foreground with its own reader.conf (the
# virtual reader, named "... OMNIKEY CardMan ...", listening on loopback at PORT) and its own
# socket DIR/pcscd.comm, handed to it ready-made so it never touches a system pcscd's socket.
# Clients find it through PCSCLITE_CSOCK_NAME=DIR/pcscd.comm.
#
#   chip_rig.sh start DIR PORT     chip_rig.sh stop DIR
set -euo pipefail
command="${1:?start or stop}"
dir="${2:?rig folder}"

fail() { echo "chip rig: $*" >&2; exit 1; }

stop() {
  if [[ -f "$dir/pcscd.pid" ]]; then
    pid="$(cat "$dir/pcscd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/pcscd.pid"
  fi
  rm -f "$dir/pcscd.comm"
}

case "$command" in
stop) stop; exit 0 ;;
start) ;;
*) fail "unknown command $command" ;;
esac

port="${3:?loopback port of the virtual reader}"
pcscd="$(command -v pcscd || true)"
[[ -z "$pcscd" && -x /usr/sbin/pcscd ]] && pcscd=/usr/sbin/pcscd
[[ -n "$pcscd" ]] || fail "pcscd is not installed (packages pcscd, vsmartcard-vpcd)"
driver=/usr/lib/pcsc/drivers/serial/libifdvpcd.so
[[ -e "$driver" ]] || fail "the virtual reader driver $driver is missing (package vsmartcard-vpcd)"
[[ "$(id -u)" == 0 ]] || fail "pcscd writes its pid under /run/pcscd and must run as root"
if [[ -f /run/pcscd/pcscd.pid ]] && kill -0 "$(cat /run/pcscd/pcscd.pid)" 2>/dev/null; then
  fail "another pcscd runs (pid $(cat /run/pcscd/pcscd.pid)); stop it first"
fi
command -v python3 >/dev/null || fail "python3 is needed to hand pcscd its socket"

stop
mkdir -p "$dir"
channel="$(printf '0x%X' "$port")"
cat >"$dir/reader.conf" <<CONF
FRIENDLYNAME "Virtual OMNIKEY CardMan"
DEVICENAME   /dev/null:$channel
LIBPATH      $driver
CHANNELID    $channel
CONF

# pcscd takes a listening socket from its starter (LISTEN_FDS, as under socket activation).
python3 - "$dir/pcscd.comm" "$pcscd" "$dir/reader.conf" >"$dir/pcscd.log" 2>&1 <<'PY' &
import os, socket, sys
path, pcscd, conf = sys.argv[1:4]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(path)
os.chmod(path, 0o600)
s.listen(16)
if s.fileno() != 3:
    os.dup2(s.fileno(), 3)
os.set_inheritable(3, True)
env = dict(os.environ, LISTEN_FDS="1", LISTEN_PID=str(os.getpid()))
os.execve(pcscd, ["pcscd", "-f", "-c", conf], env)
PY
echo $! >"$dir/pcscd.pid"
for _ in $(seq 50); do
  [[ -S "$dir/pcscd.comm" ]] && kill -0 "$(cat "$dir/pcscd.pid")" 2>/dev/null && exit 0
  sleep 0.1
done
cat "$dir/pcscd.log" >&2 || true
stop
fail "pcscd did not start"
