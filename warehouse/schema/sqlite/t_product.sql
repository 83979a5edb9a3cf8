-- Production order lines, key (orderno, indexno). The exit routine deletes
-- lines whose orderdate is older than [SYSTEM] PRODUCEKEEPTIME allows.
CREATE TABLE IF NOT EXISTS t_product (
    orderno      varchar(20),
    indexno      integer,
    product_code varchar(32),
    orderdate    timestamp,
    denotenum    numeric(12,3),
    lotno        varchar(32),
    batchweight  numeric(12,3),
    memo1        varchar(64),
    memo2        varchar(64),
    memo3        varchar(64),
    status       varchar(1),
    operateid    varchar(10),
    PRIMARY KEY (orderno, indexno)
);
