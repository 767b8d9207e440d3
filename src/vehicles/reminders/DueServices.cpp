/*
 * Builds TfrmRevizii_Scadente, an editable list of services that are due within a range of days or
 * kilometres or are already overdue, along with its two row actions. A DueRange in the window's
 * top area holds the two spin boxes; bindParams reaches it through the dataset's parent window.
 * Its bind first asks the database to recompute the stored due state, then sets today and the
 * range as parameters. "Programeaza" opens a service order for the current vehicle through a
 * database function and then shows the orders window. "E-mail" hands a mailto link with a
 * filled-in reminder to the shell. Edited rows are saved by upsert, stamped with who changed them
 * and when.
 */
#include "DueServices.h"

#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

namespace vehicles {

using platform::ListColumn;
using platform::ListWindow;

namespace {

// The values offered in the "stare" cell; setup builds the choice list from them.
const char* const kStates[] = {"de contactat", "contactat", "programat", "refuzat"};

// The range is set before the value, because a new QSpinBox holds 0 to 99: setting 1000 first
// would clamp it to 99.
QSpinBox* rangeBox(int maximum, int value, int step, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

QString shownDate(const QVariant& date) {
    // Day.month.year with leading zeros; a value that is not a valid date gives an empty string.
    return date.toDate().toString("dd.MM.yyyy");
}

// The reminder's text for the mail program.
QString reminderBody(const platform::Dataset& ds) {
    // The company name is read from the "eu" column of dsEu and used as the letter's signature.
    const QString company = core::sql::textValue(core::dmZelto().dsEu(), "eu");
    // Placeholders: %1 the plate, %2 and %3 make and model, %4 the service name, %5 the due date,
    // and %6 the company.
    return QString(
               "Buna ziua,\n\nVa reamintim ca pentru autovehiculul %1 (%2 %3) urmeaza: %4, scadenta la %5.\n"
               "Va asteptam cu o programare la service.\n\nCu stima,\n%6")
        .arg(ds.value("nr_auto").toString(), ds.value("marca").toString(), ds.value("model").toString(),
             ds.value("denumire").toString(), shownDate(ds.value("data_scadenta")), company);
}

} // namespace

DueRange::DueRange(ListWindow& window) : QWidget(&window) {
    setObjectName("interval_scadente");
    // The defaults are 30 days in steps of 7 and 1000 km in steps of 500, up to at most 3650 days
    // and 100000 km.
    m_days = rangeBox(3650, 30, 7, this);
    m_days->setObjectName("zile");
    m_km = rangeBox(100000, 1000, 500, this);
    m_km->setObjectName("km");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Scadente in urmatoarele", this));
    layout->addWidget(m_days);
    layout->addWidget(new QLabel("zile sau", this));
    layout->addWidget(m_km);
    layout->addWidget(new QLabel("km, si cele depasite", this));
    layout->addWidget(platform::actionButton("Afiseaza", this, [&window] {
        // When checkBrowseMode returns false, nothing is reloaded.
        if (!window.dataset()->checkBrowseMode())
            return;
        platform::Dataset* ds = window.dataset();
        // The dataset is closed first because bind expects a closed dataset; reopening it then
        // runs the statement with the new range.
        ds->close();
        dueRange(window)->bind(*ds);
        ds->open();
    }));
    layout->addStretch(1);
}

void DueRange::bind(platform::Dataset& ds) const {
    // The vehicles whose documents changed since are worked out again first; a refresh already
    // under way elsewhere is not waited for. Should it fail, the state as kept is listed.
    platform::guarded([] {
        core::sql::execDirect(core::dmZelto().pgConn(), "select ruvazur.scadenta_actualizeaza(false)");
    });
    ds.setParam("pLa", platform::ui().today());
    ds.setParam("pZile", m_days->value());
    ds.setParam("pKm", m_km->value());
}

DueRange* dueRange(ListWindow& window) {
    return window.findChild<DueRange*>("interval_scadente");
}

void bookDueServices(ListWindow& window) {
    platform::Dataset* ds = window.dataset();
    // Nothing is booked on an empty list, or when checkBrowseMode returns false.
    if (ds->isEmpty() || !ds->checkBrowseMode())
        return;
    const DueRange* range = dueRange(window);
    const QString car = ds->value("id_auto").toString();
    // The function gets the vehicle, today, both range values, the session's issuer and work point
    // and the current moment, and returns the new order's com_int.
    const QString order =
        core::sql::firstRow(core::dmZelto().pgConn(),
                            "select ruvazur.programeaza_revizie(:id, :la, :zile, :km, :emitent, "
                            ":punct, :moment) as com_int",
                            {{"id", car},
                             {"la", platform::ui().today()},
                             {"zile", range->days()->value()},
                             {"km", range->kilometres()->value()},
                             {"emitent", core::session().issuer},
                             {"punct", core::session().workPointOrEmpty()},
                             {"moment", platform::ui().now()}})
            .value("com_int")
            .toString();
    // Refreshing lets the grid show the reminder as it now stands after booking.
    ds->refresh();
    // The new order, current in the orders window, to be completed there.
    platform::Dataset* orders = platform::pickerListDataset("TfrmCom_int_Service");
    platform::windows().show("TfrmCom_int_Service");
    // The new order is located only when the orders dataset is there and open.
    if (orders && orders->isOpen())
        orders->locate({{"com_int", order}});
    platform::ui().info(
        QString("S-a deschis comanda %1 pentru %2.").arg(order, ds->value("nr_auto").toString()));
}

void mailReminder(ListWindow& window) {
    platform::Dataset* ds = window.dataset();
    if (ds->isEmpty())
        return;
    // The user's address is preferred and the owner's is the fallback; when both are empty after
    // trimming, a warning is shown and no mail is started.
    QString address = ds->value("email_utilizator").toString().trimmed();
    if (address.isEmpty())
        address = ds->value("email_proprietar").toString().trimmed();
    if (address.isEmpty()) {
        platform::ui().warning("Nici utilizatorul, nici proprietarul nu au adresa de e-mail.");
        return;
    }
    const QString subject = QString("Revizie scadenta %1").arg(ds->value("nr_auto").toString());
    // Subject and body are percent-encoded so that spaces, line breaks and non-ASCII letters
    // survive in the URL: a space becomes %20 and a line break %0A. The address itself is passed
    // as it stands.
    platform::ui().shellExecute(
        "open", "Mailto:" + address + "?subject=" + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
                    "&body=" + QString::fromLatin1(QUrl::toPercentEncoding(reminderBody(*ds))));
}

platform::ListDescriptor dueServicesDescriptor() {
    platform::ListDescriptor d =
        platform::makeList("TfrmRevizii_Scadente", "Revizii Scadente",
                           "select * from ruvazur.revizii_scadente(:pLa, :pZile, :pKm)",
                           "ruvazur.revizie_contact", {"id_auto", "id_plan", "data_baza"}, "TGR");
    d.okButton = false;
    d.noInsert = true;
    d.noDelete = true;
    // The key is the three columns id_auto, id_plan and data_baza.
    d.upsert = true; // a reminder is stored once someone changes it
    d.counter = true;
    d.columns = {ListColumn{"nr_auto", "Nr. auto"},
                 ListColumn{"marca", "Marca"},
                 ListColumn{"model", "Model"},
                 ListColumn{"denumire", "Revizie"},
                 ListColumn{"data_scadenta", "Scadenta"},
                 ListColumn{"zile_ramase", "Zile ramase"},
                 ListColumn{"km_ramasi", "Km ramasi", false, ",0"},
                 ListColumn{"km_estimat", "Km estimati", false, ",0"},
                 ListColumn{"stare", "Stare"},
                 ListColumn{"nota", "Nota"},
                 ListColumn{"proprietar", "Proprietar"},
                 ListColumn{"telefon_proprietar", "Telefon proprietar"},
                 ListColumn{"email_proprietar", "E-mail proprietar"},
                 ListColumn{"utilizator", "Utilizator"},
                 ListColumn{"telefon_utilizator", "Telefon utilizator"},
                 ListColumn{"email_utilizator", "E-mail utilizator"},
                 ListColumn{"com_int", "Comanda", true},
                 ListColumn{"emitent_modif", "Modificat de"}.filled(),
                 ListColumn{"data_modif", "Modificat la", false, "dd.MM.yyyy HH:mm"}.filled()};
    // The three key columns are appended without captions so that each row carries them; shown
    // then hides them in the grid.
    for (const char* key : {"id_auto", "id_plan", "data_baza"})
        d.columns << ListColumn{key, {}, true};
    // When the parent is not a ListWindow or has no DueRange, no parameter is set.
    d.bindParams = [](platform::Dataset& ds) {
        if (auto* w = qobject_cast<ListWindow*>(ds.parent()))
            if (DueRange* range = dueRange(*w))
                range->bind(ds);
    };
    // Who changed the reminder, and when.
    d.beforeSave = [](platform::Dataset& ds) {
        ds.setValue("emitent_modif", core::session().issuer);
        ds.setValue("data_modif", platform::ui().now());
    };
    d.setup = [](ListWindow& w) {
        w.resize(1280, 640);
        w.topArea()->addWidget(new DueRange(w));
        // The choice list is rebuilt from kStates each time the function is called.
        w.grid()->setCellChoices("stare", [] {
            QStringList states;
            for (const char* s : kStates)
                states << s;
            return states;
        });
        w.addButton("Programeaza", [&w] { bookDueServices(w); });
        w.addButton("E-mail", [&w] { mailReminder(w); });
        w.addBarWidget(new core::GridExportBar(w.grid(), {}, {}, &w));
        w.addButton("Print", [&w] { core::printGrid(*w.grid(), w.windowTitle()); });
    };
    d.shown = [](ListWindow& w) {
        // Runs on every showing, so the key columns stay hidden in the grid.
        for (const char* key : {"id_auto", "id_plan", "data_baza"})
            w.grid()->setColumnVisible(key, false);
    };
    return d;
}

} // namespace vehicles
