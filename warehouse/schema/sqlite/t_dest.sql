-- Goods-out destinations, the shape of t_supply.
CREATE TABLE IF NOT EXISTS t_dest (
    code    varchar(8) NOT NULL,
    name    varchar(80),
    person  varchar(24),
    address varchar(100),
    postno  varchar(7),
    tel     varchar(12),
    fax     varchar(12),
    email   varchar(32),
    memo    varchar(64),
    PRIMARY KEY (code)
);
