/*
 * Runs reports through the remote SOAP report service and opens or prints the resulting PDF
 * through the shell. printRaportDoiParam builds the request from the session's credentials, posts
 * it, decodes the document, writes it to the temporary folder and applies a shell verb once per
 * copy. Shell failures come back as text, while service and file errors throw ServiceError.
 * printArticleLabelThroughService reaches the same path for an article label after finding its
 * single template.
 */
#include "TfrmProcedures.h"

#include "ReportSoap.h"
#include "ServiceError.h"
#include "SoapTransport.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QFile>
#include <QHash>

namespace core {

namespace {

// The same filter the template chooser uses: active templates of one form kind and currency flag.
const char* const kTemplateQuery = "select * from raport_tipizate "
                                   "where tipizat = :pTipizat "
                                   "  and da_nu_valuta = :pMoneda"
                                   "  and not discontinued "
                                   "order by den_raport";

soap::AccessClass accessRecord(const QString& reportName) {
    const Session& s = session();
    // Fills the access record in its member order: database, file type "pdf", the session's report
    // password, the report name and the issuer as user.
    return {s.database, "pdf", s.reportPassword, reportName, s.issuer};
}

// Creates or overwrites the file with exactly these bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ServiceError(
            QString("Eroare de intrare-iesire la crearea fisierului %1: %2").arg(path, file.errorString()));
    // A short write or a failed flush both throw, so the shell verb is not applied to a partly
    // written PDF.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw ServiceError(
            QString("Eroare de intrare-iesire la scrierea fisierului %1: %2").arg(path, file.errorString()));
}

QString applyVerb(const QString& verb, const QString& file, int copies) {
    QString result;
    // Each copy runs the verb again; with zero or fewer copies nothing runs and the result is
    // empty.
    for (int i = 0; i < copies; ++i) {
        const int code = platform::ui().shellExecute(verb, file);
        // Codes of 32 and below count as failures; only the last non-empty message is kept, so
        // later failing copies overwrite earlier messages.
        if (code <= 32) {
            const QString message = TfrmProcedures::shellErrorMessage(code);
            if (!message.isEmpty())
                result = message;
        }
    }
    return result;
}

TfrmProcedures& procedures() {
    // Registers the report windows on first use, so callers need no prior setup.
    if (!platform::windows().isRegistered("TfrmProcedures"))
        registerReportWindows();
    return *platform::windows().get<TfrmProcedures>("TfrmProcedures");
}

} // namespace

TfrmProcedures::TfrmProcedures(QWidget* parent) : Window("TfrmProcedures", parent) {
    setWindowTitle("Proceduri");
}

QString TfrmProcedures::endpoint() {
    const Session& s = session();
    // Built from the session on every call, so a change to the report scheme or host applies to
    // the next request.
    return s.reportScheme + "://" + s.reportHost + "/JavaReportService/ZeltoWebReportService?WSDL";
}

QString TfrmProcedures::printRaportDoiParam(const QString& pTitluRaport, const QString& pWhere,
                                            const QString& pRptNume, const QString& pFileName,
                                            const QString& pPrintOpen, int pNrExemplare) {
    // The envelope is built before the busy cursor appears; only posting and decoding run under
    // it.
    const QByteArray envelope =
        soap::printRaportDoiParamEnvelope(accessRecord(pRptNume), pTitluRaport, pWhere);
    QByteArray pdf;
    {
        platform::BusyCursor busy;
        pdf = soap::printResult(soap::post(endpoint(), envelope));
    }
    // The name gets ".pdf" appended and any earlier file of the same name is overwritten.
    const QString file = Tfrm_Export_Grid::tempFolder() + "/" + pFileName + ".pdf";
    writeFile(file, pdf);
    return applyVerb(pPrintOpen, file, pNrExemplare);
}

QString TfrmProcedures::shellErrorMessage(int code) {
    static const QHash<int, QString> messages{
        {0, "Insuficienta memorie sau insuficiente resurse pentru executarea operatiei"},
        {2, "Fisierul solicitat nu a fost transmis sau nu a fost salvat pe hard sau"},
        {3, "Calea specificata pentru a gasi fisierul nu exista"},
        {5, "Accesul la fisier nu este permis"},
        {8, "Memorie insuficienta pentru completarea operatiei solicitate"},
        {11, "Executabilul asociat tipului de raport solicitat nu exista"},
        {26, "Fisierul nu este partajabil intre aplicatii sau utilizatori"},
        {27, "Asocierea intre fisier si utilitarul ce il deschide este eronata sau incompleta"},
        {28, "Tranzactia DDE esuata pentru ca timpul in care trebuia sa se desfasoare a expirat"},
        {29, "Tranzactia DDE a esuat."},
        {30, "Tranzactia DDE nu poate fi completata sau este in curs de desfasurare o alta tranzactie"},
        {31, "Nu exista nici o aplicatie asociata acestui tip de fisier\rAceasta eroare poate aparea si "
             "daca incercati sa tipariti un fisier ce nu este tiparibil"},
        {32, "DLL-ul asociat utilitarului nu exista"},
    };
    // Example: 31 gives its association message and 33 an empty string; a failure code missing
    // from the table falls back to the platform's own text.
    if (code > 32)
        return QString();
    return messages.value(code, platform::shell::failureMessage(code));
}

QString sqlLiteral(const QString& text) {
    QString quoted = text;
    // Doubling each single quote keeps the text inside the literal: it's becomes 'it''s'.
    quoted.replace("'", "''");
    return "'" + quoted + "'";
}

QString printArticleLabelThroughService(const QString& articol) {
    const QList<QSqlRecord> templates =
        sql::rows(dmZelto().pgConn(), kTemplateQuery, {{"pTipizat", "EtichetaArt"}, {"pMoneda", false}});
    // Zero or several active EtichetaArt templates both stop here, before anything is sent.
    if (templates.size() != 1)
        throw ServiceError("In tabela raport_tipizate trebuie sa aveti un singur raport activ cu numele "
                           "EtichetaArt");
    const QString service = sql::textValue(templates.first(), "r_java_service");
    platform::BusyCursor busy;
    // The template's r_java_service value serves as report title, report name and file name alike,
    // and the file is opened once with "Open".
    return procedures().printRaportDoiParam(service, " where articol = " + sqlLiteral(articol) + " ", service,
                                            service, "Open", 1);
}

void registerReportWindows() {
    platform::windows().registerWindow("TfrmProcedures", [] { return new TfrmProcedures; });
}

} // namespace core
