-- Suppliers. Other subsystems add rows holding only the code, so every
-- other column may be empty.
CREATE TABLE IF NOT EXISTS t_supply (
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
