-- Parts master, key (code, type). Start-up removes the rows marked deleted ('1').
CREATE TABLE IF NOT EXISTS t_item (
    code          varchar(32),
    type          varchar(32),
    name          varchar(100),
    class_code    varchar(4),
    dept_code     varchar(4),
    price         numeric(8,2),
    caseunit_code varchar(2),
    unit_code     varchar(2),
    content       numeric(6,2),
    weight        numeric(8,3),
    tare          numeric(8,3),
    scaleno       varchar(1),
    length        numeric(9,2),
    height        numeric(9,2),
    width         numeric(9,2),
    supply_code   varchar(8),
    checkflag     varchar(1),
    memo1         varchar(64),
    memo2         varchar(32),
    memo3         varchar(32),
    memo4         varchar(32),
    memo5         varchar(32),
    trackflag     varchar(1),
    qm740         varchar(16),
    baseline      integer,
    deleteflag    varchar(1),
    stock_no      varchar(2),
    period        integer,
    cellno        varchar(10),
    PRIMARY KEY (code, type)
);
-- A device number is looked up by its text, and a new one proposed after
-- the highest of the digits-only numbers: both by index, so that a host
-- file of many parts does not read the whole table for each.
CREATE INDEX IF NOT EXISTS t_item_qm740 ON t_item (qm740);
CREATE INDEX IF NOT EXISTS t_item_qm740_number ON t_item (length(ltrim(qm740, '0')), ltrim(qm740, '0')) WHERE qm740 <> '' AND qm740 NOT GLOB '*[^0-9]*';
-- The parts given a cell: whether a cell is some part's, or another's, is
-- asked for each line of a parts or stock file.
CREATE INDEX IF NOT EXISTS t_item_location ON t_item (stock_no, cellno);
