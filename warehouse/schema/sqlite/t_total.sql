-- Cells: one row per warehouse, cell number and mix number. The defaults
-- make a row written with only its key and usage equal to a new cell row
-- written whole: no item, quantities 0, dates NULL, remarks empty, free.
CREATE TABLE IF NOT EXISTS t_total (
    stock_no    varchar(2) NOT NULL,
    cellno      varchar(10) NOT NULL,
    item_code   varchar(32) DEFAULT '',
    item_type   varchar(32) DEFAULT '',
    mixno       varchar(2) NOT NULL,
    realnum     numeric(12,3) DEFAULT 0,
    innum       numeric(12,3) DEFAULT 0,
    outnum      numeric(12,3) DEFAULT 0,
    oldnum      numeric(12,3) DEFAULT 0,
    calnum      numeric(12,3) DEFAULT 0,
    firstindate timestamp,
    lastindate  timestamp,
    lastoutdate timestamp,
    checkdate   timestamp,
    updatedate  timestamp,
    memo1       varchar(64) DEFAULT '',
    memo2       varchar(64) DEFAULT '',
    memo3       varchar(64) DEFAULT '',
    memo4       varchar(64) DEFAULT '',
    usage       varchar(1) DEFAULT '0',
    PRIMARY KEY (stock_no, cellno, mixno)
);
-- The free cells of a warehouse in cell order: a part without a cell gets
-- the first, and a file of many parts asks once a line, each time after
-- the cells the parts before it took.
CREATE INDEX IF NOT EXISTS t_total_free ON t_total (stock_no, cellno) WHERE usage <> '1';
