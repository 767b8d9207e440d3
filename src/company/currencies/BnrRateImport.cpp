/*
 * Fetches a BNR exchange-rate XML file and stores its rates for a chosen day. run walks back from
 * the day before the chosen one, asking m_fetch for each day's file until one is a document; store
 * then shows it, hands it to m_store and reports how many rates were saved. download sorts each
 * answer into document, missing, web page or unreachable, and reportNoFile turns the collected
 * answers into one warning. The download time limits are file-wide, shared by every import.
 */
#include "BnrRateImport.h"

#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/web/WaitForReply.h"
#include "platform/ui/UiServices.h"

#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace company {

namespace {

// Silence is how long a reply may stay quiet, deadline how long it may take in all;
// setDownloadLimits changes the g_ values for every later download.
constexpr int kSilenceMs = 30000;
constexpr int kDeadlineMs = 60000;
int g_silenceMs = kSilenceMs;
int g_deadlineMs = kDeadlineMs;

QString dayText(const QDate& day) {
    return day.toString("dd.MM.yyyy");
}

// A web page where the file should be: said so by its type, or by how it begins.
bool isWebPage(const QNetworkReply& reply, const QByteArray& body) {
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    if (type.startsWith("text/html", Qt::CaseInsensitive))
        return true;
    static const QRegularExpression htmlStart("^\\s*(<!doctype\\s+html|<html)",
                                              QRegularExpression::CaseInsensitiveOption);
    // Only the first 512 bytes are tested, for an opening doctype or html tag after any white
    // space.
    return htmlStart.match(QString::fromUtf8(body.left(512))).hasMatch();
}

QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}

} // namespace

QString bnrRateFileUrl(const QDate& day, const QString& site) {
    // The base is the given site, else the RUVAZUR_BNR_URL environment variable, else the public
    // site; month and day are not zero-padded, so month 3 day 5 gives curs_<year>_3_5.xml.
    QString base = site.isEmpty() ? qEnvironmentVariable("RUVAZUR_BNR_URL") : site;
    if (base.isEmpty())
        base = "https://www.bnr.ro";
    return QString("%1/files/xml/curs_%2_%3_%4.xml")
        .arg(base)
        .arg(day.year())
        .arg(day.month())
        .arg(day.day());
}

BnrRateImport::Outcome BnrRateImport::run(const QDate& chosen, const QString& chosenText,
                                          const QDateTime& serverNow) {
    platform::BusyCursor busy;
    m_tried.clear();
    const QDate today = serverNow.date();
    QDate day = chosen.addDays(-1); // the rates valid on a day come from the file of an earlier day
    // A chosen day more than one day after the server's today has no file yet, so nothing is
    // fetched.
    if (day > today) {
        platform::ui().info("Pentru " + chosenText + " nu exista curs valutar BNR.");
        return Outcome::NoRatesYet;
    }
    QList<RateFile> answers;
    const QDate first = day;
    // Once the check above has passed this condition always holds; the loop ends on a document or
    // at the break. Files are tried from the day before the chosen one back to seven days before:
    // at chosen − 7, day − 1 is 8 days back and the loop stops.
    while (chosen <= today.addDays(1)) {
        const QString url = bnrRateFileUrl(day);
        m_tried << url;
        const RateFile file = m_fetch(url);
        if (file.kind == RateFile::Kind::Document)
            return store(file, day, chosen, chosenText);
        answers << file;
        if (day.addDays(-1).daysTo(chosen) >= 8)
            break;
        day = day.addDays(-1);
    }
    // day is the last day tried, so the reported range runs from it up to the first.
    reportNoFile(answers, first, day, chosenText);
    return Outcome::NoFile;
}

BnrRateImport::Outcome BnrRateImport::store(const RateFile& file, const QDate& fileDay, const QDate& chosen,
                                            const QString& chosenText) {
    platform::ui().longText("Curs BNR " + dayText(fileDay), file.text);
    int stored = 0;
    try {
        // A database error ends the import with its message, before any count is reported.
        stored = m_store(file.text, chosen);
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        return Outcome::RoutineError;
    }
    if (stored == 0) {
        platform::ui().warning("Fisierul de curs BNR din " + dayText(fileDay) +
                               " nu contine nicio moneda din lista de monede. Nu s-a actualizat niciun curs "
                               "pentru data " +
                               chosenText + ".");
        return Outcome::NothingStored;
    }
    platform::ui().info("S-au actualizat cursurile valutare pentru data " + chosenText);
    return Outcome::Imported;
}

// Why no day's file came: the days tried, pages instead of files, a site that did not answer.
void BnrRateImport::reportNoFile(const QList<RateFile>& answers, const QDate& first, const QDate& last,
                                 const QString& chosenText) const {
    const QString days = dayText(last) + " - " + dayText(first);
    const auto is = [&answers](RateFile::Kind kind) {
        return [kind](const RateFile& f) { return f.kind == kind; };
    };
    QString text;
    // The web-page message needs every answer to be a page; a mix of pages and missing files reads
    // as not found.
    if (!answers.isEmpty() && std::all_of(answers.begin(), answers.end(), is(RateFile::Kind::WebPage)))
        text = "Site-ul BNR a raspuns cu pagini web in locul fisierelor de curs pentru zilele " + days +
               ". Verificati adresa site-ului BNR.";
    else
        text = "Nu s-a gasit fisierul de curs BNR pentru niciuna din zilele " + days + ".";
    // Searched from the back, so the reason given comes from the last-tried, earliest day that
    // could not be reached.
    const auto unreachable = std::find_if(answers.rbegin(), answers.rend(), is(RateFile::Kind::Unreachable));
    if (unreachable != answers.rend())
        text += "\nSite-ul BNR nu a putut fi contactat: " + unreachable->text + ".";
    platform::ui().warning(text + "\nCursurile pentru data " + chosenText + " nu au fost preluate.");
}

RateFile BnrRateImport::download(const QString& url) {
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(0); // waitForReply keeps the time-outs
    // The reply is deleted on return, before the manager declared above it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    switch (core::web::waitForReply(reply.get(), g_silenceMs, g_deadlineMs)) {
    case core::web::ReplyWait::Silent:
        return RateFile::unreachable("nu a raspuns in " + seconds(g_silenceMs) + " secunde");
    case core::web::ReplyWait::PastDeadline:
        return RateFile::unreachable("raspunsul nu s-a incheiat in " + seconds(g_deadlineMs) + " secunde");
    case core::web::ReplyWait::Finished:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 with an error means no HTTP answer came, so the site counts as unreachable; any
    // other error or a status other than 200 counts as a missing file.
    if (status == 0 && reply->error() != QNetworkReply::NoError)
        return RateFile::unreachable(reply->errorString());
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return RateFile::missing();
    const QByteArray body = reply->readAll();
    if (isWebPage(*reply, body))
        return RateFile::webPage();
    QDomDocument document;
    if (!document.setContent(body)) // a garbled file counts as a missing one
        return RateFile::missing();
    return RateFile::document(QString::fromUtf8(body));
}

int BnrRateImport::storeInDatabase(const QString& xml, const QDate& validOn) {
    return core::routines::importBnrRates(xml, validOn);
}

void BnrRateImport::setDownloadLimits(int silenceMs, int deadlineMs) {
    // Zero or negative values restore the defaults.
    g_silenceMs = silenceMs > 0 ? silenceMs : kSilenceMs;
    g_deadlineMs = deadlineMs > 0 ? deadlineMs : kDeadlineMs;
}

} // namespace company
