#pragma once

#include <QString>
#include <QStringList>

namespace articles {

// The article list's caption of an article column: the name in CamelCase without the yes/no
// prefix ("pret_vanz_lei" is "PretVanzLei", "da_nu_operatie" is "Operatie"), with the list's
// own words for a few ("proc_tva" is "%TVA", "cod_ean" is "Cod EAN").
QString articleListCaption(const QString& column);

// The columns the list shows first, in order; every other column follows in the statement's
// order.
const QStringList& articleListLeadColumns();

} // namespace articles
