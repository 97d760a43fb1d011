#!/usr/bin/env bash
# Private Firebird 3.0 server for tests, benchmarks and the demo.
#
#   scripts/sandbox-server.sh start DIR   start a server rooted in DIR, write DIR/env
#   scripts/sandbox-server.sh start DIR --legacy
#                                         the same, set to the legacy
#                                         authentication only, without wire
#                                         encryption (a server that offers less)
#   scripts/sandbox-server.sh stop DIR    stop it and forget its password
#   scripts/sandbox-server.sh pause DIR   stop the server process only
#   scripts/sandbox-server.sh resume DIR  start it again: same port, password
#                                         and databases (a server restart)
#
# The server gets its own root (configuration, security database, lock folder,
# messages), listens on a free loopback port and has a fresh random SYSDBA
# password. The machine's own Firebird set-up is never touched.
# DIR/env holds FB_SANDBOX_HOST, FB_SANDBOX_PORT, FB_SANDBOX_PASSWORD and
# FB_SANDBOX_DIR, to be sourced by the caller; it is created readable by its
# owner only and removed on stop.
set -euo pipefail

SYSTEM_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
SYSTEM_SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER_BIN=/usr/sbin/firebird

die() { echo "sandbox-server: $*" >&2; exit 1; }

# A free loopback port below the range the kernel draws the local ports of
# outgoing connections from: no client's connection (nor a client connecting
# to itself while the server is paused) can ever hold it, so a paused server
# always gets its port back. The port stays reserved until stop.
PORTS_RESERVED=${TMPDIR:-/tmp}/duplication-sandbox-ports
free_port() {
    mkdir -p "$PORTS_RESERVED"
    python3 - "$PORTS_RESERVED" <<'PY'
import os, random, socket, sys
reserved = sys.argv[1]
with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
    low = int(f.read().split()[0])
for _ in range(1000):
    port = random.randrange(10000, max(low, 10001))
    try:
        os.mkdir(os.path.join(reserved, str(port)))
    except FileExistsError:
        continue
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        os.rmdir(os.path.join(reserved, str(port)))
        continue
    finally:
        s.close()
    print(port)
    sys.exit(0)
sys.exit("no free port")
PY
}

random_password() {
    # Srp passwords: keep to letters and digits so no quoting can go wrong.
    python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(20)))'
}

# Starts the server of an existing sandbox root and waits until it listens.
launch() {
    local dir=$1 port=$2 root=$1/root
    FIREBIRD=$root FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp \
        setsid "$SERVER_BIN" >"$dir/server.log" 2>&1 </dev/null &
    echo $! >"$dir/server.pid"

    # A minute at most: a loaded machine (a whole suite in parallel) has
    # seen a restarted server take more than ten seconds to listen.
    local i
    for i in $(seq 1 600); do
        if (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
        kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || { cat "$dir/server.log" >&2; die "server exited at start"; }
        sleep 0.1
    done
    if ! (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        # What was in the way, for whoever reads the failure.
        ps -eo pid,stat,etime,wchan:24,args | grep '[f]irebird' >&2 || true
        ss -tanp 2>/dev/null | grep ":$port " >&2 || true
        cat "$dir/server.log" >&2
        stop "$dir"
        die "server did not listen on port $port"
    fi
}

start() {
    local dir=$1 legacy=${2:-}
    [[ -x $SERVER_BIN ]] || die "$SERVER_BIN missing (install firebird3.0-server)"
    if [[ -f $dir/server.pid ]] && kill -0 "$(cat "$dir/server.pid")" 2>/dev/null; then
        die "a sandbox server already runs in $dir"
    fi
    rm -rf "$dir"
    mkdir -p "$dir/root" "$dir/lock" "$dir/tmp" "$dir/data"
    dir=$(cd "$dir" && pwd)
    local root=$dir/root

    # Real copies, not links: the engine resolves its modules relative to the
    # root it was given, and linked trees lose the intl module.
    cp -rL "$SYSTEM_ROOT/intl" "$SYSTEM_ROOT/plugins" "$SYSTEM_ROOT/UDF" "$root/"
    cp -L "$SYSTEM_ROOT/firebird.msg" "$root/"
    cp -L "$SYSTEM_ROOT/plugins.conf" "$root/plugins.conf"
    cp -L /etc/firebird/3.0/fbintl.conf "$root/intl/fbintl.conf"
    cp "$SYSTEM_SECURITY_DB" "$root/security3.fdb"
    chmod 600 "$root/security3.fdb"

    local port password
    port=$(free_port)
    password=$(random_password)

    local auth="Srp, Legacy_Auth" manager=Srp crypt=Enabled
    if [[ $legacy == --legacy ]]; then
        auth=Legacy_Auth manager=Legacy_UserManager crypt=Disabled
    fi
    cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $root/security3.fdb
AuthServer = $auth
AuthClient = Srp, Legacy_Auth
UserManager = $manager
WireCrypt = $crypt
UdfAccess = None
DatabaseAccess = Full
IpcName = fbsandbox_$port
RemotePipeName = fbsandbox_$port
CONF
    cat >"$root/databases.conf" <<CONF
security.db = $root/security3.fdb
Q7_Gestion = $dir/data/q7_gestion.fdb
CONF

    # The server caches its security database: the password goes in first,
    # through an embedded attachment on the private root.
    printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN %s;\nCOMMIT;\n" "$password" "$manager" |
        FIREBIRD=$root FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp \
            isql-fb -q -user SYSDBA "$root/security3.fdb" >"$dir/setup.log" 2>&1 ||
        { cat "$dir/setup.log" >&2; die "could not set the SYSDBA password"; }

    launch "$dir" "$port"

    (umask 077; cat >"$dir/env" <<ENV
FB_SANDBOX_DIR=$dir
FB_SANDBOX_HOST=127.0.0.1
FB_SANDBOX_PORT=$port
FB_SANDBOX_PASSWORD=$password
ENV
)
    echo "Sandbox Firebird server on 127.0.0.1/$port (root $root)."
    echo "Connect with: isql-fb -user SYSDBA 127.0.0.1/$port:Q7_Gestion (password in $dir/env)"
}

# Whether a process has ended (a zombie no one reaps has: its sockets are closed).
gone() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]]
}

# Ends the server process, leaving the sandbox as it is.
halt() {
    local dir=$1
    if [[ -f $dir/server.pid ]]; then
        local pid
        pid=$(cat "$dir/server.pid")
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            local i
            for i in $(seq 1 50); do gone "$pid" && break; sleep 0.1; done
            if ! gone "$pid"; then
                # A server held in a request ignores the polite stop: killed,
                # and waited for, so that its port is free for a restart
                # (one that finds it taken waits ten seconds to try again).
                kill -9 "$pid" 2>/dev/null || true
                for i in $(seq 1 100); do gone "$pid" && break; sleep 0.1; done
            fi
        fi
        rm -f "$dir/server.pid"
    fi
}

stop() {
    local dir=$1
    halt "$dir"
    if [[ -f $dir/env ]]; then
        local port
        port=$(sed -n 's/^FB_SANDBOX_PORT=//p' "$dir/env")
        [[ -n $port ]] && rmdir "$PORTS_RESERVED/$port" 2>/dev/null || true
    fi
    rm -f "$dir/env"
}

resume() {
    local dir=$1
    [[ -f $dir/env ]] || die "no sandbox in $dir"
    local port
    port=$(sed -n 's/^FB_SANDBOX_PORT=//p' "$dir/env")
    launch "$dir" "$port"
}

case ${1:-} in
    start)
        [[ $# -eq 2 || ($# -eq 3 && $3 == --legacy) ]] || die "usage: $0 start DIR [--legacy]"
        start "$2" "${3:-}"
        ;;
    stop) [[ $# -eq 2 ]] || die "usage: $0 stop DIR"; stop "$2" ;;
    pause) [[ $# -eq 2 ]] || die "usage: $0 pause DIR"; halt "$2" ;;
    resume) [[ $# -eq 2 ]] || die "usage: $0 resume DIR"; resume "$2" ;;
    *) die "usage: $0 start|stop|pause|resume DIR" ;;
esac
