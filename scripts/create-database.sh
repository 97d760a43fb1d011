#!/usr/bin/env bash
# Creates a planning database on the sandbox server from sql/schema.sql, with
# the sample data unless --empty is given. --date-columns makes PLAN_DEBUT and
# PLAN_FIN plain DATE columns instead of timestamps. --shift-days N moves every
# date of the sample data N days later (the demo puts it around today).
# --this-week shifts it so that its first week (Monday 2 March 2026) is the
# current one.
#   scripts/create-database.sh [--empty] [--date-columns] [--shift-days N | --this-week] [--env FILE] DATABASE_PATH
# Needs FB_SANDBOX_HOST, FB_SANDBOX_PORT and FB_SANDBOX_PASSWORD: from the
# environment, or from the sandbox env file that --env names.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
with_data=1
date_columns=0
shift_days=0
while [[ ${1:-} == --* ]]; do
    case $1 in
        --empty) with_data=0 ;;
        --date-columns) date_columns=1 ;;
        --shift-days)
            shift
            shift_days=$1
            ;;
        --this-week)
            shift_days=$(python3 -c 'import datetime as d; t = d.date.today(); print((t - d.timedelta(days=t.weekday()) - d.date(2026, 3, 2)).days)')
            ;;
        --env)
            shift
            set -a
            # shellcheck disable=SC1090
            . "$1"
            set +a
            ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[[ $# -eq 1 ]] || { echo "usage: $0 [--empty] [--date-columns] [--shift-days N | --this-week] [--env FILE] DATABASE_PATH" >&2; exit 2; }
: "${FB_SANDBOX_PORT:?source the sandbox env file first}"
db=$1
script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
    echo "CREATE DATABASE '${FB_SANDBOX_HOST:-127.0.0.1}/$FB_SANDBOX_PORT:$db' DEFAULT CHARACTER SET ISO8859_1;"
    if [[ $date_columns == 1 ]]; then
        sed 's/^CREATE DOMAIN DOM_DATEHEURE AS TIMESTAMP;/CREATE DOMAIN DOM_DATEHEURE AS DATE;/' "$here/sql/schema.sql"
    else
        cat "$here/sql/schema.sql"
    fi
    if [[ $with_data == 1 ]]; then
        python3 - "$here/sql/sample_data.sql" "$shift_days" <<'PY'
import datetime, re, sys
days = int(sys.argv[2])
def later(match):
    return (datetime.date.fromisoformat(match.group(0)) + datetime.timedelta(days=days)).isoformat()
sys.stdout.write(re.sub(r"\d{4}-\d{2}-\d{2}", later, open(sys.argv[1], encoding="utf-8").read()))
PY
    fi
} >"$script"
# isql drops Latin-1 bytes of a script in a UTF-8 locale: the script is UTF-8
# and says so. The password goes through the environment, not the command line.
ISC_USER=SYSDBA ISC_PASSWORD=$FB_SANDBOX_PASSWORD isql-fb -q -b -ch UTF8 -i "$script"
