-- Stock on hand: one row per warehouse, cell, item code, item type and lot.
-- Start-up resets innum and outnum on rows last changed in an earlier month.
-- The five columns of a row's identity are never NULL, so that an empty
-- text and a NULL cannot split one stock row into two; the unique key on
-- them is what every booking's upsert meets. The mix slot is only recorded:
-- a lot lies in one slot of its cell.
CREATE TABLE IF NOT EXISTS t_detail (
    stock_no    varchar(2) NOT NULL DEFAULT '',
    cellno      varchar(10) NOT NULL DEFAULT '',
    mixno       varchar(2),
    item_code   varchar(32) NOT NULL DEFAULT '',
    item_type   varchar(32) NOT NULL DEFAULT '',
    lotno       varchar(32) NOT NULL DEFAULT '',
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
    memo4       varchar(64),
    -- the quantity at the row's last stocktaking, which innum and outnum
    -- count from
    oldnum      numeric(12,3),
    UNIQUE (stock_no, cellno, item_code, item_type, lotno)
);
-- The key above also serves every look-up by warehouse and cell (its first
-- two columns); look-ups by item across warehouses need their own, and the
-- lot in it finds the rows of one lot of an item at once (the first lot in
-- picking order among all of an item's stock).
DROP INDEX IF EXISTS t_detail_item;
CREATE INDEX IF NOT EXISTS t_detail_item_lot ON t_detail (item_code, item_type, lotno);
-- A database made before the column gets it (the file database at start-up).
ALTER TABLE t_detail ADD COLUMN IF NOT EXISTS oldnum numeric(12,3);
