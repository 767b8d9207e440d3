/*
 * Turns the positional command line into the five connection arguments and checks that the port
 * text is a decimal integer.
 */
#include "Arguments.h"

#include <QRegularExpression>

#include <stdexcept>

namespace core {

Arguments Arguments::fromCommandLine(const QStringList& args) {
    if (args.size() == 5)
        return {args[0], args[1], args[2], args[3], args[4]};
    return {kDefaultServer, "zelto1", "ZELTO", "kru", "5432"};
}

int portNumber(const QString& port) {
    // The pattern allows only an optional sign and digits. The ok flag also rejects values outside
    // the int range. For example, "99999999999" matches the pattern but fails toInt, so it still
    // throws.
    static const QRegularExpression digits("^[+-]?[0-9]+$");
    bool ok = false;
    const int value = port.trimmed().toInt(&ok);
    if (!digits.match(port.trimmed()).hasMatch() || !ok)
        throw std::invalid_argument(
            QString("'%1' nu este o valoare intreaga valida pentru portul bazei de date.")
                .arg(port)
                .toStdString());
    return value;
}

} // namespace core
