#!/bin/sh
# Backs up the warehouse database into FOLDER, keeping the previous backup
# until the new one is complete:
#   Backup.sh FOLDER
# SQLite: a consistent copy through SQLite's online backup, also while the
# programs write (PallexoII.db). PostgreSQL: pg_dump (PallexoII.dump).
set -eu
[ $# -eq 1 ] && [ -n "$1" ] || { echo "usage: Backup.sh FOLDER" >&2; exit 2; }
folder=$1
. "$(cd "$(dirname "$0")" && pwd)/database-info.sh"

mkdir -p -- "$folder"
cd -- "$folder"
echo "$(date '+%Y-%m-%d %H:%M:%S') backup of $dsn ($dbtype) into $(pwd)"
if [ "$dbtype" = sqlite ]; then
    [ -f "$sqlite_file" ] || fail "database file $sqlite_file not found"
    rm -f PallexoII.db.new
    sqlite3 -bail "$sqlite_file" ".timeout 10000" ".backup PallexoII.db.new" || fail "backup failed"
    mv -f PallexoII.db.new PallexoII.db
else
    rm -f PallexoII.dump.new
    pg_dump --format=custom --no-owner --file=PallexoII.dump.new || fail "pg_dump failed"
    mv -f PallexoII.dump.new PallexoII.dump
fi
echo "$(date '+%Y-%m-%d %H:%M:%S') backup done"
