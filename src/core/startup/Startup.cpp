/*
 * Runs the program from guard to event loop. A single-instance guard comes first. Then windows are
 * registered while fonts load on a worker thread. startUp copies the arguments into the session,
 * configures the database module and installs the translation hook. It then reads the issuer and
 * company rows into the session before the menu is shown. A bad configuration or issuer row ends
 * start-up with an error box. A failing company row is only reported.
 */
#include "Startup.h"

#include "Arguments.h"
#include "ReportHost.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/menu/TfrmMenuService.h"
#include "core/menu/TfrmServiceBlocari.h"
#include "core/report/TfrmAlegeTipizat.h"
#include "core/session/Session.h"
#include "core/translation/TTraducere.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFuture>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace core {

namespace {

// Fallback icon drawn in code: a 64x64 rounded blue square with white "RU". It is used only when
// no company icon was set.
QIcon builtInIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(2, 2, 60, 60, 12, 12);
    p.setPen(Qt::white);
    QFont f("DejaVu Sans", 22, QFont::Bold);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, "RU");
    return QIcon(pixmap);
}

QString reportScheme() {
    const QString configured = qEnvironmentVariable("RUVAZUR_REPORT_SCHEME");
    // An unset or empty variable gives "http".
    return configured.isEmpty() ? QStringLiteral("http") : configured;
}

} // namespace

void registerCoreWindows() {
    // The locks window is registered here by class name; the other core windows register through
    // their own functions.
    platform::windows().registerWindow("TfrmServiceBlocari", [] { return new TfrmServiceBlocari; });
    registerExportWindow();
    registerTemplateChooser();
    registerGridStyleWindow();
}

void loadIssuerSession(const QSqlRecord& r) {
    Session& s = session();
    const QVariant days = r.value("nr_zile_prezentare_doc");
    // A null or missing day count gives 10, the same as Session's default.
    s.documentDays = days.isNull() ? 10 : days.toInt();
    s.defaultWarehouse = sql::textValue(r, "magazie_sursa_default");
    s.mayAddPartners = sql::boolValue(r, "da_nu_adaugare_partener");
    s.mayAddArticles = sql::boolValue(r, "da_nu_adaugare_articol");
    s.mayAccessPricePolicy = sql::boolValue(r, "da_nu_acces_la_politica_pret");
    s.mayChangeWorkPoint = sql::boolValue(r, "da_nu_schimbare_pl");
    const QVariant workPoint = r.value("eu_punct_lucru");
    // reset clears any work point left by an earlier load, so "none" stays distinct from an empty
    // text.
    if (workPoint.isNull())
        s.workPoint.reset();
    else
        s.workPoint = workPoint.toString();
}

void loadCompanySession(const QSqlRecord& company) {
    // Reads session().server, so startUp fills the session before calling this.
    session().reportHost = chooseReportHost(session().server, sql::textValue(company, "jas_ip"),
                                            sql::textValue(company, "jas_ip_ext"));
}

bool loadCompanyIcon(const QSqlRecord& company) {
    const QString codCci = sql::textValue(company, "cod_cci");
    // A missing code or file is not an error. runProgram later falls back to the built-in icon.
    if (codCci.isEmpty())
        return true;
    const QString file = codCci + ".ico";
    if (!QFileInfo::exists(file))
        return true;
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        platform::ui().error(
            QString("Fisierul %1 nu poate fi citit ca icoana: %2").arg(file, reader.errorString()));
        return false;
    }
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

std::unique_ptr<TfrmMenuService> startUp(const QStringList& argsWithoutProgram) {
    const Arguments args = Arguments::fromCommandLine(argsWithoutProgram);
    Session& s = session();
    // The session is filled before anything else, so the report host choice and the windows read
    // these values.
    s.server = args.server;
    s.database = args.database;
    s.issuer = args.issuer;
    s.reportPassword = args.reportPassword;
    s.port = args.port;
    s.reportScheme = reportScheme();
    // Only std::invalid_argument from configure is caught here. It is shown and ends start-up
    // before any window exists; other exceptions propagate.
    try {
        dmZelto().configure(args);
    } catch (const std::invalid_argument& e) {
        platform::ui().error(QString::fromStdString(e.what()));
        return nullptr;
    }
    // Installed before the menu window is built, so the menu and every later window pass through
    // the hook.
    installTranslation();

    auto menu = std::make_unique<TfrmMenuService>();
    // When the issuer row cannot be read, the menu already built is destroyed by its unique_ptr on
    // return.
    try {
        loadIssuerSession(dmZelto().dsEmitent(s.issuer));
    } catch (const DbError& e) {
        platform::ui().error(e.text());
        return nullptr;
    }
    // A company row failure does not stop start-up. The report host stays as it was, and the icon
    // falls back.
    try {
        const QSqlRecord company = dmZelto().dsEuPg();
        loadCompanySession(company);
        // The result is ignored: an unreadable icon was already reported.
        loadCompanyIcon(company);
    } catch (const DbError& e) {
        platform::ui().error(e.text());
    }
    return menu;
}

int runProgram(QApplication& app, const std::function<void()>& registerWindows) {
    // The guard lives until runProgram returns, so a second start is refused for as long as this
    // event loop runs. That second instance exits with 0.
    platform::SingleInstance guard(TfrmMenuService::kApplication);
    if (!guard.acquire()) {
        platform::ui().error("Aplicatia Client ruleaza deja!");
        return 0;
    }
    // Loading the fonts takes about as long as logging in to the database: the two go side by
    // side, and the icon is painted once both are done (a company icon read meanwhile stays).
    QFuture<void> fonts = QtConcurrent::run([] { QFontDatabase::families(); });
    registerWindows();
    auto menu = startUp(app.arguments().mid(1));
    fonts.waitForFinished();
    // Start-up that ended early exits with 1, after the fonts are loaded.
    if (!menu)
        return 1;
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(builtInIcon());
    menu->show();
    // Benchmarks measure start-up up to the shown menu: the wall clock then, and stop.
    if (qEnvironmentVariableIsSet("RUVAZUR_EXIT_AFTER_START"))
        QTimer::singleShot(0, &app, [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("shown at %lld us\n",
                        (long long)std::chrono::duration_cast<std::chrono::microseconds>(now).count());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    return app.exec();
}

} // namespace core
