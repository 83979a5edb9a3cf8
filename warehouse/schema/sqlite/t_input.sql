-- Goods-in lines: instruction lines, their saved results and urgent results.
-- A line of a lot-tracked part or of a free-location warehouse may be held
-- as several rows of one (orderno, indexno) that differ by lot; a line
-- without lot holds the empty text, never NULL. Rows the host import writes
-- without status or quantity read as unprocessed and 0, since later
-- statements add to realnum and filter on status.
CREATE TABLE IF NOT EXISTS t_input (
    orderno     varchar(20),
    groupno     varchar(20) DEFAULT '',
    indexno     integer,
    orderdate   timestamp,
    supply_code varchar(8) DEFAULT '',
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
CREATE INDEX IF NOT EXISTS t_input_line ON t_input (orderno, indexno);
-- The progress monitor counts the lines of one kind per order and warehouse
-- (or partner) every few seconds: it reads this index alone, per warehouse
-- in the index's own order.
CREATE INDEX IF NOT EXISTS t_input_progress ON t_input (typeflag, orderno, stock_no, status, realnum, denotenum, supply_code);
-- The same per order and supplier, the monitor's first view.
CREATE INDEX IF NOT EXISTS t_input_progress_supply ON t_input (typeflag, orderno, supply_code, status, realnum, denotenum);
