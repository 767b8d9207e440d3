/*
 * Builds the suite's ADO-style connection text, then reads back the key=value settings inside its
 * quoted "Extended Properties" part and rewrites them as a unixODBC connection string.
 * extendedProperties does the parsing. odbcConnectionString renames or drops keys on the way.
 */
#include "ConnectionString.h"

#include <QStringList>

namespace core {

QString adoConnectionString(const QString& database, const QString& server, const QString& port) {
    return QStringLiteral(
               "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER=PostgreSQL "
               "Unicode;DATABASE=") +
           database + ";SERVER=" + server + ";PORT=" + port + ";" +
           "UID=zelto;password=vaprik;SSLmode=prefer;ReadOnly=0;Protocol=7.4-1;FakeOidIndex=0;ShowOidColumn="
           "0;"
           "RowVersioning=0;ShowSystemTables=0;ConnSettings=;"
           "Fetch=100;Socket=4096;UnknownSizes=1;MaxVarcharSize=255;MaxLongVarcharSize=254;Debug=0;CommLog=0;"
           "Optimizer=1;"
           "Ksqo=1;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=0;Parse=0;"
           "CancelAsFreeStmt=0;ExtraSysTablePrefixes=dd_;LFConversion=1;"
           "UpdatableCursors=1;DisallowPremature=0;TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=0;"
           "UseServerSidePrepare=0;LowerCaseIdentifier=0;XaOpt=1\"";
}

QList<QPair<QString, QString>> extendedProperties(const QString& ado) {
    QList<QPair<QString, QString>> out;
    const QString marker = "Extended Properties=\"";
    const int start = ado.indexOf(marker);
    // Without the marker the list is empty, so odbcConnectionString returns just ";".
    if (start < 0)
        return out;
    const int from = start + marker.size();
    // The end is the last quote in the whole text. When it does not lie after the marker, mid gets
    // -1 and takes everything to the end.
    const int end = ado.lastIndexOf('"');
    const QString inner = ado.mid(from, end > from ? end - from : -1);
    for (const QString& part : inner.split(';', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf('=');
        // A part with no "=" becomes a key equal to the whole part with an empty value. For
        // example, "ConnSettings=" gives ("ConnSettings", "").
        out.append({part.left(eq), eq < 0 ? QString() : part.mid(eq + 1)});
    }
    return out;
}

QString odbcConnectionString(const QString& ado) {
    QStringList parts;
    for (const auto& [key, value] : extendedProperties(ado)) {
        // The DRIVER value is braced because it holds a space. password becomes PWD. LFConversion
        // is forced to 0 whatever its value. Any other key with an empty value, such as
        // ConnSettings, is dropped.
        if (key.compare("DRIVER", Qt::CaseInsensitive) == 0)
            parts << "DRIVER={" + value + "}";
        else if (key.compare("password", Qt::CaseInsensitive) == 0)
            parts << "PWD=" + value;
        else if (key.compare("LFConversion", Qt::CaseInsensitive) == 0)
            parts << "LFConversion=0";
        else if (!value.isEmpty())
            parts << key + "=" + value;
    }
    return parts.join(';') + ';';
}

} // namespace core
