-- The daily close's copy of the mixing lines: the rows of t_combination as
-- the close read them, the same columns in the same order, under the run
-- that took them, so that the export, history copy and clean-up of one
-- close act on the same batches and two workstations closing at once
-- never share a copy. A run's rows go with the end of its close.
CREATE TABLE IF NOT EXISTS t_combination_tmp (
    designationid varchar(20),
    indexno       integer,
    currentnum    integer,
    totalnum      integer,
    orderflg      integer,
    maketime      timestamp,
    artcd         varchar(32),
    artname       varchar(100),
    artbatch      varchar(32),
    artbatch2     varchar(20),
    stockcd       varchar(32),
    stockname     varchar(100),
    stockunit     varchar(2),
    designation   numeric(12,3) DEFAULT 0,
    maximum       numeric(12,3) DEFAULT 0,
    minimum       numeric(12,3) DEFAULT 0,
    tare          numeric(12,3) DEFAULT 0,
    weight1       numeric(12,3) DEFAULT 0,
    manageid      integer DEFAULT 0,
    weightstatus  integer DEFAULT 0,
    workstatus    integer DEFAULT 0,
    comment       varchar(128) DEFAULT '',
    macid         varchar(2) DEFAULT '00',
    precedenceway integer DEFAULT 0,
    measureway    integer DEFAULT 0,
    destno        varchar(8),
    workno        varchar(16) DEFAULT '',
    status        varchar(1) DEFAULT '0',
    workflg       varchar(1) DEFAULT '0',
    stockbatch    varchar(32) DEFAULT '',
    lackflg       varchar(1) DEFAULT '0',
    checkflg      varchar(1) DEFAULT '0',
    artflg        varchar(1) DEFAULT '0',
    pic2b         integer DEFAULT 0,
    typeflag      varchar(1) DEFAULT '0',
    run_key       varchar(40) NOT NULL
);
CREATE INDEX IF NOT EXISTS t_combination_tmp_batch ON t_combination_tmp (run_key, designationid, currentnum);
