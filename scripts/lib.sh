# Shared steps of scripts/run and scripts/test. Each step is idempotent.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VAR="$ROOT/var"
BUILD="${XARVO_BUILD_DIR:-$ROOT/build}"
PGBIN=/usr/lib/postgresql/15/bin

log() { printf '== %s\n' "$*" >&2; }

ensure_packages() {
  local missing=()
  local line pkg cmd
  while read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    # "package|command": needed only when the command is not there already
    # (node and npm may come from another packaging of Node.js).
    pkg=${line%%|*}
    cmd=${line#*|}
    if [[ "$cmd" != "$line" ]] && command -v "$cmd" >/dev/null 2>&1; then
      continue
    fi
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$ROOT/scripts/packages.txt"
  if ((${#missing[@]})); then
    log "installing ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  log "building in $BUILD"
  if [[ ! -f "$BUILD/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja ${XARVO_CMAKE_ARGS:-}
  fi
  cmake --build "$BUILD" -j "$(nproc)"
}

random_password() { head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n'; }

# Runs a command as the user owning the cluster (postgres when we are root).
as_pg_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Creates (once) and starts the private PostgreSQL 15 cluster. Its place is
# recorded in var/pg.env; the generated passwords live in var/pgpass (0600).
ensure_cluster() {
  mkdir -p "$VAR"
  if [[ -f "$VAR/pg.env" ]]; then
    # shellcheck disable=SC1091
    source "$VAR/pg.env"
  fi
  if [[ -z "${XARVO_PGDATA:-}" || ! -f "${XARVO_PGDATA}/PG_VERSION" ]]; then
    create_cluster
    source "$VAR/pg.env"
  fi
  if ! as_pg_owner "$PGBIN/pg_ctl" -D "$XARVO_PGDATA" status >/dev/null 2>&1; then
    log "starting PostgreSQL on port $PGPORT"
    as_pg_owner "$PGBIN/pg_ctl" -D "$XARVO_PGDATA" -l "$XARVO_PGRUN/server.log" -w -t 60 start >/dev/null
  fi
  export PGHOST PGPORT PGUSER PGPASSFILE
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

create_cluster() {
  local run
  if [[ $(id -u) -eq 0 ]]; then
    # The server runs as postgres, who may not enter the checkout: keep its
    # files under /tmp, in a folder named after the checkout.
    run="/tmp/xarvo-pg-$(printf '%s' "$ROOT" | md5sum | cut -c1-12)"
  else
    run="$VAR/pg"
  fi
  log "creating PostgreSQL cluster in $run"
  if [[ -d "$run" ]]; then
    as_pg_owner "$PGBIN/pg_ctl" -D "$run/data" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$run"
  fi
  mkdir -p "$run/sock"
  local admin_pw port pwfile
  admin_pw=$(random_password)
  port=$(free_port)
  pwfile="$run/pw.tmp"
  ( umask 077; printf '%s\n' "$admin_pw" > "$pwfile" )
  if [[ $(id -u) -eq 0 ]]; then
    chown -R postgres:postgres "$run"
    chmod 700 "$run"
  fi
  as_pg_owner "$PGBIN/initdb" -D "$run/data" -U xarvo_admin --pwfile="$pwfile" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
  rm -f "$pwfile"
  cat >> "$run/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$run/sock'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
  # Demo roles get their passwords now; none is built into the project.
  ( umask 077
    : > "$VAR/pgpass"
    for role in xarvo_admin xarvo comprador aprovador financeiro; do
      local pw
      if [[ $role == xarvo_admin ]]; then pw=$admin_pw; else pw=$(random_password); fi
      printf '%s:%s:*:%s:%s\n' "$run/sock" "$port" "$role" "$pw" >> "$VAR/pgpass"
      printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$role" "$pw" >> "$VAR/pgpass"
      printf 'localhost:%s:*:%s:%s\n' "$port" "$role" "$pw" >> "$VAR/pgpass"
    done )
  cat > "$VAR/pg.env" <<ENV
XARVO_PGRUN='$run'
XARVO_PGDATA='$run/data'
PGHOST='$run/sock'
PGPORT='$port'
PGUSER='xarvo_admin'
PGPASSFILE='$VAR/pgpass'
ENV
  rm -f "$VAR/db.hash"
}

role_password() {
  awk -F: -v r="$1" '$4 == r { print $5; exit }' "$VAR/pgpass"
}

# Loads db/ into the template database (for the tests) and into the demo
# database "xarvo", again whenever a file under db/ changed.
ensure_databases() {
  local hash
  # The demo data is dated around the day it is loaded: a new day loads it again.
  hash=$( (cat "$ROOT"/db/*.sql "$ROOT/scripts/lib.sh"; date +%F) | md5sum | cut -c1-32)
  if [[ -f "$VAR/db.hash" && "$(cat "$VAR/db.hash")" == "$hash" ]]; then
    return
  fi
  log "loading db/ into xarvo_template and xarvo"
  local PGOPTIONS="-c client_min_messages=warning"; export PGOPTIONS
  local roles_sql=""
  for role in xarvo comprador aprovador financeiro; do
    roles_sql+="SELECT format('CREATE ROLE %I LOGIN', '$role') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$role') \\gexec
ALTER ROLE $role PASSWORD '$(role_password $role)';
"
  done
  psql -q -v ON_ERROR_STOP=1 -d postgres <<SQL >/dev/null
$roles_sql
DROP DATABASE IF EXISTS xarvo WITH (FORCE);
UPDATE pg_database SET datistemplate = false WHERE datname = 'xarvo_template';
DROP DATABASE IF EXISTS xarvo_template WITH (FORCE);
CREATE DATABASE xarvo_template OWNER xarvo;
SQL
  local f
  for f in "$ROOT"/db/[0-9]*.sql; do
    psql -q -v ON_ERROR_STOP=1 -d xarvo_template -f "$f" >/dev/null
  done
  psql -q -v ON_ERROR_STOP=1 -d postgres <<SQL >/dev/null
UPDATE pg_database SET datistemplate = true WHERE datname = 'xarvo_template';
CREATE DATABASE xarvo TEMPLATE xarvo_template OWNER xarvo;
ALTER DATABASE xarvo SET search_path = xarvo, public;
SQL
  echo "$hash" > "$VAR/db.hash"
}

# The libpq connection string of the demo database for one role.
demo_dsn() {
  printf 'host=%s port=%s dbname=xarvo user=%s' "$PGHOST" "$PGPORT" "${1:-comprador}"
}
