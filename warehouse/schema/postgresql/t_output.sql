-- Goods-out instruction lines (the columns the masters read and delete by so
-- far; the goods-out records add theirs).
CREATE TABLE IF NOT EXISTS t_output (
    orderno   varchar(20),
    indexno   integer,
    item_code varchar(32),
    item_type varchar(32),
    stock_no  varchar(2),
    cell_no   varchar(10),
    mix_no    varchar(2),
    lotno     varchar(32),
    denotenum numeric(12,3),
    realnum   numeric(12,3),
    status    varchar(1)
);
