#!/usr/bin/env bash
# The SQL servers of the database tests, private to a folder: one MariaDB
# and one PostgreSQL, each listening on 127.0.0.1 (a free port) and on a
# socket in that folder.
#
#   ov-sql-servers.sh start DIR   makes DIR, installs and starts the servers,
#                                 then writes DIR/servers: lines "key=value"
#   ov-sql-servers.sh stop DIR    stops the servers that DIR's pid files name
#                                 and removes their data
#
# Under root the servers run as the system accounts their packages make
# (mysql, postgres), since they refuse to run as root. MariaDB's
# administrator is "root" without a password, reached over TCP on
# 127.0.0.1 only; its general log goes to the table mysql.general_log,
# where the tests read what a connection sent. PostgreSQL's administrator
# "postgres" is trusted without a password; every other role needs its
# password (scram-sha-256); every statement goes to its log, where the
# tests look for texts that must never reach the server.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?folder}

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

now() { date +%s%N; }
# Milliseconds between two of them.
ms() { echo $(( ($2 - $1) / 1000000 )); }

stop_one() {
  local pidfile=$1
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile" 2>/dev/null || true)
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$pidfile"
}

start_mariadb() {
  local base=$1 data="$1/mariadb" run_as=()
  # Its temporary files (it would put them in TMPDIR, which its account may
  # not write) live and go with the data.
  local tmp="$1/mariadb-tmp"
  mkdir -p "$data" "$tmp"
  local user_opt=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R mysql:mysql "$data" "$tmp"
    user_opt=(--user=mysql)
  fi
  local t0 t1 t2
  t0=$(now)
  mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$data" --tmpdir="$tmp" \
    --auth-root-authentication-method=normal --skip-test-db \
    --lower-case-table-names=1 --character-set-server=utf8mb4 \
    --innodb-log-file-size=8M --innodb-buffer-pool-size=16M \
    > "$dir/mariadb-install.log" 2>&1
  t1=$(now)
  local port sock="$data/mysqld.sock"
  for attempt in 1 2 3; do
    port=$(free_port)
    rm -f "$data/mysqld.pid"
    mariadbd --no-defaults "${user_opt[@]}" --datadir="$data" --tmpdir="$tmp" \
      --bind-address=127.0.0.1 --port="$port" --socket="$sock" \
      --pid-file="$data/mysqld.pid" --log-error="$data/mariadb.log" \
      --lower-case-table-names=1 --character-set-server=utf8mb4 \
      --collation-server=utf8mb4_unicode_ci \
      --innodb-log-file-size=8M --innodb-buffer-pool-size=16M \
      --skip-log-bin --performance-schema=OFF --max-connections=200 \
      --general-log=1 --log-output=TABLE \
      </dev/null >/dev/null 2>&1 &
    echo $! > "$base/mariadb.pid"
    for _ in $(seq 1 400); do
      if mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; then
        t2=$(now)
        {
          echo "mariadb_host=127.0.0.1"
          echo "mariadb_port=$port"
          echo "mariadb_socket=$sock"
          echo "mariadb_user=root"
          echo "mariadb_password="
        } >> "$dir/servers.tmp"
        echo "MariaDB: install $(ms "$t0" "$t1") ms, start $(ms "$t1" "$t2") ms" >> "$dir/timings"
        return 0
      fi
      kill -0 "$(cat "$base/mariadb.pid")" 2>/dev/null || break
      sleep 0.025
    done
    stop_one "$base/mariadb.pid"
  done
  echo "MariaDB did not start; see $data/mariadb.log" >&2
  return 1
}

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -n "$dir" ]; then echo "$dir/$1"; else command -v "$1"; fi
}

start_postgres() {
  local base=$1 data="$1/postgres" sock="$1/pgsock" as=()
  mkdir -p "$data" "$sock"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$data" "$sock"
    as=(runuser -u postgres --)
  fi
  local t0 t1 t2 port
  t0=$(now)
  "${as[@]}" "$(pg_bin initdb)" -D "$data" -U postgres -E UTF8 --locale=C --no-sync \
    --auth-local=trust --auth-host=scram-sha-256 > "$dir/postgres-install.log" 2>&1
  {
    echo "local all postgres trust"
    echo "host all postgres 127.0.0.1/32 trust"
    echo "local all all scram-sha-256"
    echo "host all all 127.0.0.1/32 scram-sha-256"
  } | "${as[@]}" tee "$data/pg_hba.conf" > /dev/null
  t1=$(now)
  for attempt in 1 2 3; do
    port=$(free_port)
    if "${as[@]}" "$(pg_bin pg_ctl)" -D "$data" -l "$data/postgres.log" -w -t 30 \
         -o "-h 127.0.0.1 -p $port -k $sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_buffers=16MB -c log_statement=all" \
         start > /dev/null 2>&1; then
      t2=$(now)
      {
        echo "postgres_host=127.0.0.1"
        echo "postgres_port=$port"
        echo "postgres_socket=$sock"
        echo "postgres_user=postgres"
        echo "postgres_password="
        echo "postgres_log=$data/postgres.log"
      } >> "$dir/servers.tmp"
      echo "PostgreSQL: initdb $(ms "$t0" "$t1") ms, start $(ms "$t1" "$t2") ms" >> "$dir/timings"
      return 0
    fi
  done
  echo "PostgreSQL did not start; see $data/postgres.log" >&2
  return 1
}

stop_postgres() {
  local data="$1/postgres" as=()
  [ -f "$data/postmaster.pid" ] || return 0
  [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
  "${as[@]}" "$(pg_bin pg_ctl)" -D "$data" -m immediate -w stop > /dev/null 2>&1 || true
}

# Where the servers keep their data: the folder itself, unless the servers'
# accounts cannot reach it (a build tree in root's home), then a private
# folder in /tmp that the folder names.
data_root() {
  if [ -f "$dir/dataroot" ]; then cat "$dir/dataroot"; else echo "$dir"; fi
}

case "$cmd" in
  start)
    # A folder left by an earlier run that was not stopped.
    [ -d "$dir" ] && "$0" stop "$dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    chmod 755 "$dir"
    : > "$dir/timings"
    if [ "$(id -u)" -eq 0 ] && ! { runuser -u mysql -- test -x "$dir" && runuser -u postgres -- test -x "$dir"; } 2>/dev/null; then
      root=$(mktemp -d /tmp/ov-sqlservers-XXXXXX)
      chmod 755 "$root"
      echo "$root" > "$dir/dataroot"
    fi
    start_mariadb "$(data_root)"
    start_postgres "$(data_root)"
    mv "$dir/servers.tmp" "$dir/servers"
    cat "$dir/timings"
    ;;
  stop)
    root=$(data_root)
    stop_one "$root/mariadb.pid"
    stop_postgres "$root"
    rm -f "$dir/servers"
    # The databases go with the servers; the install logs stay.
    rm -rf "$root/mariadb" "$root/mariadb-tmp" "$root/postgres" "$root/pgsock"
    if [ "$root" != "$dir" ]; then
      rm -rf "$root"
      rm -f "$dir/dataroot"
    fi
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
