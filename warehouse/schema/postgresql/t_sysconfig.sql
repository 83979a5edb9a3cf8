-- Settings of [SYSTEM] mirrored from KSB.ini at every start; the terminal
-- server reads its settings from here.
CREATE TABLE IF NOT EXISTS t_sysconfig (
    section_id varchar(64) NOT NULL,
    key_id     varchar(64) NOT NULL,
    key_value  varchar(1024),
    PRIMARY KEY (section_id, key_id)
);
