-- Whether a goods-in snapshot is open: one row from the result send that
-- took it until the daily close that archived it. Kept in the database, not
-- in the program, so that a restart between the send and the close still
-- closes only what was sent.
CREATE TABLE IF NOT EXISTS t_input_snapshot (
    taken varchar(19)
);
