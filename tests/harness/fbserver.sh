#!/usr/bin/env bash
# Starts or stops a private Firebird server for the tests that need the network.
#   fbserver.sh start DIR   - makes DIR, an instance root with its own security database,
#                             config and lock folder, starts the server on a free port of
#                             127.0.0.1 and writes DIR/server.info
#   fbserver.sh stop DIR    - stops the server started in DIR (whatever state it is in)
set -u
cmd=${1:?start or stop}
dir=${2:?instance folder}
fbroot=${KLONAR_FIREBIRD_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
server=${KLONAR_FIREBIRD_SERVER:-/usr/sbin/firebird}
password=${KLONAR_TEST_SERVER_PASSWORD:-klonar-test}

stop() {
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$dir/pid"
  fi
  rm -f "$dir/server.info"
}

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start() {
  stop
  rm -rf "$dir"
  mkdir -p "$dir/lock" "$dir/data"
  for f in firebird.msg plugins UDF lib plugins.conf fbtrace.conf; do
    [ -e "$fbroot/$f" ] && ln -s "$fbroot/$f" "$dir/$f"
  done
  # The character sets module must be a real copy: through a linked folder the server
  # loads it but knows none of its character sets.
  cp -rL "$fbroot/intl" "$dir/intl"
  port=""
  for _ in $(seq 1 50); do
    p=$(( 20000 + RANDOM % 20000 ))
    if ! port_busy "$p"; then port=$p; break; fi
  done
  [ -n "$port" ] || { echo "fbserver: no free port" >&2; exit 1; }
  cat > "$dir/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
  RemoteAccess = false
}
CONF
  cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
AuthServer = Srp
AuthClient = Srp, Legacy_Auth
UserManager = Srp
IpcName = klonar_test_$port
CONF
  export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock"
  # A security database of this instance's own, whose administrator gets the test
  # password (embedded access, before the server holds it).
  echo "create database '$dir/security3.fdb'; commit;" \
    | isql-fb -q -user SYSDBA > "$dir/setup.log" 2>&1 || { cat "$dir/setup.log" >&2; exit 1; }
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
    | isql-fb -q -user SYSDBA "$dir/security3.fdb" >> "$dir/setup.log" 2>&1 || {
      cat "$dir/setup.log" >&2; exit 1; }
  "$server" > "$dir/server.log" 2>&1 &
  echo $! > "$dir/pid"
  for _ in $(seq 1 100); do
    if port_busy "$port"; then
      printf 'host=127.0.0.1\nport=%s\nuser=SYSDBA\npassword=%s\ndata=%s\n' \
        "$port" "$password" "$dir/data" > "$dir/server.info"
      echo "fbserver: listening on 127.0.0.1:$port"
      exit 0
    fi
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "fbserver: the server did not start" >&2
  cat "$dir/server.log" >&2
  stop
  exit 1
}

case "$cmd" in
  start) start ;;
  stop) stop; exit 0 ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
