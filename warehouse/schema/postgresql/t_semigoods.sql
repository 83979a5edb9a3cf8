-- Semi-finished goods, the shape of t_goods.
CREATE TABLE IF NOT EXISTS t_semigoods (
    code       varchar(32) NOT NULL,
    symbol     varchar(32) NOT NULL,
    name       varchar(100),
    class_code varchar(4),
    memo1      varchar(64),
    -- default warehouse and cell, as a part's
    stock_no   varchar(2),
    cellno     varchar(10),
    PRIMARY KEY (code, symbol)
);
