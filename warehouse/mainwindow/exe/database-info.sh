# Shared by Backup.sh and Restore.sh: finds the warehouse database of this
# installation from Ini/KSB.ini ([DataSource] DSN, DBTYPE, UID, PWD) and the
# DSN's entry in the ODBC configuration. Sets dbtype ("sqlite" or
# "postgresql") and, for SQLite, sqlite_file; for PostgreSQL it exports the
# PG* variables that pg_dump and pg_restore read, so that no password is
# ever on a command line.

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
ksb="$root/Ini/KSB.ini"

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

# The value of a key in an INI file: sections and keys compared without
# regard to case, the first match wins, a CR line end removed.
ini_value() {
    [ -f "$1" ] || return 0
    awk -v s="$2" -v k="$3" '
        BEGIN { s = tolower(s); k = tolower(k) }
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { name = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", name); ins = (tolower(name) == s); next }
        ins {
            i = index($0, "=")
            if (i > 0) {
                key = substr($0, 1, i - 1); gsub(/^[ \t]+|[ \t]+$/, "", key)
                if (tolower(key) == k) { v = substr($0, i + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit }
            }
        }' "$1"
}

[ -f "$ksb" ] || fail "settings file $ksb not found"
dsn=$(ini_value "$ksb" DataSource DSN)
[ -n "$dsn" ] || fail "no [DataSource] DSN in $ksb"

odbcini=""
for f in "${ODBCINI:-}" "$root/Ini/odbc.ini" "${HOME:-/nonexistent}/.odbc.ini" /etc/odbc.ini; do
    if [ -n "$f" ] && [ -f "$f" ] && [ -n "$(ini_value "$f" "$dsn" Driver)" ]; then odbcini=$f; break; fi
done
[ -n "$odbcini" ] || fail "data source $dsn is not defined in any odbc.ini"

if [ "$(ini_value "$ksb" DataSource DBTYPE)" = "1" ]; then
    dbtype=postgresql
    PGHOST=$(ini_value "$odbcini" "$dsn" Servername)
    PGPORT=$(ini_value "$odbcini" "$dsn" Port)
    PGDATABASE=$(ini_value "$odbcini" "$dsn" Database)
    PGUSER=$(ini_value "$ksb" DataSource UID)
    [ -n "$PGUSER" ] || PGUSER=$(ini_value "$odbcini" "$dsn" Username)
    [ -n "$PGUSER" ] || PGUSER=$(ini_value "$odbcini" "$dsn" UID)
    PGPASSWORD=$(ini_value "$ksb" DataSource PWD)
    [ -n "$PGPASSWORD" ] || PGPASSWORD=$(ini_value "$odbcini" "$dsn" Password)
    [ -n "$PGDATABASE" ] || fail "data source $dsn names no database"
    for v in PGHOST PGPORT PGUSER PGPASSWORD; do
        eval "[ -n \"\$$v\" ] && export $v || unset $v"
    done
    export PGDATABASE
else
    dbtype=sqlite
    sqlite_file=$(ini_value "$odbcini" "$dsn" Database)
    [ -n "$sqlite_file" ] || fail "data source $dsn names no database file"
    command -v sqlite3 > /dev/null || fail "sqlite3 is not installed"
fi
