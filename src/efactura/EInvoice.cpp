#include "EInvoice.h"

#include <QStringList>

namespace efactura {

QString Outcome::message() const {
    QStringList lines;
    for (const Refusal& r : refusals)
        lines << r.message;
    return lines.join(QLatin1Char('\n'));
}

} // namespace efactura
