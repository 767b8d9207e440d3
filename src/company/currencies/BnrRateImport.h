#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace company {

// The national bank's daily rate file of a day: the site (configuration, RUVAZUR_BNR_URL,
// default the bank's public site) and "/files/xml/curs_" + year_month_day + ".xml" without
// leading zeros.
QString bnrRateFileUrl(const QDate& day, const QString& site = QString());

// Imports the rates valid on a chosen day: the file of the day before, or of an earlier day
// when that one is missing (seven days at most), handed unparsed to the database.
class BnrRateImport {
public:
    using Fetch = std::function<std::optional<QString>(const QString& url)>;     // nullopt: no document
    using Store = std::function<void(const QString& xml, const QDate& validOn)>; // throws DbError

    enum class Outcome { Imported, NoRatesYet, NoFile, RoutineError };

    BnrRateImport(Fetch fetch, Store store) : m_fetch(std::move(fetch)), m_store(std::move(store)) {}

    // `chosenText` is the date field's text used in the messages.
    Outcome run(const QDate& chosen, const QString& chosenText, const QDateTime& serverNow);
    QStringList triedUrls() const { return m_tried; }

    // Downloads over https (or http for local stand-ins); a failed or garbled answer is no document.
    static std::optional<QString> download(const QString& url);
    // The routine of the database, on the native connection.
    static void storeInDatabase(const QString& xml, const QDate& validOn);

private:
    Fetch m_fetch;
    Store m_store;
    QStringList m_tried;
};

} // namespace company
