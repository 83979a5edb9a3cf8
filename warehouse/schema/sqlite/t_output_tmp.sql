-- The goods-out snapshot of the lines: the rows of t_output as the result
-- send read them, so that the daily close archives and deletes exactly
-- those. The same columns in the same order as t_output; refilled at every
-- send.
CREATE TABLE IF NOT EXISTS t_output_tmp (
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
-- The close finds a working row's snapshot row by order, line and lot.
CREATE INDEX IF NOT EXISTS t_output_tmp_line ON t_output_tmp (orderno, indexno, lotno);
