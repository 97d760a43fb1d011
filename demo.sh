#!/usr/bin/env bash
# Installs what is missing, builds, starts a sandbox Firebird server holding
# the sample planning database, writes oltrixq7.conf and oltrixq7.pwd next to
# the program and opens its window (under Xvfb when there is no display).
# The server stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

sandbox=$root/build/demo-sandbox
xvfb_pid=
cleanup() {
    rm -f "$root/build/oltrixq7.pwd"
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    scripts/sandbox-server.sh stop "$sandbox" || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

scripts/sandbox-server.sh start "$sandbox"
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a
scripts/create-database.sh "$sandbox/data/q7_gestion.fdb"

# The program reads its server from the configuration file next to it, and the
# password in scrambled form from the password file.
cat >build/oltrixq7.conf <<CONF
[Serveur0]
IpServeur=$FB_SANDBOX_HOST
PortDonnee=$FB_SANDBOX_PORT
Alias=Q7_Gestion
CONF
(umask 077; build/scramble-password <<<"$FB_SANDBOX_PASSWORD" >build/oltrixq7.pwd)
unset FB_SANDBOX_PASSWORD

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 1 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
    echo "No display: the window opens on the virtual display $DISPLAY."
fi
echo "Sample database: local centre 1; centres 2, 7 and 10 share their plannings (weeks from 2 March 2026)."
build/duplication-semaine
