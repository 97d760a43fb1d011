#!/usr/bin/env bash
# The recipe for a scheduled copy (packaging/scheduling): its systemd units
# validate, and its command, run twice against the sandbox server on a
# planning whose sample weeks begin this week, makes the copies once: the
# second run makes nothing, says so and ends with 0.
#   ScheduleRecipeTest.sh BUILD_DIR SOURCE_DIR     (with the FB_SANDBOX_* variables)
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The units as a site installs them, the program where this build has it.
mkdir -p "$scratch/units"
cp "$source"/packaging/scheduling/duplication-semaine-modele.{service,timer} "$scratch/units/"
sed -i "s|/usr/bin/duplication-semaine|$build/duplication-semaine|" "$scratch/units/duplication-semaine-modele.service"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify --man=no "$scratch/units/duplication-semaine-modele.timer" \
        "$scratch/units/duplication-semaine-modele.service" || fail "the units do not validate"
else
    echo "systemd-analyze missing: the units are not validated"
fi

# The sample's first week (Monday 2 March 2026) becomes this week.
database=$FB_SANDBOX_DIR/data/schedule_$$.fdb
"$source/scripts/create-database.sh" --this-week "$database" >/dev/null
settings=$scratch/config/duplication-semaine
mkdir -p "$settings"
printf '[Serveur0]\nIpServeur=127.0.0.1\nPortDonnee=%s\nAlias=%s\n' "$FB_SANDBOX_PORT" "$database" >"$settings/oltrixq7.conf"
(umask 077; "$build/duplication-semaine-password" <<<"$FB_SANDBOX_PASSWORD" >"$settings/oltrixq7.pwd")

# The service's own command, word for word.
command=$(sed -n 's/^ExecStart=//p' "$scratch/units/duplication-semaine-modele.service")
read -r -a words <<<"$command"
for round in first second; do
    status=0
    XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=offscreen "${words[@]}" >"$scratch/$round" 2>&1 || status=$?
    cat "$scratch/$round"
    [[ $status -eq 0 ]] || fail "the $round run ended with $status"
done
grep -q "entrées créées\|entrée créée" "$scratch/first" || fail "the first run made nothing"
grep -q "^Aucune entrée créée (.* déjà présente" "$scratch/second" || fail "the second run made copies again"
echo "1 passed, 0 failed"
