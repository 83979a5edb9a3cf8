-- Stocktaking lines: one row per item, warehouse, cell and lot to count,
-- addressed by (orderno, indexno). A line is written without a status by
-- the instruction screen and must read as not processed, hence the
-- default; the terminal server hands out only lines in status '0'.
-- orderdate and period hold yyyymmdd texts, realdate the confirmation time.
CREATE TABLE IF NOT EXISTS t_check (
    orderno     varchar(20),
    indexno     integer,
    item_code   varchar(32),
    item_type   varchar(32),
    stock_no    varchar(2),
    cell_no     varchar(10),
    mix_no      varchar(2),
    lotno       varchar(32),
    denotenum   numeric(12,3),
    realnum     numeric(12,3),
    status      varchar(1) DEFAULT '0',
    period      varchar(8),
    reason_code varchar(4),
    orderdate   varchar(8),
    oldnum      numeric(12,3),
    realdate    timestamp(0),
    procflag    varchar(1),
    operateid   varchar(16)
);
CREATE INDEX IF NOT EXISTS t_check_line ON t_check (orderno, indexno);
-- A database made before these columns gets them where absent (the file
-- database gets them from the program's start-up repair).
ALTER TABLE t_check ALTER COLUMN status SET DEFAULT '0';
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS period varchar(8);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS reason_code varchar(4);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS orderdate varchar(8);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS oldnum numeric(12,3);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS realdate timestamp(0);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS procflag varchar(1);
ALTER TABLE t_check ADD COLUMN IF NOT EXISTS operateid varchar(16);
