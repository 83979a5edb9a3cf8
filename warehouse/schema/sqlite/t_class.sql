-- Part classes.
CREATE TABLE IF NOT EXISTS t_class (
    code varchar(4) NOT NULL,
    name varchar(40),
    PRIMARY KEY (code)
);
