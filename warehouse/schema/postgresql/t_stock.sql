-- Warehouses: type, rack dimensions, cell size and the rules of location
-- (cellflag), picking order (fifoflag), mixing (mixflag), work modes,
-- terminal call-out order and the kind of goods held (flag1).
CREATE TABLE IF NOT EXISTS t_stock (
    stockno    varchar(2) NOT NULL,
    name       varchar(40),
    type       varchar(1),
    maxbank    integer,
    maxbay     integer,
    maxlevel   integer,
    maxmix     integer,
    weightunit varchar(1),
    length     numeric(8,2),
    height     numeric(8,2),
    width      numeric(8,2),
    maxweight  numeric(8,2),
    callout    varchar(2),
    inmode     varchar(1),
    outmode    varchar(1),
    cellflag   varchar(1),
    fifoflag   varchar(1),
    mixflag    varchar(1),
    flag1      varchar(1),
    PRIMARY KEY (stockno)
);
