-- Allocation and shortage rows of goods-out lines: subindexno 0 is the order
-- line (the demand), 1, 2, ... its grants and shortages in writing order.
-- Deleting an order deletes its rows here too.
CREATE TABLE IF NOT EXISTS t_lack (
    orderno    varchar(20) NOT NULL,
    indexno    integer NOT NULL,
    subindexno integer NOT NULL,
    orderdate  timestamp(0),
    item_code  varchar(32),
    item_type  varchar(32),
    stock_no   varchar(2) DEFAULT '',
    cell_no    varchar(10) DEFAULT '',
    lotno      varchar(32) DEFAULT '',
    denotenum  numeric(12,3) DEFAULT 0,
    realnum    numeric(12,3) DEFAULT 0,
    lacknum    numeric(12,3) DEFAULT 0,
    realdate   varchar(10) DEFAULT '',
    status     varchar(1) DEFAULT '0',
    PRIMARY KEY (orderno, indexno, subindexno)
);
