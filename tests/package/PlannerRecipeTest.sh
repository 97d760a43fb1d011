#!/usr/bin/env bash
# The least-privilege recipe of docs/deploying.md followed as written (its folder a
# scratch one, its database user and passwords made for the test, the
# administrator's and the planner's answers typed through standard input),
# then what it promises: --check as that user exits 0, the installer run
# again changes nothing, and the user holds no right beyond the tool's.
# Without root, "sudo" goes and the file stays for its owner (no group).
#   PlannerRecipeTest.sh BUILD_DIR SOURCE_DIR     (with the FB_SANDBOX_* variables)
set -euo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
user=PLANIF_$$
password=planif-$RANDOM-$$
group=plan_recipe_$$
cleanup() {
    printf "CONNECT '127.0.0.1/%s:%s' USER SYSDBA PASSWORD '%s';\nDROP USER %s;\n" "$FB_SANDBOX_PORT" \
        "$database" "$FB_SANDBOX_PASSWORD" "$user" | isql-fb -q >/dev/null 2>&1 || true
    [[ $(id -u) -eq 0 ]] && groupdel "$group" 2>/dev/null || true
    rm -rf "$scratch"
}
database=$FB_SANDBOX_DIR/data/planner_recipe_$$.fdb
trap cleanup EXIT
"$source/scripts/create-database.sh" "$database" >/dev/null

# The programs as a package installs them, each behind a wrapper that types
# its answers: the administrator's name and password, the planner's password.
mkdir -p "$scratch/real" "$scratch/bin" "$scratch/xdg/duplication-semaine"
cp "$build/duplication-semaine" "$build/duplication-semaine-password" "$scratch/real/"
printf 'SYSDBA\n%s\n' "$FB_SANDBOX_PASSWORD" >"$scratch/administrator"
printf '%s\n' "$password" >"$scratch/planner"
cat >"$scratch/bin/duplication-semaine" <<WRAP
#!/usr/bin/env bash
if [[ \${1:-} == --installer ]]; then exec "$scratch/real/duplication-semaine" "\$@" <"$scratch/administrator"; fi
exec "$scratch/real/duplication-semaine" "\$@"
WRAP
cat >"$scratch/bin/duplication-semaine-password" <<WRAP
#!/usr/bin/env bash
exec "$scratch/real/duplication-semaine-password" "\$@" <"$scratch/planner"
WRAP
chmod 755 "$scratch/bin/"*
export PATH=$scratch/bin:$PATH XDG_CONFIG_HOME=/nonexistent XDG_CONFIG_DIRS=$scratch/xdg QT_QPA_PLATFORM= DISPLAY=

# The settings as the all-users recipe left them.
printf '[Serveur0]\nIpServeur=127.0.0.1\nPortDonnee=%s\nAlias=%s\n[Duplication]\nJournal=oui\n' \
    "$FB_SANDBOX_PORT" "$database" >"$scratch/xdg/duplication-semaine/oltrixq7.conf"

recipe=$(awk '/<!-- least-privilege recipe/ {found = 1; next} found && /^```sh/ {inside = 1; next}
              inside && /^```/ {exit} inside {print}' "$source/docs/deploying.md")
[[ -n $recipe ]] || fail "no recipe in docs/deploying.md"
recipe=${recipe//sudo /}
recipe=${recipe//\/etc\/xdg\/duplication-semaine/$scratch/xdg/duplication-semaine}
recipe=${recipe//192.0.2.10\/3050:Q7_Gestion/127.0.0.1/$FB_SANDBOX_PORT:$database}
recipe=${recipe//mot de passe de SYSDBA/$FB_SANDBOX_PASSWORD}
recipe=${recipe//mot de passe de PLANIF/$password}
recipe=${recipe//PLANIF/$user}
if [[ $(id -u) -eq 0 ]]; then
    groupadd "$group"
    recipe=${recipe//planificateurs/$group}
else
    recipe=${recipe// --groupe planificateurs/}
fi
echo "$recipe"
(cd "$scratch" && bash -euo pipefail -c "$recipe") >"$scratch/said" 2>&1 || { cat "$scratch/said"; fail "the recipe failed"; }
cat "$scratch/said"
grep -q "^Utilisateur : $user (rôle PLG_DUPLICATION)$" "$scratch/said" || fail "--check does not name the user"
grep -q "^Droits : tous ceux dont l'outil a besoin$" "$scratch/said" || fail "a right is missing"
grep -q "^Une copie peut être faite.$" "$scratch/said" || fail "no copy possible as $user"
grep -q "rôle PLG_DUPLICATION accordé à $user" "$scratch/said" || fail "the installer did not say it granted the role"

again=$(duplication-semaine --installer 2>/dev/null)
grep -q "Rien à changer : tout était déjà en place." <<<"$again" || fail "the installer changed something again: $again"

# Nothing granted to the user beyond the role, nothing to the role beyond the tool's list, and
# nothing the role may write itself but the ends of its own attachments: the tool's procedures write.
rights=$(printf "CONNECT '127.0.0.1/%s:%s' USER SYSDBA PASSWORD '%s';\nSET LIST ON;\nSELECT COUNT(*) AS N FROM RDB\$USER_PRIVILEGES WHERE RDB\$USER = '%s' AND RDB\$PRIVILEGE <> 'M';\nSELECT COUNT(*) AS N FROM RDB\$USER_PRIVILEGES WHERE RDB\$USER = 'PLG_DUPLICATION';\nSELECT COUNT(*) AS N FROM RDB\$USER_PRIVILEGES WHERE RDB\$USER = 'PLG_DUPLICATION' AND RDB\$PRIVILEGE IN ('I', 'U', 'D', 'G') AND RDB\$RELATION_NAME NOT STARTING 'MON\$';\n" \
    "$FB_SANDBOX_PORT" "$database" "$FB_SANDBOX_PASSWORD" "$user" | isql-fb -q | awk '/^N/ {print $2}' | paste -sd' ')
[[ $rights == "0 14 0" ]] || fail "rights beyond the tool's: $rights"
echo "1 passed, 0 failed"
