-- The first administrator of a new installation, so that somebody can log
-- in and add the others. Run by scripts/make-install with sqlite3 after the
-- tables, with the parameters :admin_id and :admin_password set on the
-- shell's standard input (never its command line, which others can read):
--   .parameter set :admin_id 'admin'
--   .parameter set :admin_password 'secret'
--   .read first_admin.sql
-- Give both values in single quotes so that they bind as text; the sqlite3
-- shell splits dot-command arguments at blanks, so keep them to letters and
-- digits (a password holds at most 10 single-byte characters anyway).
-- Nothing is added once any administrator exists, so a rerun keeps the
-- users (and their passwords) as they are.
INSERT INTO t_person (id, name, password, userlevel)
SELECT :admin_id, '管理者', :admin_password, '0'
WHERE NOT EXISTS (SELECT 1 FROM t_person WHERE userlevel = '0');
