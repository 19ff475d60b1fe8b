#!/usr/bin/env bash
# A throw-away PostgreSQL server for the records tests and for a trial, from the Debian postgresql
# package: its own cluster in DIR/data, reached only through the Unix socket in DIR (no TCP port),
# user "examora" without a password (trust), UTF8, locale C.
#
#   pg-server.sh start DIR [--durable]   wipes DIR, makes a new cluster and starts it (a server left
#                                        running in DIR by a crashed run is stopped first)
#   pg-server.sh start DIR --keep        starts the cluster DIR already holds again
#   pg-server.sh stop DIR                stops it (fast); nothing to do when none runs
#   pg-server.sh url DIR                 the address the program takes with --database
#
# Without --durable the server does not wait for the disk (fsync off): for tests, whose data is thrown
# away. initdb and postgres refuse to run as root: as root they run as the "postgres" system user, and
# DIR is given to it (its parent folders must be open to it).
set -euo pipefail

usage() {
    echo "usage: pg-server.sh start DIR [--durable] | stop DIR | url DIR" >&2
    exit 2
}
[ $# -ge 2 ] || usage
command="$1"
dir="$(realpath -m "$2")"
durable="no"
keep="no"
for option in "${@:3}"; do
    case "$option" in
    --durable) durable="yes" ;;
    --keep) keep="yes" ;;
    *) usage ;;
    esac
done
port="${EXAMORA_PG_PORT:-5432}"

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "pg-server.sh: no PostgreSQL in /usr/lib/postgresql (scripts/deps.sh installs it)" >&2
    exit 1
fi

as_server() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
    elif runuser -u postgres -- test -w /dev/null; then
        runuser -u postgres -- "$@"
    else
        # Some containers hand out a /dev/null that only root may write, which initdb and the server
        # need: they get a null device of their own, in a mount namespace of their own.
        [ -c "$dir/null" ] || { mknod "$dir/null" c 1 3 && chmod 0666 "$dir/null"; }
        unshare --mount -- sh -c 'mount --bind "$0" /dev/null && exec runuser -u postgres -- "$@"' "$dir/null" "$@"
    fi
}

stop_server() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        # Immediate for a stale server (its tests are gone), fast otherwise: both end every session.
        as_server "$bindir/pg_ctl" -D "$dir/data" -m "${1:-fast}" -w -t 30 stop >/dev/null 2>&1 || true
    fi
}

case "$command" in
start)
    stop_server immediate
    if [ "$keep" = "no" ] || [ ! -f "$dir/data/PG_VERSION" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        chmod 0755 "$dir"
        if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
        as_server "$bindir/initdb" -D "$dir/data" -U examora --auth=trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
            {
                cat "$dir/initdb.log" >&2
                exit 1
            }
    fi
    options="-k $dir -c listen_addresses='' -p $port -c max_connections=60 -c shared_buffers=64MB"
    if [ "$durable" = "no" ]; then
        options="$options -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    fi
    if ! as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" start >/dev/null; then
        cat "$dir/server.log" >&2 || true
        exit 1
    fi
    # -w waits for the postmaster; the socket takes connections once pg_isready says so.
    for _ in $(seq 1 100); do
        "$bindir/pg_isready" -q -h "$dir" -p "$port" && exit 0
        sleep 0.1
    done
    echo "pg-server.sh: the server in $dir does not answer" >&2
    exit 1
    ;;
stop)
    stop_server fast
    ;;
url)
    echo "postgresql://examora@localhost:$port/postgres?host=$dir"
    ;;
*)
    usage
    ;;
esac
