-- The work-history inquiry reads a range of result days in its order, a
-- page at a time, each row with its line row (subindex 0 of its order and
-- line).
CREATE INDEX IF NOT EXISTS t_history_realdate ON t_history (realdate, orderno, indexno, subindex, item_code);
CREATE INDEX IF NOT EXISTS t_history_line ON t_history (orderno, indexno, subindex);
