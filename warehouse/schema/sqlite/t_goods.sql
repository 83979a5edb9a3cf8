-- Finished goods; symbol is the second key, as a part's type.
CREATE TABLE IF NOT EXISTS t_goods (
    code       varchar(32) NOT NULL,
    symbol     varchar(32) NOT NULL,
    name       varchar(100),
    class_code varchar(4),
    memo1      varchar(64),
    -- default warehouse and cell, as a part's
    stock_no   varchar(2),
    cellno     varchar(10),
    -- unit weight, sent with the goods-in results
    std_value  numeric(8,3),
    PRIMARY KEY (code, symbol)
);
