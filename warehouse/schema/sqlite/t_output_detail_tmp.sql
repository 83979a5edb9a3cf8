-- The goods-out snapshot of the issued lots, taken with t_output_tmp. The
-- same columns in the same order as t_output_detail.
CREATE TABLE IF NOT EXISTS t_output_detail_tmp (
    orderno     varchar(20),
    indexno     integer,
    subindex    integer,
    groupno     varchar(20) DEFAULT '',
    orderdate   timestamp,
    dest_code   varchar(8) DEFAULT '',
    reason_code varchar(4) DEFAULT '',
    lotno       varchar(32) NOT NULL DEFAULT '',
    period      varchar(8) DEFAULT '',
    item_code   varchar(32),
    item_type   varchar(32),
    stock_no    varchar(2),
    cell_no     varchar(10),
    mix_no      varchar(2),
    denotenum   numeric(12,3) DEFAULT 0,
    realnum     numeric(12,3) DEFAULT 0,
    checknum    numeric(12,3) DEFAULT 0,
    memo1       varchar(64) DEFAULT '',
    memo2       varchar(64) DEFAULT '',
    memo3       varchar(64) DEFAULT '',
    memo4       varchar(64) DEFAULT '',
    memo5       varchar(64) DEFAULT '',
    memo6       varchar(64) DEFAULT '',
    memo7       varchar(64) DEFAULT '',
    memo8       varchar(64) DEFAULT '',
    status      varchar(1) DEFAULT '3',
    typeflag    varchar(1) DEFAULT '0',
    realdate    timestamp,
    operateid   varchar(16) DEFAULT '',
    procflag    varchar(1) DEFAULT '1'
);
-- The close finds a working lot's snapshot row by order, line and number.
CREATE INDEX IF NOT EXISTS t_output_detail_tmp_lot ON t_output_detail_tmp (orderno, indexno, subindex);
