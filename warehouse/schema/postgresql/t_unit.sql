-- Units of parts, cases and pieces; codes as two digits ('01' g, '02' Kg).
CREATE TABLE IF NOT EXISTS t_unit (
    code varchar(2) NOT NULL,
    name varchar(20),
    PRIMARY KEY (code)
);
