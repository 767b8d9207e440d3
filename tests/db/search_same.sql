-- Included by the search tests: a search must find the same rows whether the indexes serve it
-- or the whole table is read.
CREATE FUNCTION pg_temp.check_same_through_index(q text, what text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  by_index text;
  by_scan text;
BEGIN
  SET LOCAL enable_seqscan = off;
  EXECUTE q INTO by_index;
  SET LOCAL enable_seqscan = on;
  SET LOCAL enable_bitmapscan = off;
  SET LOCAL enable_indexscan = off;
  EXECUTE q INTO by_scan;
  RESET enable_bitmapscan;
  RESET enable_indexscan;
  IF by_index IS DISTINCT FROM by_scan THEN
    RAISE EXCEPTION '% finds other rows through the index', what;
  END IF;
END $$;
