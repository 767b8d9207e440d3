#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace reportservice {

// An HTTP answer of the stand-in: 200 with a result envelope or 500 with a fault envelope.
struct SoapAnswer {
    int status = 200;
    QByteArray body;
};

// Local stand-in of the suite's report service: answers `printRaportDoiParam` for the
// article label ("EtichetaArticol") with a PDF rendered by our report engine, and `version`.
// Every other request is answered with a SOAP fault.
class ReportServiceStandIn {
public:
    // `projectFolder` holds Rv_Etichete.rav; `password` is the report password it accepts.
    ReportServiceStandIn(QSqlDatabase db, QString projectFolder, QString password = "kru");

    SoapAnswer answer(const QByteArray& request) const;

    static SoapAnswer fault(const QString& message);
    static SoapAnswer result(const QString& operation, const QByteArray& returnText);

private:
    QByteArray labelPdf(const QString& where) const;

    QSqlDatabase m_db;
    QString m_projectFolder;
    QString m_password;
};

// Reads the article name of a label condition " where articol = '<name>' " (inner quotes
// doubled); false for any other text, which the stand-in refuses.
bool parseArticleCondition(const QString& where, QString& articol);

} // namespace reportservice
