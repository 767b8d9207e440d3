#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace company {

// The national bank's daily rate file of a day: the site (configuration, RUVAZUR_BNR_URL,
// default the bank's public site) and "/files/xml/curs_" + year_month_day + ".xml" without
// leading zeros.
QString bnrRateFileUrl(const QDate& day, const QString& site = QString());

// What the site answered when asked for one day's file.
struct RateFile {
    enum class Kind {
        Document,    // a well-formed XML document, handed to the database as it came
        Missing,     // no such file (an HTTP error status) or a garbled one
        WebPage,     // an HTML page where the file should be (a portal's "not found" page, a login)
        Unreachable, // no answer at all: `text` says why
    };
    Kind kind = Kind::Missing;
    QString text; // the document, or why the site could not be reached

    static RateFile document(const QString& xml) { return {Kind::Document, xml}; }
    static RateFile missing() { return {Kind::Missing, {}}; }
    static RateFile webPage() { return {Kind::WebPage, {}}; }
    static RateFile unreachable(const QString& why) { return {Kind::Unreachable, why}; }
};

// Imports the rates valid on a chosen day: the file of the day before, or of an earlier day
// when that one is missing (seven days at most), handed unparsed to the database.
class BnrRateImport {
public:
    using Fetch = std::function<RateFile(const QString& url)>;
    using Store =
        std::function<int(const QString& xml, const QDate& validOn)>; // rates stored; throws DbError

    enum class Outcome { Imported, NoRatesYet, NoFile, NothingStored, RoutineError };

    BnrRateImport(Fetch fetch, Store store) : m_fetch(std::move(fetch)), m_store(std::move(store)) {}

    // `chosenText` is the date field's text used in the messages.
    Outcome run(const QDate& chosen, const QString& chosenText, const QDateTime& serverNow);
    QStringList triedUrls() const { return m_tried; }

    // Downloads over https (or http for local stand-ins).
    static RateFile download(const QString& url);
    // The routine of the database, on the native connection.
    static int storeInDatabase(const QString& xml, const QDate& validOn);

    // Tests shorten the waits of a download; 0 restores the defaults.
    static void setDownloadLimits(int silenceMs, int deadlineMs);

private:
    Outcome store(const RateFile& file, const QDate& fileDay, const QDate& chosen, const QString& chosenText);
    void reportNoFile(const QList<RateFile>& answers, const QDate& first, const QDate& last,
                      const QString& chosenText) const;

    Fetch m_fetch;
    Store m_store;
    QStringList m_tried;
};

} // namespace company
