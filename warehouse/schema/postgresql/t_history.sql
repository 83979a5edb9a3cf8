-- Work history, in the column order edition YQ binds: memo5 to memo8 of
-- its lines and lots stand between memo4 and procflag. The standard
-- edition's 30 columns keep their order around them and leave the four
-- memos empty; every insert names its columns. The exit routine deletes
-- rows whose realdate is older than [SYSTEM] KEEPTIME allows.
CREATE TABLE IF NOT EXISTS t_history (
    orderno       varchar(20),
    indexno       integer,
    subindex      integer,
    datadate      varchar(19),
    item_code     varchar(32),
    item_type     varchar(32),
    stock_no      varchar(2),
    cell_no       varchar(10),
    mix_no        varchar(2),
    lotno         varchar(32),
    denotenum     numeric(12,3),
    realnum       numeric(12,3),
    orderdate     timestamp(0),
    realdate      timestamp(0),
    sup_dest_code varchar(8),
    reason_code   varchar(4),
    period        varchar(8),
    groupno       varchar(20),
    memo1         varchar(64),
    memo2         varchar(64),
    memo3         varchar(64),
    memo4         varchar(64),
    memo5         varchar(64) DEFAULT '',
    memo6         varchar(64) DEFAULT '',
    memo7         varchar(64) DEFAULT '',
    memo8         varchar(64) DEFAULT '',
    procflag      varchar(1),
    status        varchar(1),
    typeflag      varchar(1),
    sag_ku        varchar(1),
    operateid     varchar(16),
    goods_code    varchar(32),
    goods_lotno   varchar(32),
    workflg       varchar(1)
);
