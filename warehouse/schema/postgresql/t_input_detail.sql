-- Received lots of goods-in lines, numbered by subindex from 1 within their
-- line; written when a result is confirmed, here and by the terminal server.
CREATE TABLE IF NOT EXISTS t_input_detail (
    orderno     varchar(20),
    indexno     integer,
    subindex    integer,
    groupno     varchar(20) DEFAULT '',
    orderdate   timestamp(0),
    supply_code varchar(8) DEFAULT '',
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
    realdate    timestamp(0),
    operateid   varchar(16) DEFAULT '',
    procflag    varchar(1) DEFAULT '1'
);
-- A lot row is found again by its line and number.
CREATE INDEX IF NOT EXISTS t_input_detail_lot ON t_input_detail (orderno, indexno, subindex);
-- The lots waiting to go into a cell, and an item's, in line order: the
-- cell check before a lot goes in and the search for an urgent receipt's
-- cell read only that cell's or that item's rows, and under serialisable
-- isolation lock no more than those. The cell and the item lead, so that
-- a look-up of a line's lots (by warehouse and line) never walks these.
CREATE INDEX IF NOT EXISTS t_input_detail_cell ON t_input_detail (cell_no, stock_no, orderno, indexno, subindex);
CREATE INDEX IF NOT EXISTS t_input_detail_item ON t_input_detail (item_code, stock_no, orderno, indexno, subindex);
