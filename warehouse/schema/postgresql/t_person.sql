-- Users of the warehouse program and of the handheld terminals. The
-- password stays in the plain form the terminal server hands to the
-- terminals; no screen, list or log shows it.
CREATE TABLE IF NOT EXISTS t_person (
    id        varchar(16) NOT NULL,
    name      varchar(12),
    password  varchar(10),
    userlevel varchar(1),
    PRIMARY KEY (id)
);
