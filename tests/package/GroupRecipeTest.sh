#!/usr/bin/env bash
# The README's recipe for the planners of a workstation, followed as written
# (its folder a scratch one, its group and planner made for the test), then
# --check run as a planner of that group (a copy can be made) and as a user
# outside it (the password file cannot be read, and is named). Needs root to
# make the group and the users; exits 77 (skipped) otherwise.
#   GroupRecipeTest.sh BUILD_DIR SOURCE_DIR     (with the FB_SANDBOX_* variables)
set -euo pipefail
build=$1
source=$2
[[ $(id -u) -eq 0 ]] || { echo "not root: skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
chmod 755 "$scratch"
group=plan_test_$$
planner=planif_$$
outsider=autre_$$
cleanup() {
    userdel "$planner" 2>/dev/null || true
    userdel "$outsider" 2>/dev/null || true
    groupdel "$group" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# The programs as a package installs them, on the PATH.
mkdir -p "$scratch/bin"
cp "$build/duplication-semaine" "$scratch/bin/"
cp "$build/duplication-semaine-password" "$scratch/bin/"
chmod 755 "$scratch/bin" "$scratch/bin/"*
export PATH=$scratch/bin:$PATH

"$source/scripts/create-database.sh" "$FB_SANDBOX_DIR/data/recipe_$$.fdb" >/dev/null
mkdir -p "$scratch/work"
printf '[Serveur0]\nIpServeur=127.0.0.1\nPortDonnee=%s\nAlias=%s\n' "$FB_SANDBOX_PORT" \
    "$FB_SANDBOX_DIR/data/recipe_$$.fdb" >"$scratch/work/oltrixq7.conf"

# The recipe, from the README, as written: root runs it, so "sudo " goes.
recipe=$(awk '/<!-- all-users recipe/ {found = 1; next} found && /^```sh/ {inside = 1; next}
              inside && /^```/ {exit} inside {print}' "$source/README.md")
[[ -n $recipe ]] || fail "no recipe in the README"
recipe=${recipe//sudo /}
recipe=${recipe//\/etc\/xdg\/duplication-semaine/$scratch/xdg/duplication-semaine}
recipe=${recipe//planificateurs/$group}
echo "$recipe"
(cd "$scratch/work" && bash -euo pipefail -c "$recipe" <<<"$FB_SANDBOX_PASSWORD") || fail "the recipe failed"
chmod 755 "$scratch/xdg"
ls -l "$scratch/xdg/duplication-semaine"
[[ $(stat -c '%a %G' "$scratch/xdg/duplication-semaine/oltrixq7.pwd") == "640 $group" ]] ||
    fail "the password file is not for root and the group alone"

useradd -M -N -G "$group" -s /usr/sbin/nologin "$planner"
useradd -M -N -s /usr/sbin/nologin "$outsider"
check_as() {
    runuser -u "$1" -- env HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent XDG_CONFIG_DIRS="$scratch/xdg" \
        QT_QPA_PLATFORM= DISPLAY= "$scratch/bin/duplication-semaine" --check
}
status=0
check_as "$planner" >"$scratch/planner" 2>&1 || status=$?
cat "$scratch/planner"
[[ $status -eq 0 ]] || fail "--check as a planner of the group ended with $status"
grep -q "Paramètres : $scratch/xdg/duplication-semaine" "$scratch/planner" || fail "another settings folder"
grep -q "^Une copie peut être faite.$" "$scratch/planner" || fail "no copy possible for a planner"

status=0
check_as "$outsider" >"$scratch/outsider" 2>&1 || status=$?
cat "$scratch/outsider"
[[ $status -eq 1 ]] || fail "--check outside the group ended with $status"
grep -q "Le fichier de mot de passe « $scratch/xdg/duplication-semaine/oltrixq7.pwd » ne peut pas être lu : accès refusé." \
    "$scratch/outsider" || fail "the unreadable password file is not named"
echo "1 passed, 0 failed"
