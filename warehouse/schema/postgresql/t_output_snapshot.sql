-- Whether a goods-out snapshot is open: one row from the result send that
-- took it until the daily close that archived it, with how far that close
-- has come (stage '0' sent, '1' archived into t_history, '2' lines
-- deleted). Kept in the database, not in the program, so that a restart or
-- another program between the send and the close still closes only what
-- was sent, and a deletion never runs before its rows are archived.
CREATE TABLE IF NOT EXISTS t_output_snapshot (
    taken varchar(19),
    stage varchar(1) DEFAULT '0',
    -- Each result kind sent from the snapshot, its number followed by 'S'
    -- once its whole file waits beside the host's and by 'D' once the host
    -- has it, so that a send stopped at any point neither sends a result
    -- twice nor leaves one out.
    sent varchar(20)
);
