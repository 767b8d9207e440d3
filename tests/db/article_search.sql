-- The article list's search finds the same rows whether the trigram indexes serve it or the
-- whole table is read: pieces of names, codes and barcodes, wildcards taken literally,
-- Romanian letters, an apostrophe, a very long piece.
\ir search_same.sql

INSERT INTO articol (articol, um, cod_art, cod_bare) VALUES ('Reducere 100% proba', 'buc', 'P-100%', NULL),
  ('Cablu A_B proba', 'buc', 'P_1', '5940000000998'), ('Cheie 1\2 proba', 'buc', 'P\2', NULL),
  ('Șurub ȚEAVĂ proba', 'buc', 'ȘȚ-1', NULL);
INSERT INTO articol (articol, um, cod_art, cod_bare, discontinued)
SELECT 'Proba index ' || n || CASE WHEN n % 3 = 0 THEN ' filtru' ELSE ' bujie' END, 'buc', 'PX' || n, '59' || lpad(n::text, 11, '0'),
       n % 7 = 0
  FROM generate_series(1, 5000) n;
ANALYZE articol;

DO $$
DECLARE
  p record;
BEGIN
  FOR p IN SELECT * FROM (VALUES
      ('articol', '%filtru%'), ('articol', '%ul%'), ('articol', '%u%'), ('articol', '%%'), ('articol', 'proba%'),
      ('articol', '%bujie'), ('articol', '%100\%%'), ('articol', '%A\_B%'), ('articol', '%''contact%'), ('articol', '%1\\2%'),
      ('articol', '%șurub țeavă%'), ('articol', '%PLĂCUȚE%'), ('articol', '%' || repeat('x', 10000) || '%'),
      ('cod_art', 'px1%'), ('cod_art', '%\%'), ('cod_art', '%\_%'), ('cod_bare', '%0998'), ('cod_bare', '594%')
    ) v(col, pattern) LOOP
    PERFORM pg_temp.check_same_through_index(
      format('SELECT coalesce(string_agg(articol, ''|'' ORDER BY articol), '''') FROM articol '
             'WHERE (articol.%I) ILIKE %L AND NOT discontinued', p.col, p.pattern),
      format('search %s on %s', p.pattern, p.col));
  END LOOP;
END $$;
