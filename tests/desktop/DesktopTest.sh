#!/usr/bin/env bash
# The built program on a real display (Xvfb, 1024×768) under a real window
# manager (openbox), read from outside through the accessibility bus as a
# screen reader reads it (read_window.py): at 96 DPI and at 144 DPI, its
# window, its centre list, the history opened from it, the calendar and the
# question before a copy; then the same program where no settings are found,
# its box. Two runs made before from the command line, the first undone,
# fill the history.
#   DesktopTest.sh BUILD_DIR SOURCE_DIR     (with the FB_SANDBOX_* variables)
set -euo pipefail
build=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
database=$FB_SANDBOX_DIR/data/desktop_$$.fdb
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
    rm -f "$database"
}
trap cleanup EXIT
"$source/scripts/create-database.sh" "$database" >/dev/null

mkdir -p "$scratch/program" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$build/duplication-semaine" "$scratch/program/"
printf '[Serveur0]\r\nIpServeur=%s\r\nPortDonnee=%s\r\nAlias=%s\r\n' "$FB_SANDBOX_HOST" "$FB_SANDBOX_PORT" \
    "$database" >"$scratch/program/oltrixq7.conf"
(umask 077 && "$build/duplication-semaine-password" <<<"$FB_SANDBOX_PASSWORD" >"$scratch/program/oltrixq7.pwd")
program=$scratch/program/duplication-semaine
mkdir -p "$scratch/bare"
cp "$build/duplication-semaine" "$scratch/bare/"
export XDG_CONFIG_HOME=/nonexistent XDG_CONFIG_DIRS=/nonexistent XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM= DISPLAY=
# Two runs of the same minute, as a scheduled task makes them.
"$program" --copier --centre 2 --du 02/03/2026 --vers 09/03/2026 --tout --oui >/dev/null ||
    fail "the first run was not made"
"$program" --copier --centre 1 --du 02/03/2026 --vers 16/03/2026 --copies 3 --remplacer --oui >/dev/null ||
    fail "the second run was not made"
"$program" --annuler 1 --oui >/dev/null || fail "the first run was not undone"

# The X server picks a free display and writes its number.
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do [[ -s $scratch/display ]] && break; kill -0 "$xvfb" || break; sleep 0.05; done
[[ -s $scratch/display ]] || { cat "$scratch/xvfb.log"; fail "the virtual display did not start"; }
export DISPLAY=:$(tr -dc '0-9' <"$scratch/display")

# One desktop session per DPI: its own session bus, the accessibility bus
# launched on it, the window manager, then the program, read from outside.
cat >"$scratch/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
scratch=$1 program=$2 probe=$3 dpi=$4
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$scratch/atspi.log" 2>&1 &
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm" || break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { cat "$scratch/openbox.log"; exit 1; }
env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_FONT_DPI="$dpi" "$program" \
    >"$scratch/program-$dpi.log" 2>&1 &
shown=$!
status=0
/usr/bin/python3 "$probe" 1,2,7,10 2 || status=$?
kill "$shown" 2>/dev/null || true
wait "$shown" 2>/dev/null || true
# The same program where no settings are found at all.
if ((status == 0)); then
    env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_FONT_DPI="$dpi" "$scratch/bare/duplication-semaine" \
        >"$scratch/bare-$dpi.log" 2>&1 &
    bare=$!
    /usr/bin/python3 "$probe" --sans-parametres || status=$?
    kill "$bare" 2>/dev/null || true
    wait "$bare" 2>/dev/null || true
fi
kill "$wm" 2>/dev/null || true
exit "$status"
SESSION
chmod 755 "$scratch/session.sh"
for dpi in 96 144; do
    echo "== $dpi DPI"
    if ! dbus-run-session -- "$scratch/session.sh" "$scratch" "$program" "$here/read_window.py" "$dpi" \
        2> >(grep -v "Failed to set fd limit\|Activating service\|Successfully activated\|SpiRegistry" >&2); then
        cat "$scratch/program-$dpi.log" 2>/dev/null || true
        fail "at $dpi DPI"
    fi
done
echo "2 passed, 0 failed"
