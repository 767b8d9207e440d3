/*
 * Gives the article list's captions and the order of its first columns. A column's caption comes
 * from a fixed table of the list's own words when the column is in it, and is otherwise derived
 * from its name. Both tables are function-local statics built on first use.
 */
#include "ArticleColumns.h"

#include <QHash>

namespace articles {

QString articleListCaption(const QString& column) {
    static const QHash<QString, QString> own{
        {"gr_articol_pret", "GrupaArticolPret"},
        {"gr_art_contare", "GrupaArtContare"},
        {"cod_ean", "Cod EAN"},
        {"cod_cnpm", "Cod CNPM"},
        {"cod_cim", "Cod CIM"},
        {"cod_cpv", "Cod CPV"},
        {"cod_caen", "Cod CAEN"},
        {"isbn_carte", "ISBN Carte"},
        {"cod_la_producator", "CodLaProducator1"},
        {"proc_tva", "%TVA"},
        {"proc_tva_inclus", "%TVA inclus"},
        {"proc_adaos", "%Adaos"},
        {"discontinued", "Inactiv"},
        {"um", "UM"},
    };
    // Matched in lower case, so "PROC_TVA" gets the same caption as "proc_tva".
    const QString name = column.toLower();
    if (const auto it = own.constFind(name); it != own.cend())
        return *it;
    QString caption;
    // The six-character "da_nu_" prefix is stripped only for derived captions: "da_nu_stocabil"
    // gives "Stocabil".
    const QString bare = name.startsWith("da_nu_") ? name.mid(6) : name;
    // Empty parts are skipped, so "nr__zile" gives "NrZile", and a name made only of underscores
    // gives an empty caption.
    for (const QString& word : bare.split('_', Qt::SkipEmptyParts))
        caption += word.left(1).toUpper() + word.mid(1);
    return caption;
}

// Returned by reference to a static, so callers can keep the reference.
const QStringList& articleListLeadColumns() {
    static const QStringList lead{"articol",
                                  "cod_art",
                                  "articol_lang",
                                  "um",
                                  "pret_vanz_lei",
                                  "pret_amanunt",
                                  "proc_tva",
                                  "cod_bare",
                                  "cod_ean",
                                  "grupa_articol",
                                  "gr_articol_pret",
                                  "producator",
                                  "cod_la_producator",
                                  "brand",
                                  "moneda",
                                  "pret_vanz_mon",
                                  "pret_producator",
                                  "taxa_verde",
                                  "locatie_linie",
                                  "conts_cump",
                                  "conta_cump",
                                  "gr_art_contare",
                                  "isbn_carte",
                                  "cod_cnpm",
                                  "nr_zile_perisabilitate",
                                  "da_nu_discount",
                                  "da_nu_operatie",
                                  "apare_client",
                                  "discontinued"};
    return lead;
}

} // namespace articles
