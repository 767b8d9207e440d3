-- The partner list's search finds the same rows whether the trigram indexes serve it or the
-- whole table is read: short patterns, wildcards taken literally, Romanian letters, fiscal codes.
\ir search_same.sql

INSERT INTO partener (partener, cod_cci) VALUES ('Proc 100% SRL', 'RO 100-1'), ('A_B Piese SRL', NULL),
  ('O''Brien Auto', 'ie9'), ('Back\slash SRL', NULL), ('ȘTIRBEI ȚEPEȘ SRL', 'ro18547290');
INSERT INTO partener (partener, cod_cci)
SELECT 'Index Proba ' || n || CASE WHEN n % 3 = 0 THEN ' Mecanic' ELSE ' Service' END, 'RO' || n FROM generate_series(1, 5000) n;
ANALYZE partener;

DO $$
DECLARE
  p record;
BEGIN
  FOR p IN SELECT * FROM (VALUES
      ('partener', '%mecanic%'), ('partener', '%ec%'), ('partener', '%e%'), ('partener', '%%'), ('partener', 'ind%'),
      ('partener', '%srl'), ('partener', '%100\%%'), ('partener', '%\_%'), ('partener', '%o''b%'), ('partener', '%\\%'),
      ('partener', '%știrbei țepeș%'), ('partener', '%ȘTIRBEI%'), ('partener', '%1234%'), ('partener', '%' || repeat('a', 10000) || '%'),
      ('cod_cci', 'ro%'), ('cod_cci', '%100-%'), ('cod_cci', '%9'), ('cod_cci', '%%')
    ) v(col, pattern) LOOP
    PERFORM pg_temp.check_same_through_index(
      format('SELECT coalesce(string_agg(partener, ''|'' ORDER BY partener), '''') FROM partener '
             'WHERE lower(%I) LIKE lower(%L) AND NOT discontinued', p.col, p.pattern),
      format('search %s on %s', p.pattern, p.col));
  END LOOP;
END $$;
