-- Received lots of goods-in lines.
CREATE TABLE IF NOT EXISTS t_input_detail (
    orderno   varchar(20),
    indexno   integer,
    subindex  integer,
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
