#include "BnrRateImport.h"

#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "platform/ui/UiServices.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace company {

QString bnrRateFileUrl(const QDate& day, const QString& site) {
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
    if (day > today) {
        platform::ui().info("Pentru " + chosenText + " nu exista curs valutar BNR.");
        return Outcome::NoRatesYet;
    }
    while (chosen <= today.addDays(1)) {
        const QString url = bnrRateFileUrl(day);
        m_tried << url;
        const std::optional<QString> xml = m_fetch(url);
        if (xml) {
            platform::ui().info(*xml);
            try {
                m_store(*xml, chosen);
            } catch (const core::DbError& e) {
                platform::ui().error(e.text());
                return Outcome::RoutineError;
            }
            platform::ui().info("S-au actualizat cursurile valutare pentru data " + chosenText);
            return Outcome::Imported;
        }
        day = day.addDays(-1);
        if (day.daysTo(chosen) >= 8)
            break;
    }
    return Outcome::NoFile;
}

std::optional<QString> BnrRateImport::download(const QString& url) {
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(30000);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return std::nullopt;
    const QByteArray body = reply->readAll();
    QDomDocument document;
    if (!document.setContent(body)) // a garbled file counts as a missing one
        return std::nullopt;
    return QString::fromUtf8(body);
}

void BnrRateImport::storeInDatabase(const QString& xml, const QDate& validOn) {
    core::routines::importBnrRates(xml, validOn);
}

} // namespace company
