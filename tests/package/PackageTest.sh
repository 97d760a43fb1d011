#!/usr/bin/env bash
# The Debian package as an administrator meets it: built with CPack, checked
# by lintian, hardening-check and the desktop and AppStream validators, unpacked into a scratch
# folder; its program answers --version, and --check with settings in a
# scratch XDG_CONFIG_HOME, against the sandbox server (exit 0) and against a
# server that is not there (exit 1, the reason said).
#   PackageTest.sh BUILD_DIR SOURCE_DIR     (with the FB_SANDBOX_* variables)
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | tee "$scratch/depends"
for needed in libqt6widgets6 libfbclient2 qt6-translations-l10n fonts-wine; do
    grep -q "$needed" "$scratch/depends" || fail "Depends lacks $needed"
done
lintian --allow-root --fail-on error "$deb" || fail "lintian reports errors"
# One text, not a CMake list: no line of it starts with ";".
dpkg-deb -f "$deb" Description | tee "$scratch/description"
if grep -q '^ *;' "$scratch/description"; then fail "the Description holds a list's separators"; fi
desktop-file-validate "$source/packaging/fr.planning.DuplicationSemaine.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$source/packaging/fr.planning.DuplicationSemaine.metainfo.xml" || fail "AppStream"

dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/duplication-semaine

# Built with the flags of Debian's hardening=+all. Fortified calls are
# those the compiler can size; a program whose every memcpy sizes at run
# time (std::string's) has none to show, which hardening-check reports as
# "only unprotected functions found".
for binary in "$program" "$scratch/root/usr/bin/duplication-semaine-password"; do
    # It exits 1 for the Fortify line above and for the checks Debian does not
    # enable (stack clash, control flow); the lines are read instead.
    hardening-check "$binary" >"$scratch/hardening" || true
    cat "$scratch/hardening"
    for feature in "Position Independent Executable: yes" "Stack protected: yes" "Read-only relocations: yes" \
        "Immediate binding: yes"; do
        grep -q "$feature" "$scratch/hardening" || fail "$(basename "$binary"): not '$feature'"
    done
    grep -Eq "Fortify Source functions: (yes|no, only unprotected functions found)" "$scratch/hardening" ||
        fail "$(basename "$binary"): built without _FORTIFY_SOURCE"
done
for installed in usr/bin/duplication-semaine-password usr/share/applications/fr.planning.DuplicationSemaine.desktop \
    usr/share/icons/hicolor/scalable/apps/duplication-semaine.svg \
    usr/share/icons/hicolor/48x48/apps/duplication-semaine.png usr/share/metainfo/fr.planning.DuplicationSemaine.metainfo.xml \
    usr/share/man/man1/duplication-semaine.1.gz usr/share/doc/duplication-semaine/oltrixq7.conf.exemple; do
    [[ -e $scratch/root/$installed ]] || fail "$installed is not installed"
done
"$program" --version | tee "$scratch/version"
grep -q "version 0003" "$scratch/version" || fail "--version names no procedure version"

# A new site, no settings anywhere: it says where they go and how.
empty=$scratch/empty
mkdir -p "$empty/home" "$empty/system"
status=0
XDG_CONFIG_HOME=$empty/home XDG_CONFIG_DIRS=$empty/system DISPLAY= "$program" --check >"$scratch/new-site" 2>&1 ||
    status=$?
cat "$scratch/new-site"
[[ $status -eq 1 ]] || fail "--check without settings ended with $status"
grep -q "Aucun fichier oltrixq7.conf ni oltrixq7.pwd n'a été trouvé" "$scratch/new-site" || fail "no new-site text"
grep -q "créez « $empty/system/duplication-semaine/oltrixq7.conf »" "$scratch/new-site" ||
    fail "the system's folder is not named"
grep -q "sudo duplication-semaine-password --fichier '$empty/system/duplication-semaine/oltrixq7.pwd'" \
    "$scratch/new-site" || fail "no command for the password file"

"$source/scripts/create-database.sh" "$FB_SANDBOX_DIR/data/package_$$.fdb" >/dev/null
settings=$scratch/config/duplication-semaine
mkdir -p "$settings"
printf '[Serveur0]\nIpServeur=127.0.0.1\nPortDonnee=%s\nAlias=%s\n' "$FB_SANDBOX_PORT" \
    "$FB_SANDBOX_DIR/data/package_$$.fdb" >"$settings/oltrixq7.conf"
(umask 077; "$scratch/root/usr/bin/duplication-semaine-password" <<<"$FB_SANDBOX_PASSWORD" >"$settings/oltrixq7.pwd")
status=0
XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM= DISPLAY= "$program" --check >"$scratch/check" 2>&1 || status=$?
cat "$scratch/check"
[[ $status -eq 0 ]] || fail "--check against the sandbox ended with $status"
grep -q "Centre local : 1" "$scratch/check" || fail "--check names no local centre"
grep -q "Paramètres : $settings" "$scratch/check" || fail "--check names another settings folder"

# A server that is not there: a port nobody listens on.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed -i "s/^PortDonnee=.*/PortDonnee=$port/" "$settings/oltrixq7.conf"
status=0
XDG_CONFIG_HOME=$scratch/config DISPLAY= "$program" --check >"$scratch/stopped" 2>&1 || status=$?
cat "$scratch/stopped"
[[ $status -eq 1 ]] || fail "--check against no server ended with $status"
grep -q "Aucune copie n'est possible : impossible de se connecter" "$scratch/stopped" || fail "no reason said"
echo "1 passed, 0 failed"
