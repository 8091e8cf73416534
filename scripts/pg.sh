#!/usr/bin/env bash
# A private PostgreSQL 15 server for development and tests.
#   scripts/pg.sh start DIR [PORT]   creates the cluster in DIR when missing,
#                                    starts it and prints its URL
#   scripts/pg.sh stop DIR           stops it (the files stay)
#   scripts/pg.sh url DIR            prints the URL of a running server
# The URL goes to standard output, alone; what else it says, to standard error.
# The server listens on a Unix socket in DIR only, unless a TCP PORT is given
# (then on localhost). The socket's folder is open to its owner only, and the
# server TRUSTS WHO REACHES IT: any login without a password, as anyone. That
# is for tests and the demo only; a company's server asks every login for its
# password (scram-sha-256; see korva-host(1), SERVER). Only the KORVA_USER
# role and the members of the group korva_scram (tests of logins with a
# password) must give theirs on the socket, as every TCP login must. fsync is
# off and the WAL minimal (a table filled in the transaction that emptied it
# writes none): a throwaway cluster. PostgreSQL refuses to run as root: under
# root the cluster belongs to the `postgres` system user.
set -euo pipefail

usage() { echo "usage: $0 start|stop|url DIR [PORT]" >&2; exit 2; }
[ $# -ge 2 ] || usage
cmd=$1
dir=$2
port=${3:-}
bindir=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)
if [ -z "$bindir" ]; then
  echo "pg.sh: PostgreSQL 15 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

# Who owns and runs the cluster; which database name and role the URL names.
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  as_owner() { runuser -u postgres -- "$@"; }
else
  owner=$(id -un)
  as_owner() { "$@"; }
fi

url() {
  local p=${port:-5432}
  [ -f "$dir/port" ] && p=$(cat "$dir/port")
  # The socket folder is the URL's host (percent-encoded path).
  local host
  host=$(printf '%s' "$dir" | sed 's,%,%25,g; s,/,%2F,g; s, ,%20,g')
  echo "postgresql://$owner@$host:$p/korva"
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres: "$dir"
      # The owner must be able to reach DIR through its parents.
      p=$dir
      while [ "$p" != "/" ]; do
        p=$(dirname "$p")
        if ! runuser -u postgres -- test -x "$p"; then chmod o+x "$p"; fi
      done
    fi
    chmod 700 "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      # Bytewise text order (Oracle's BINARY sort) with Unicode-aware UPPER/LOWER.
      as_owner "$bindir/initdb" -D "$dir/data" --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --lc-collate=C --lc-ctype=C.UTF-8 \
        --username="$owner" >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    # The KORVA_USER role's password is checked by the server (SCRAM), also
    # on the socket where everyone else is trusted; so are those of the
    # logins in the group korva_scram.
    hba="$dir/data/pg_hba.conf"
    if ! grep -q '^local *all *korva_user,+korva_scram *scram-sha-256' "$hba"; then
      as_owner sed -i '/^local *all *korva_user *scram-sha-256/d' "$hba"
      as_owner sed -i '0,/^local/s//local   all             korva_user,+korva_scram                 scram-sha-256\n&/' "$hba"
      as_owner "$bindir/pg_ctl" -D "$dir/data" reload >/dev/null 2>&1 || true
    fi
    [ -n "$port" ] && echo "$port" >"$dir/port"
    [ -f "$dir/port" ] && port=$(cat "$dir/port")
    listen=""
    [ -n "$port" ] && listen="localhost"
    if ! as_owner "$bindir/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-k '$dir' -c listen_addresses='$listen' -p ${port:-5432} -c fsync=off -c wal_level=minimal -c max_wal_senders=0 -c max_connections=100" \
        start >/dev/null || { tail -20 "$dir/server.log" >&2; exit 1; }
    fi
    if ! as_owner "$bindir/psql" -h "$dir" -p "${port:-5432}" -d postgres -XAtq \
        -c "SELECT 1 FROM pg_database WHERE datname = 'korva'" | grep -q 1; then
      as_owner "$bindir/createdb" -h "$dir" -p "${port:-5432}" -T template0 korva
    fi
    url
    echo "pg.sh: this server trusts every login on its socket, without a password: for tests and the demo only" \
      "(a company's server: korva-host(1), SERVER)" >&2
    ;;
  stop)
    dir=$(cd "$dir" 2>/dev/null && pwd) || exit 0
    if [ -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    ;;
  url)
    dir=$(cd "$dir" && pwd)
    url
    ;;
  *) usage ;;
esac
