-- Classes of semi-finished goods, the shape of t_class.
CREATE TABLE IF NOT EXISTS t_semigoods_class (
    code varchar(4) NOT NULL,
    name varchar(40),
    PRIMARY KEY (code)
);
