-- Part departments.
CREATE TABLE IF NOT EXISTS t_dept (
    code varchar(4) NOT NULL,
    name varchar(40),
    PRIMARY KEY (code)
);
