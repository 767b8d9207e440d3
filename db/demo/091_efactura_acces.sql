-- The demo issuers who send the shop's e-invoices.
INSERT INTO ruvazur.emitent_efactura (emitent, da_nu_acces_efactura) VALUES ('ZELTO', true), ('JOHN', true);
