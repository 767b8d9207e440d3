-- The partner list's search finds the same rows whether the trigram indexes serve it or the
-- whole table is read: short patterns, wildcards taken literally, Romanian letters, fiscal codes.
INSERT INTO partener (partener, cod_cci) VALUES ('Proc 100% SRL', 'RO 100-1'), ('A_B Piese SRL', NULL),
  ('O''Brien Auto', 'ie9'), ('Back\slash SRL', NULL), ('ȘTIRBEI ȚEPEȘ SRL', 'ro18547290');
INSERT INTO partener (partener, cod_cci)
SELECT 'Index Proba ' || n || CASE WHEN n % 3 = 0 THEN ' Mecanic' ELSE ' Service' END, 'RO' || n FROM generate_series(1, 5000) n;
ANALYZE partener;

DO $$
DECLARE
  p record;
  q text;
  by_index text;
  by_scan text;
BEGIN
  FOR p IN SELECT * FROM (VALUES
      ('partener', '%mecanic%'), ('partener', '%ec%'), ('partener', '%e%'), ('partener', '%%'), ('partener', 'ind%'),
      ('partener', '%srl'), ('partener', '%100\%%'), ('partener', '%\_%'), ('partener', '%o''b%'), ('partener', '%\\%'),
      ('partener', '%știrbei țepeș%'), ('partener', '%ȘTIRBEI%'), ('partener', '%1234%'), ('partener', '%' || repeat('a', 10000) || '%'),
      ('cod_cci', 'ro%'), ('cod_cci', '%100-%'), ('cod_cci', '%9'), ('cod_cci', '%%')
    ) v(col, pattern) LOOP
    q := format('SELECT coalesce(string_agg(partener, ''|'' ORDER BY partener), '''') FROM partener '
                'WHERE lower(%I) LIKE lower(%L) AND NOT discontinued', p.col, p.pattern);
    SET LOCAL enable_seqscan = off;
    EXECUTE q INTO by_index;
    SET LOCAL enable_seqscan = on;
    SET LOCAL enable_bitmapscan = off;
    SET LOCAL enable_indexscan = off;
    EXECUTE q INTO by_scan;
    RESET enable_bitmapscan;
    RESET enable_indexscan;
    IF by_index IS DISTINCT FROM by_scan THEN
      RAISE EXCEPTION 'search % on % finds other rows through the index', p.pattern, p.col;
    END IF;
  END LOOP;
END $$;
