-- Mixing instruction lines: one row per material line of one batch of a
-- mixing order, key (designationid, indexno); a batch is (designationid,
-- currentnum). Written by the recipe expansion and the mixing import; the
-- weighing side sets status, weight1 and the result columns. A line is
-- finished at status '2' or higher, a batch when none of its lines is
-- below '2'.
CREATE TABLE IF NOT EXISTS t_combination (
    designationid varchar(20) NOT NULL,
    indexno       integer NOT NULL,
    currentnum    integer,
    totalnum      integer,
    orderflg      integer,
    maketime      timestamp(0),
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
    PRIMARY KEY (designationid, indexno)
);
-- The close and the progress count look batches up by order and batch.
CREATE INDEX IF NOT EXISTS t_combination_batch ON t_combination (designationid, currentnum, status);
-- Each material line of an expansion takes the next management number.
CREATE INDEX IF NOT EXISTS t_combination_manage ON t_combination (manageid);
