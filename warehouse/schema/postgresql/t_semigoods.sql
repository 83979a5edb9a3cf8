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
    -- standard quantity, the divisor of recipe weights in production
    std_value  numeric(8,3),
    tare       numeric(8,3),
    -- a t_unit code
    unit_code  varchar(2),
    -- '0' individual, '1' cumulative weighing
    scale_mode varchar(1),
    PRIMARY KEY (code, symbol)
);
-- A database made before these columns gets them where absent.
ALTER TABLE t_semigoods ADD COLUMN IF NOT EXISTS std_value numeric(8,3);
ALTER TABLE t_semigoods ADD COLUMN IF NOT EXISTS tare numeric(8,3);
ALTER TABLE t_semigoods ADD COLUMN IF NOT EXISTS unit_code varchar(2);
ALTER TABLE t_semigoods ADD COLUMN IF NOT EXISTS scale_mode varchar(1);
