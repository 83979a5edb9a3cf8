-- Goods-out lines: instruction lines, their saved results, urgent results
-- and inspection rows (lot '-1'). A line may be held as several rows of one
-- (orderno, indexno) that differ by lot; a line without lot holds the empty
-- text, never NULL. Rows the host import writes without status or quantity
-- read as unprocessed and 0, since later statements add to realnum and
-- filter on status.
CREATE TABLE IF NOT EXISTS t_output (
    orderno     varchar(20),
    groupno     varchar(20) DEFAULT '',
    indexno     integer,
    orderdate   timestamp,
    dest_code   varchar(8) DEFAULT '',
    lotno       varchar(32) NOT NULL DEFAULT '',
    period      varchar(8) DEFAULT '',
    item_code   varchar(32),
    item_type   varchar(32),
    stock_no    varchar(2),
    cell_no     varchar(10),
    mix_no      varchar(2),
    denotenum   numeric(12,3) DEFAULT 0,
    realnum     numeric(12,3) DEFAULT 0,
    reason_code varchar(4) DEFAULT '',
    memo1       varchar(64) DEFAULT '',
    memo2       varchar(64) DEFAULT '',
    memo3       varchar(64) DEFAULT '',
    memo4       varchar(64) DEFAULT '',
    memo5       varchar(64) DEFAULT '',
    memo6       varchar(64) DEFAULT '',
    memo7       varchar(64) DEFAULT '',
    memo8       varchar(64) DEFAULT '',
    status      varchar(1) DEFAULT '0',
    procflag    varchar(1) DEFAULT '0',
    typeflag    varchar(1) DEFAULT '0',
    realdate    timestamp,
    operateid   varchar(16) DEFAULT ''
);
-- Every statement on lines selects by order, most by order and line.
CREATE INDEX IF NOT EXISTS t_output_line ON t_output (orderno, indexno);
-- The progress monitor counts the lines of one kind per order and warehouse
-- (or partner) every few seconds: it reads this index alone, per warehouse
-- in the index's own order.
CREATE INDEX IF NOT EXISTS t_output_progress ON t_output (typeflag, orderno, stock_no, status, realnum, denotenum, dest_code);
-- The same per order and destination, the monitor's first view.
CREATE INDEX IF NOT EXISTS t_output_progress_dest ON t_output (typeflag, orderno, dest_code, status, realnum, denotenum);
