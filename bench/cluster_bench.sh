#!/usr/bin/env bash
# Bookings and card lookups per second through HAProxy (central/haproxy/stampcentral.cfg) with 1,
# 2 and 4 stampcentral instances on one PostgreSQL database, 16 clients, beside pgbench running the
# same statements on the same server (the floor). The server is made here with initdb in a
# temporary folder (run by `nobody` when started as root), durable: fsync and synchronous_commit
# on, as the service needs. Figures only; nothing is asserted.
#   bench/cluster_bench.sh [BUILD_DIR]      (RUN_SECONDS=10 CLIENTS=16)
# Needs: ninja -C BUILD_DIR stampcentral cluster_load; Debian's postgresql, haproxy, pgbench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${RUN_SECONDS:-10}
clients=${CLIENTS:-16}
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d /tmp/cluster-bench-XXXXXX)
as_server=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody: "$work"
  as_server=(runuser -u nobody --)
fi
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "${as_server[@]}" "$pgbin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

"${as_server[@]}" "$pgbin/initdb" -D "$work/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
pgport=$(free_port)
cat >>"$work/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$work'
max_connections = 200
EOF
"${as_server[@]}" "$pgbin/pg_ctl" -D "$work/data" -o "-p $pgport" -l "$work/server.log" -w start >/dev/null
psql=(psql -q -X -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pgport")
"${psql[@]}" -U postgres -d postgres -c "CREATE ROLE central LOGIN" -c "CREATE DATABASE central OWNER central"
db="host=127.0.0.1 port=$pgport user=central dbname=central"

printf '[Service]\nHost=127.0.0.1:8080\n[Scrambler]\nStart=1846273\nMultiplier=3141592653\nAddend=271828\n[Barcode]\nCardKey=314159265358979323846264338327\nVoucherKey=0123456789ABCDEF0123456789ABCD\n' >"$work/Deployment.ini"
chmod 600 "$work/Deployment.ini"
"$build/central/stampcentral" --seed --migrate-only --db "$db" --deployment "$work/Deployment.ini" >/dev/null
# The 20 cards of the load, each with its customer.
"${psql[@]}" -U central -d central <<'SQL'
INSERT INTO customers (name, project) SELECT 'Bench ' || n, '220100' FROM generate_series(1, 20) n;
INSERT INTO cards (card_number, project, card_type, organization_id, customer_id, balance)
  SELECT 300000 + n, '220100', 1, 1, (SELECT id FROM customers WHERE name = 'Bench ' || n), 1000000
  FROM generate_series(1, 20) n;
SQL

ports=()
for i in 1 2 3 4; do ports+=("$(free_port)"); done
listen=$(free_port)

run_cluster() { # instances
  local n=$1 local_pids=() i
  for ((i = 0; i < n; i++)); do
    "$build/central/stampcentral" --listen "127.0.0.1:${ports[$i]}" --db "$db" --deployment "$work/Deployment.ini" \
      >"$work/central$i.log" 2>&1 &
    local_pids+=($!)
  done
  env STAMPCENTRAL_LISTEN="127.0.0.1:$listen" STAMPCENTRAL_1="127.0.0.1:${ports[0]}" \
    STAMPCENTRAL_2="127.0.0.1:${ports[1]}" STAMPCENTRAL_3="127.0.0.1:${ports[2]}" STAMPCENTRAL_4="127.0.0.1:${ports[3]}" \
    /usr/sbin/haproxy -db -f "$root/central/haproxy/stampcentral.cfg" >"$work/haproxy.log" 2>&1 &
  local_pids+=($!)
  pids=("${local_pids[@]}")
  sleep 4 # the instances started, and HAProxy's checks took the absent ones out
  printf 'bookings, %d instance(s): ' "$n"
  "$build/bench/cluster_load" "127.0.0.1:$listen" bookings "$clients" "$seconds" || true
  printf 'lookups,  %d instance(s): ' "$n"
  "$build/bench/cluster_load" "127.0.0.1:$listen" lookups "$clients" "$seconds" || true
  for pid in "${local_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${local_pids[@]}" 2>/dev/null || true
  pids=()
}

for n in 1 2 4; do run_cluster "$n"; done

# The floor: the statements of one booking (Store::book: request lock, replay check, terminal,
# card row lock, settings, project rules, card update, history row; the request token drawn at
# random, as each request brings its own) and of one card lookup (card, customer, visits of the
# year), run by pgbench on the same server and database.
cat >"$work/booking.sql" <<'SQL'
\set card random(300001, 300020)
\set token random(1, 9000000000000000)
BEGIN;
SELECT pg_advisory_xact_lock(hashtextextended('bench' || :token, 0));
SELECT balance_after, booked FROM transactions WHERE request_token = 'bench' || :token;
SELECT 1 FROM terminals WHERE code = 'SHOP00001' AND project = '220100';
SELECT card_number, project, balance, transaction_count, customer_id FROM cards WHERE card_number = :card FOR UPDATE;
SELECT key, value FROM project_settings WHERE project = '220100' ORDER BY position;
SELECT refuse_unregistered_redemption, check_terminal_balance, max_card_transactions_per_day FROM projects WHERE code = '220100';
UPDATE cards SET balance = balance + 1, transaction_count = transaction_count + 1, last_transaction_date = '2026-01-01', total_sum = total_sum + 100 WHERE card_number = :card;
INSERT INTO transactions (card_number, project, terminal, direction, value, booked, balance_before, balance_after, employee, note, booked_at, request_token) VALUES (:card, '220100', 'SHOP00001', 1, 100, 1, 0, 1, 0, '', '2026-01-01 10:00:00', 'bench' || :token);
COMMIT;
SQL
cat >"$work/lookup.sql" <<'SQL'
\set card random(300001, 300020)
SELECT * FROM cards WHERE card_number = :card;
SELECT * FROM customers WHERE id = (SELECT customer_id FROM cards WHERE card_number = :card);
SELECT COUNT(*) FROM visits WHERE card_number = :card AND substr(visit_date, 1, 4) = '2026';
SQL
pgbench_run() { # label script
  rm -f "$work"/pgb*
  (cd "$work" && pgbench -n -M prepared -c "$clients" -j 2 -T "$seconds" -l --log-prefix=pgb -f "$2" \
    -h 127.0.0.1 -p "$pgport" -U central central 2>/dev/null) | awk -v label="$1" '/^tps/ { printf "%s: per_second=%.0f ", label, $3 }'
  cat "$work"/pgb* | awk '{ print $3 / 1000 }' | sort -n | awk '{ v[NR] = $1 } END { printf "p50_ms=%.2f p99_ms=%.2f\n", v[int(NR * 0.5)], v[int(NR * 0.99)] }'
}
pgbench_run "pgbench bookings" "$work/booking.sql"
pgbench_run "pgbench lookups " "$work/lookup.sql"
