-- English for JOHN of what the e-invoice window sends, follows and receives. Captions the
-- dictionary has already keep their one row.
INSERT INTO den_frm_lang (lang, den, den_lang)
SELECT 'EN', v.den, v.den_lang
  FROM (VALUES
    ('Trimite', 'Send'),
    ('Actualizeaza stare', 'Update state'),
    ('Verifica necunoscut', 'Check unknown'),
    ('Autorizare e-Factura', 'Authorise e-Invoice'),
    ('Index incarcare', 'Upload index'),
    ('Trimisa la', 'Sent on'),
    ('Raspuns la', 'Answered on'),
    ('Eroare', 'Error'),
    ('Trimisa de', 'Sent by'),
    ('Facturi emise', 'Issued invoices'),
    ('Facturi primite', 'Received invoices'),
    ('Zile', 'Days'),
    ('Lista', 'List'),
    ('Furnizor', 'Supplier'),
    ('Cod fiscal', 'Fiscal code'),
    ('Primita la', 'Received on'),
    ('Salveaza', 'Save')) v(den, den_lang)
 WHERE NOT EXISTS (SELECT 1 FROM den_frm_lang d WHERE d.lang = 'EN' AND lower(btrim(d.den)) = lower(btrim(v.den)));
