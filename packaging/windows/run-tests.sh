#!/usr/bin/env bash
# Runs a Windows build's tests under Wine against the sandbox server (its
# FB_SANDBOX_* variables), on a virtual display of their own, with a French
# Windows; then installs the MSI with msiexec, runs the installed program
# and removes it, checking that nothing stays.
#   packaging/windows/run-tests.sh BUILD_DIR PREFIX MSI
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(cd "$2" && pwd)
msi=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
wine=/usr/lib/wine/wine64
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=$build/wine WINEDEBUG=-all
# Wine takes Windows' language from these, the host's locales aside.
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8)
status=0

# What the tests load beside them, as the installer puts it beside the program.
tests=$build/tests
mkdir -p "$tests/platforms" "$tests/styles" "$tests/translations"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Test; do cp "$prefix/qt/bin/$dll.dll" "$tests/"; done
cp "$prefix/qt/plugins/platforms/qwindows.dll" "$prefix/qt/plugins/platforms/qoffscreen.dll" "$tests/platforms/"
cp "$prefix/qt/plugins/styles/qwindowsvistastyle.dll" "$tests/styles/"
cp /usr/share/qt6/translations/qtbase_fr.qm "$tests/translations/"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
    "$prefix/firebird/bin/fbclient.dll" "$tests/"

# Wine makes windows even for the offscreen tests: a display of its own.
number=90
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
[[ -e /tmp/.X11-unix/X$number ]] || { echo "run-tests.sh: no virtual display" >&2; exit 1; }
export DISPLAY=:$number
stop() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
"${french[@]}" "$wine" wineboot -i >/dev/null 2>&1 || true

if ! (cd "$build" && "${french[@]}" ctest -L windows --output-on-failure -j "$(nproc)" --timeout 600); then
    status=1
    for log in "$tests"/*.log; do
        grep -aq '^FAIL' "$log" 2>/dev/null && { echo "== $(basename "$log")"; grep -a -A4 '^FAIL' "$log"; }
    done
fi

# The installer, as a site runs it, and its removal: first without our
# client (a site that keeps its own), run from a folder holding a library
# that calls itself fbclient.dll, which must not be loaded; then whole,
# its client reaching the sandbox server.
windows_msi=$("$wine" winepath -w "$msi" 2>/dev/null)
installed="$WINEPREFIX/drive_c/Program Files/duplication-semaine"
program='C:\Program Files\duplication-semaine\duplication-semaine.exe'
appdata=$("${french[@]}" "$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
user_settings="$("$wine" winepath -u "$appdata" 2>/dev/null)/duplication-semaine"
mkdir -p "$user_settings"
printf '[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=%s\r\nAlias=absente\r\n' "$FB_SANDBOX_PORT" \
    >"$user_settings/oltrixq7.conf"
planted=$(mktemp -d)
cp "$prefix/qt/bin/Qt6Core.dll" "$planted/fbclient.dll"
windows_password_file="$appdata\duplication-semaine\oltrixq7.pwd"
write_password() {
    printf '%s\n' "$FB_SANDBOX_PASSWORD" | "${french[@]}" "$wine" \
        'C:\Program Files\duplication-semaine\duplication-semaine-password.exe' --fichier "$windows_password_file"
}
check() { (cd "$planted" && "${french[@]}" "$wine" "$program" --check 2>&1) || true; }
remove() {
    "${french[@]}" "$wine" msiexec /x "$windows_msi" /qn || { echo "FAIL: msiexec /x" >&2; status=1; }
    [[ ! -e $installed ]] || { echo "FAIL: the removal leaves $installed" >&2; status=1; }
}
# The Task Scheduler line of docs/scheduling.md (Wine has none): the command
# it gives /tr, as written there, run twice from a batch file by the
# installed program on a planning whose sample weeks begin this week; the
# copies are made once. The site's settings are put back afterwards.
scheduled_task() {
    local database line command scratch round said failed=0
    database=$FB_SANDBOX_DIR/data/windows_schedule_$$.fdb
    "$root/scripts/create-database.sh" --this-week "$database" >/dev/null
    cp "$user_settings/oltrixq7.conf" "$user_settings/oltrixq7.conf.site"
    printf '[Serveur0]\r\nIpServeur=127.0.0.1\r\nPortDonnee=%s\r\nAlias=%s\r\n' "$FB_SANDBOX_PORT" "$database" \
        >"$user_settings/oltrixq7.conf"
    line=$(grep -m1 '^schtasks /create ' "$root/docs/scheduling.md")
    command=${line#*/tr \"}
    command=${command%\"}
    command=${command//\\\"/\"}
    scratch=$(mktemp -d)
    printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$command" >"$scratch/tache.bat"
    for round in first second; do
        if ! said=$(cd "$scratch" && "${french[@]}" "$wine" cmd /c tache.bat 2>&1 | tr -d '\r'); then
            echo "FAIL: the scheduled task's $round run failed: $said" >&2
            failed=1
        fi
        echo "$round scheduled run: ${said##*$'\n'}"
        if [[ $round == first && $said != *"entrées créées"* && $said != *"entrée créée"* ]] ||
            [[ $round == second && $said != *"Aucune entrée créée ("*"déjà présente"* ]]; then
            echo "FAIL: the scheduled task's $round run: $said" >&2
            failed=1
        fi
    done
    mv "$user_settings/oltrixq7.conf.site" "$user_settings/oltrixq7.conf"
    rm -rf "$scratch" "$database"
    return $failed
}
for features in ADDLOCAL=Programme ""; do
    "${french[@]}" "$wine" msiexec /i "$windows_msi" /qn $features || { echo "FAIL: msiexec /i $features" >&2; status=1; }
    # The installed helper writes the password file (again: it replaces it).
    # Once, on a CI machine, it failed under Wine right after the install and
    # not after the next one: what it said is shown, and a second failure fails.
    if ! written=$(write_password 2>&1); then
        echo "WARN: the installed password helper failed once: $written" >&2
        written=$(write_password 2>&1) || { echo "FAIL: the installed password helper: $written" >&2; status=1; }
    fi
    if [[ -n $features ]]; then
        [[ ! -e $installed/fbclient.dll ]] || { echo "FAIL: $features installs the client" >&2; status=1; }
        [[ $(check) == *"le client Firebird (fbclient.dll) est introuvable"* ]] ||
            { echo "FAIL: without a client, --check does not say so: $(check)" >&2; status=1; }
        remove
        continue
    fi
    version=$("${french[@]}" "$wine" "$program" --version 2>/dev/null || true)
    echo "installed: $version"
    [[ $version == duplication-semaine* ]] || { echo "FAIL: the installed program does not run" >&2; status=1; }
    for file in duplication-semaine-password.exe fbclient.dll platforms/qwindows.dll translations/qtbase_fr.qm \
        duplication-semaine.txt oltrixq7.conf.exemple; do
        [[ -e $installed/$file ]] || { echo "FAIL: $file is not installed" >&2; status=1; }
    done
    # Its icon, which Qt's window class and Explorer take by this name.
    x86_64-w64-mingw32-objdump -p "$installed/duplication-semaine.exe" | grep -q 'name: .*IDI_ICON1' ||
        { echo "FAIL: the installed program has no icon" >&2; status=1; }
    # The installed client gets the server's own answer.
    [[ $(check) == *"« absente » est introuvable sur le serveur"* ]] ||
        { echo "FAIL: the installed program does not reach the server: $(check)" >&2; status=1; }
    scheduled_task || status=1
    remove
done
[[ -e $user_settings/oltrixq7.conf && -e $user_settings/oltrixq7.pwd ]] ||
    { echo "FAIL: the removal takes the site's settings" >&2; status=1; }
rm -rf "$planted" "$user_settings"
((status == 0)) && echo "Windows: the tests under Wine and the installer passed"
exit $status
