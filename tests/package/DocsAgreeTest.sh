#!/usr/bin/env bash
# The options each program's --help gives, its manual page and the README
# cannot disagree: every option of --help is in the manual page's synopsis
# and options and in the README, and the manual page has no other; the
# manual page names every key of oltrixq7.conf and the modes a password file
# may have.
#   DocsAgreeTest.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

options_of() { grep -o -- '--[a-z][a-z-]*' | sort -u; }

for program in duplication-semaine duplication-semaine-password; do
    page="$source/packaging/$program.1"
    help=$(QT_QPA_PLATFORM=offscreen "$build/$program" --help)
    from_help=$(options_of <<<"$help")
    [[ -n $from_help ]] || fail "$program --help gives no option"
    synopsis=$(awk '/^\.SH SYNOPSIS/ {on = 1; next} /^\.SH/ {on = 0} on' "$page" | sed 's/\\-/-/g')
    listed=$(awk '/^\.SH OPTIONS/ {on = 1; next} /^\.SH/ {on = 0} on && /^\.B/' "$page" | sed 's/\\-/-/g')
    for option in $from_help; do
        grep -q -- "$option" <<<"$synopsis" || fail "$program: $option missing from the manual page's synopsis"
        grep -q -- "$option" <<<"$listed" || fail "$program: $option missing from the manual page's options"
        grep -q -- "\`$program $option\|\`$option\`\|\`$option " "$source/README.md" ||
            fail "$program: $option missing from the README"
    done
    for option in $(options_of <<<"$synopsis$listed"); do
        grep -qx -- "$option" <<<"$from_help" || fail "$program: the manual page has $option, --help does not"
    done
done

page="$source/packaging/duplication-semaine.1"
for word in IpServeur PortDonnee Alias SecuriteReduite JoursFeries Journal '\[Duplication\]' 'chmod 600' 'chmod 640'; do
    grep -q -- "$word" "$page" || fail "the manual page does not name $word"
done
((failures == 0)) || exit 1
echo "1 passed, 0 failed"
