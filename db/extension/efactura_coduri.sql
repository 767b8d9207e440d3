-- What the e-invoice needs beyond the suite's own code lists: the UN/ECE Recommendation 20 code of
-- each unit of measure, and the VAT category (EN 16931, UNCL 5305) of each VAT treatment. Users add
-- rows for their own units and treatments; a unit or treatment without a row stops the e-invoice.

CREATE TABLE ruvazur.um_efactura (
  um          varchar(5) PRIMARY KEY,
  cod_un_ece  varchar(3) NOT NULL CHECK (cod_un_ece ~ '^[A-Z0-9]{2,3}$')
);

-- The units a Romanian shop writes, in the spellings it uses.
INSERT INTO ruvazur.um_efactura (um, cod_un_ece) VALUES
  ('buc', 'H87'), ('BUC', 'H87'), ('ora', 'HUR'), ('ore', 'HUR'), ('h', 'HUR'), ('kg', 'KGM'), ('g', 'GRM'),
  ('l', 'LTR'), ('litri', 'LTR'), ('ml', 'MLT'), ('m', 'MTR'), ('mp', 'MTK'), ('mc', 'MTQ'),
  ('km', 'KMT'), ('set', 'SET'), ('per', 'PR'), ('pach', 'PK'), ('cut', 'CT'), ('rola', 'RO'), ('zi', 'DAY'),
  ('luna', 'MON'), ('serv', 'C62'), ('C62', 'C62');

-- categorie_tva: S standard rate, Z zero rate, E exempt, AE reverse charge, O outside the scope of VAT.
-- An exempt or reverse-charge category needs its reason (a VATEX code, a text, or both).
CREATE TABLE ruvazur.tva_categorie_efactura (
  tip_tratare_tva  varchar(10) PRIMARY KEY REFERENCES public.tip_tratare_tva ON UPDATE CASCADE ON DELETE CASCADE,
  categorie_tva    varchar(2) NOT NULL CHECK (categorie_tva IN ('S', 'Z', 'E', 'AE', 'O')),
  cod_scutire      varchar(30),
  motiv_scutire    varchar(100),
  CHECK (categorie_tva NOT IN ('E', 'AE', 'O') OR cod_scutire IS NOT NULL OR motiv_scutire IS NOT NULL)
);
