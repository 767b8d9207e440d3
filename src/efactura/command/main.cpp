// ruvazur_efactura: writes the e-invoice of one client invoice, after the same checks as the
// program, for accountants' scripts. Exit 0 written, 1 refused (the reasons on stderr), 2 misuse
// or no database.

#include "core/data/DbError.h"
#include "core/data/TdmZelto.h"
#include "efactura/EInvoice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Writes the message to stderr and passes the exit code back, so each failure is a single return.
int fail(int code, const QString& message) {
    QTextStream(stderr) << message << Qt::endl;
    return code;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("ruvazur_efactura");
    QCommandLineParser parser;
    parser.setApplicationDescription("Scrie e-factura (UBL 2.1, CIUS-RO) a unei facturi client.");
    parser.addHelpOption();
    // host and port have defaults; db, invoice, date and out are required and checked below.
    const QList<QCommandLineOption> options{{"host", "Serverul bazei de date.", "H", "127.0.0.1"},
                                            {"port", "Portul serverului.", "P", "5432"},
                                            {"db", "Baza de date.", "D"},
                                            {"invoice", "Numarul facturii.", "NR"},
                                            {"date", "Data facturii (YYYY-MM-DD).", "YYYY-MM-DD"},
                                            {"out", "Fisierul XML scris.", "FILE"}};
    parser.addOptions(options);
    parser.process(app);
    // An empty value counts as missing. The help text follows the message, and the exit code is 2.
    for (const char* required : {"db", "invoice", "date", "out"})
        if (parser.value(required).isEmpty())
            return fail(2, QString("Lipseste --%1.\n%2").arg(required, parser.helpText()));
    const QDate date = QDate::fromString(parser.value("date"), "yyyy-MM-dd");
    if (!date.isValid())
        return fail(2, QString("Data %1 nu este de forma YYYY-MM-DD.").arg(parser.value("date")));

    efactura::Outcome outcome;
    // Only DbError is caught. A failure to configure or to read both give exit code 2, and a
    // refusal is handled separately.
    try {
        core::dmZelto().configure(parser.value("host"), parser.value("db"), parser.value("port"));
        // Only produce is called, so nothing is recorded in ruvazur.efactura.
        outcome = efactura::produce(core::dmZelto().pgConn(), {date, parser.value("invoice")});
    } catch (const core::DbError& e) {
        return fail(2, e.text());
    }
    if (!outcome.ok())
        return fail(1, outcome.message());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(parser.value("out"));
    // A short write counts as a failure, just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(outcome.xml) != outcome.xml.size() || !file.commit())
        return fail(
            2, QString("Nu se poate scrie fisierul %1: %2").arg(parser.value("out"), file.errorString()));
    return 0;
}
