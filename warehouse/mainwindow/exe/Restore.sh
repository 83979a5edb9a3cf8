#!/bin/sh
# Restores the warehouse database from the last backup in FOLDER:
#   Restore.sh FOLDER
# The database as it stands is first saved beside the backup
# (PallexoII.before-restore.*), so a restore can be undone. SQLite restores
# through SQLite's online backup, which takes the database's lock, so open
# connections see the restored data rather than a file swapped under them.
# PostgreSQL restores in one transaction: a failure leaves the database as
# it was.
set -eu
[ $# -eq 1 ] && [ -n "$1" ] || { echo "usage: Restore.sh FOLDER" >&2; exit 2; }
folder=$1
. "$(cd "$(dirname "$0")" && pwd)/database-info.sh"

cd -- "$folder" || fail "backup folder $folder not found"
echo "$(date '+%Y-%m-%d %H:%M:%S') restore of $dsn ($dbtype) from $(pwd)"
if [ "$dbtype" = sqlite ]; then
    [ -f PallexoII.db ] || fail "no backup PallexoII.db in $(pwd)"
    sqlite3 -bail PallexoII.db "PRAGMA quick_check" | grep -qx ok || fail "the backup PallexoII.db is damaged"
    if [ -f "$sqlite_file" ]; then
        sqlite3 -bail "$sqlite_file" ".timeout 10000" ".backup PallexoII.before-restore.db" ||
            fail "cannot save the current database"
    fi
    sqlite3 -bail "$sqlite_file" ".timeout 10000" ".restore PallexoII.db" || fail "restore failed"
else
    [ -f PallexoII.dump ] || fail "no backup PallexoII.dump in $(pwd)"
    pg_dump --format=custom --no-owner --file=PallexoII.before-restore.dump || fail "cannot save the current database"
    pg_restore --clean --if-exists --no-owner --single-transaction --exit-on-error --dbname="$PGDATABASE" \
        PallexoII.dump || fail "pg_restore failed"
fi
echo "$(date '+%Y-%m-%d %H:%M:%S') restore done"
