-- Monthly totals: one row per closed year and month, part code and lot of
-- a supplier's stock at its monthly close. The key is what makes a second
-- close of the same month refuse instead of adding to the first one. The
-- sums of a month's history may pass a stock row's width, so the
-- quantities are wider than t_detail's.
CREATE TABLE IF NOT EXISTS t_monthly (
    year      integer NOT NULL,
    month     integer NOT NULL,
    item_code varchar(32) NOT NULL,
    soufusu   numeric(15,3) DEFAULT 0,
    henkansu  numeric(15,3) DEFAULT 0,
    haikisu   numeric(15,3) DEFAULT 0,
    nyukosu   numeric(15,3) DEFAULT 0,
    zaikosu   numeric(15,3) DEFAULT 0,
    shiyousu  numeric(15,3) DEFAULT 0,
    lotno     varchar(32) NOT NULL DEFAULT '',
    PRIMARY KEY (year, month, item_code, lotno)
);
