-- Recipe lines; indexno is assigned by the database and tells equal lines apart.
-- Start-up renumbers repeated order_flg values of a parent and strips line
-- breaks from memo1.
CREATE TABLE IF NOT EXISTS t_relation (
    -- an item code, or a dummy code: the code, U+0008 and its index
    parent_cd    varchar(43),
    parent_tp    varchar(32),
    sub_cd       varchar(43),
    sub_tp       varchar(32),
    relation_flg varchar(1),
    order_flg    integer,
    mode_flg     varchar(1),
    memo1        varchar(128),
    num          double precision,
    max_num      double precision,
    min_num      double precision,
    indexno      integer PRIMARY KEY AUTOINCREMENT
);
-- Children are listed by their parent, one listing per item of a recipe walk.
CREATE INDEX IF NOT EXISTS t_relation_parent ON t_relation (parent_cd);
