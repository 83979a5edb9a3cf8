-- Stock on hand: one row per warehouse, cell, item code, item type and lot.
-- Start-up resets innum and outnum on rows last changed in an earlier month.
CREATE TABLE IF NOT EXISTS t_detail (
    stock_no    varchar(2),
    cellno      varchar(10),
    mixno       varchar(2),
    item_code   varchar(32),
    item_type   varchar(32),
    lotno       varchar(32),
    period      varchar(8),
    realnum     numeric(12,3),
    innum       numeric(12,3),
    outnum      numeric(12,3),
    firstindate timestamp(0),
    lastindate  timestamp(0),
    lastoutdate timestamp(0),
    checkdate   timestamp(0),
    updatedate  timestamp(0),
    memo1       varchar(64),
    memo2       varchar(64),
    memo3       varchar(64),
    memo4       varchar(64)
);
