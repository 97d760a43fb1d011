#!/usr/bin/env bash
# Installs what is missing, builds, starts a sandbox Firebird server holding
# the sample planning database (its weeks moved to this week and the next
# ones, so that the first "GO" copies something), writes oltrixq7.conf and
# oltrixq7.pwd next to the program and opens its window. Without a display it
# opens on a virtual one, says so, and saves a picture of the window.
# The server stops when the program ends, and both files are removed.
# Run it as yourself once the dependencies are in (sudo
# scripts/install-dependencies.sh): sudo would drop your display.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the demo shows: the program and its password helper.
cmake --build build -j "$(nproc)" --target duplication-semaine scramble-password

sandbox=$root/build/demo-sandbox
picture=$root/build/demo-fenetre.png
xvfb_pid=
displayfile=
program=
runtime=
cleanup() {
    # The program first, then its display: the other way round, it lost
    # its X connection and said so.
    if [[ -n $program ]]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    # No settings are left pointing at the stopped server.
    rm -f "$root/build/oltrixq7.pwd" "$root/build/oltrixq7.conf"
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    [[ -n $displayfile ]] && rm -f "$displayfile"
    [[ -n $runtime ]] && rm -rf "$runtime"
    scripts/sandbox-server.sh stop "$sandbox" || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

scripts/sandbox-server.sh start "$sandbox" >/dev/null
set -a
# shellcheck disable=SC1091
. "$sandbox/env"
set +a
# The sample's first week begins on Monday 2 March 2026: it becomes this week.
scripts/create-database.sh --this-week "$sandbox/data/q7_gestion.fdb" >/dev/null
echo "Serveur Firebird d'essai : $FB_SANDBOX_HOST, port $FB_SANDBOX_PORT (arrêté à la fin de la démonstration)."

# The program reads its server from the configuration file next to it, and the
# password in scrambled form from the password file.
cat >build/oltrixq7.conf <<CONF
[Serveur0]
IpServeur=$FB_SANDBOX_HOST
PortDonnee=$FB_SANDBOX_PORT
Alias=Q7_Gestion
CONF
(umask 077; build/duplication-semaine-password <<<"$FB_SANDBOX_PASSWORD" >build/oltrixq7.pwd)
unset FB_SANDBOX_PASSWORD

headless=0
if [[ -n ${SUDO_USER:-} && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "demo.sh : sudo ne transmet pas l'écran ; lancez ./demo.sh en tant que $SUDO_USER pour voir la fenêtre." >&2
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    headless=1
    # The X server picks a free display itself and writes its number.
    displayfile=$(mktemp)
    # In a session of its own: Ctrl+C reaches the program, whose display
    # stays until it has closed.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [[ -s $displayfile ]] && break; sleep 0.1; done
    [[ -s $displayfile ]] || { echo "demo.sh : l'écran virtuel n'a pas démarré." >&2; exit 1; }
    export DISPLAY=:$(tr -dc '0-9' <"$displayfile")
    echo "Pas d'écran : la fenêtre s'ouvre sur l'écran virtuel $DISPLAY, invisible d'ici."
    # Without a session (a container, a remote shell), Qt wants a runtime
    # folder and says so in English: one of its own, removed at the end.
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        runtime=$(mktemp -d)
        export XDG_RUNTIME_DIR=$runtime
    fi
fi
echo "Base d'exemple : centre local 1 ; les centres 2, 7 et 10 partagent leurs plannings (semaines à partir du lundi de cette semaine)."
build/duplication-semaine &
program=$!
if ((headless)); then
    for _ in $(seq 1 300); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Duplication de semaine de planning"' && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    if import -window root "$picture" 2>/dev/null; then
        echo "Image de la fenêtre : $picture (Ctrl+C pour finir)."
    fi
fi
wait "$program"
