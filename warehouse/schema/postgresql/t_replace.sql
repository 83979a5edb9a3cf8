-- Goods version replacements: under an order number and a line index, the
-- goods of a group and version taken out (srcgoods) and put in (destgoods).
-- orderno is compared as text by the range listings.
CREATE TABLE IF NOT EXISTS t_replace (
    orderno   varchar(32) NOT NULL,
    indexno   integer NOT NULL,
    group_no  varchar(32),
    ver_no    varchar(32),
    srcgoods  varchar(32),
    destgoods varchar(32),
    -- '0' entered, '1' built, '2' dropped, '3' in effect, '4' rolled back
    status    varchar(1) DEFAULT '0',
    PRIMARY KEY (orderno, indexno)
);
