-- Work reasons; the first digit of the code is the kind of work (1 in, 2 out,
-- 3 stocktaking). updateflag '1' lets the terminal server move the last
-- goods-in or goods-out date of a stock row.
CREATE TABLE IF NOT EXISTS t_reason (
    code       varchar(4) NOT NULL,
    name       varchar(40),
    sendflag   varchar(1),
    updateflag varchar(1),
    PRIMARY KEY (code)
);
