#pragma once

#include "platform/ui/Window.h"

namespace core {

// A hidden window holding procedures shared by other windows; created on first use and kept.
class TfrmProcedures : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmProcedures(QWidget* parent = nullptr);

    // Asks the report service for a PDF, stores it as Temp/<pFileName>.pdf and applies the shell
    // verb `pPrintOpen` to it `pNrExemplare` times. Returns the message of the last failed shell
    // call, empty when all succeeded. Throws ServiceError (fault, transport, time-out, file)
    // before anything is written or opened.
    QString printRaportDoiParam(const QString& pTitluRaport, const QString& pWhere, const QString& pRptNume,
                                const QString& pFileName, const QString& pPrintOpen, int pNrExemplare);

    // Scheme "://" report host "/JavaReportService/ZeltoWebReportService?WSDL", from the session.
    static QString endpoint();
    // The message of a failed shell call; empty for success and for codes not reported.
    static QString shellErrorMessage(int code);
};

// The article editor's label print through the report service: the one active "EtichetaArt"
// template names the service's report. Throws ServiceError when the template is missing or
// ambiguous and when the print fails; DbError when the template cannot be read.
QString printArticleLabelThroughService(const QString& articol);

// The SQL literal of a text: quoted, inner quotes doubled.
QString sqlLiteral(const QString& text);

// Registers TfrmProcedures in the window registry.
void registerReportWindows();

} // namespace core
