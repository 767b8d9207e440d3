/*
 * Prints a vehicle's visit history on one report page. The rows of the history dataset are copied
 * into plain lists in kLineFields order, the row index where each visit ends is found, and a
 * header is built from the vehicle card, its last odometer reading, the period and the filter
 * text. HistorySheet binds two in-memory tables and the company dataset to the report's connection
 * names in its constructor. Each fits() call then refills those tables and asks the engine for its
 * page count, and fitted() searches for the longest cut that stays on one page. printHistory warns
 * on an empty history and turns any std::exception into an error message.
 */
#include "HistoryPrint.h"

#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "report/ReportEngine.h"
#include "report/RowSource.h"

#include <QSqlRecord>

namespace vehicles {

namespace {

const QStringList kLineFields = {
    "data_vizita", "vizita", "eu_punct_lucru", "data_doc", "document", "km_bord",
    "val_doc",     "fel",    "articol",        "cant",     "um",       "valoare"};
const QStringList kVehicleFields = {"nr_auto",           "marca",      "model",      "tip_motor",
                                    "serie_caroserie",   "proprietar", "utilizator", "km_ultima_citire",
                                    "data_ultima_citire"};
// The indexes follow kLineFields order, where data_vizita is at 0 and vizita at 1, so reordering
// that list breaks visitEnds and noteFor.
const int kVisitField = 1;
const int kDayField = 0;

QString day(const QVariant& value) {
    // A value that is not a date gives an invalid QDate, whose text is empty.
    return value.toDate().toString("dd.MM.yyyy");
}

std::vector<QVariantList> readLines(platform::Dataset* lines) {
    const core::DatasetRowSource source(lines);
    std::vector<QVariantList> rows;
    for (int r = 0; r < source.rowCount(); ++r) {
        QVariantList row;
        for (const QString& field : kLineFields)
            row << source.value(r, field);
        rows.push_back(row);
    }
    return rows;
}

// The row each visit ends before, in the order shown (newest first).
std::vector<int> visitEnds(const std::vector<QVariantList>& rows) {
    std::vector<int> ends;
    // Visits are runs of equal consecutive vizita values. For vizita values A, A, B, C, C the ends
    // are {2, 3, 5}, and the last end is always the row count. An empty list of rows gives no
    // ends.
    for (int r = 1; r <= int(rows.size()); ++r)
        if (r == int(rows.size()) || rows[r][kVisitField] != rows[r - 1][kVisitField])
            ends.push_back(r);
    return ends;
}

QVariantMap vehicleHeader(const HistoryPrintRequest& request) {
    // The left join keeps a card that has no odometer row; its kilometre and reading-date fields
    // then come back null.
    const QSqlRecord card =
        core::sql::firstRow(core::dmZelto().pgConn(),
                            "select f.*, r.km_ultima_citire, r.data_ultima_citire from fisa_auto f "
                            "left join ruvazur.rulaj_auto r on r.id_auto = f.id_auto where f.id_auto = :id",
                            {{"id", request.idAuto}});
    QVariantMap header;
    for (const QString& field : kVehicleFields)
        header[field] = card.value(field);
    header["perioada"] = day(request.from) + " - " + day(request.to);
    header["filtru"] = request.text;
    return header;
}

// The sheet's rows cut to a page: the report is laid out for each candidate cut, with the
// note that cut needs, until the longest one that stays on one page is found.
class HistorySheet {
public:
    // m_ends is computed from m_rows in the initializer list, which works only because m_rows is
    // declared before m_ends.
    HistorySheet(std::vector<QVariantList> rows, QVariantMap header)
        : m_rows(std::move(rows)), m_ends(visitEnds(m_rows)), m_header(std::move(header)),
          m_engine(report::Project::load(core::reportProjectFile("Rv_Istoric_Auto.rav"))) {
        m_eu.setSql("select * from eu");
        m_eu.open();
        m_company = std::make_unique<core::DatasetRowSource>(&m_eu);
        // The engine is bound to members, so refilling m_lines and m_vehicle in fits() changes
        // what the next layout reads.
        m_engine.setConnection("RvDSCIstoric_Auto", &m_lines);
        m_engine.setConnection("RvDSCIstoric_Auto_Vehicul", &m_vehicle);
        m_engine.setConnection("RvDSCEu_Istoric", m_company.get());
    }

    const report::ReportEngine& fitted() {
        const int visits = int(m_ends.size());
        // The whole history is tried first; when it fits, its note is empty and no search runs.
        if (fits(int(m_rows.size())))
            return m_engine;
        // Binary search over k, the number of whole newest visits kept, where k visits end at row
        // m_ends[k-1]. Only up to visits-1 is searched because all of them already failed. With
        // ends {2, 3, 5}, k=1 tests 2 rows and k=2 tests 3 rows.
        int kept = largestFitting(0, visits - 1, [this](int k) { return k == 0 || fits(m_ends[k - 1]); });
        // When not even the newest visit fits, the cut goes inside it, searching n in [1,
        // m_ends[0]-1] with one row taken as fitting. The last fits() call lays out the chosen cut
        // again, because the search may have left the tables holding a failing size.
        if (kept == 0)
            fits(largestFitting(1, m_ends[0] - 1, [this](int n) { return fits(n); }));
        else
            fits(m_ends[kept - 1]);
        return m_engine;
    }

private:
    // The largest n in [low, high] for which `holds` is true, `holds(low)` taken as true.
    static int largestFitting(int low, int high, const std::function<bool(int)>& holds) {
        while (low < high) {
            // mid rounds up so that setting low=mid always moves: with low 0 and high 1, mid is 1,
            // not 0, which would loop forever.
            const int mid = (low + high + 1) / 2;
            if (holds(mid))
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    bool fits(int rows) {
        m_lines.clear();
        m_lines.setFields(kLineFields);
        for (int r = 0; r < rows; ++r)
            m_lines.appendRow(m_rows[r]);
        QVariantMap header = m_header;
        header["nota"] = noteFor(rows);
        m_vehicle.clear();
        m_vehicle.setFields(header.keys());
        m_vehicle.appendRow(header);
        // The engine lays out whatever the tables hold now; zero pages also counts as fitting.
        return m_engine.pageCount() <= 1;
    }

    // What the page leaves out when it holds the first `rows` rows.
    QString noteFor(int rows) const {
        if (rows >= int(m_rows.size()))
            return {};
        int whole = 0;
        // The loop counts the visits that end at or before the cut. It stops because the last end
        // equals the row count, which is larger than rows after the guard above.
        while (m_ends[whole] <= rows)
            ++whole;
        QStringList note;
        // The cut falls inside a visit. With ends {2, 3, 5} and rows 4, whole is 2 and ends[1]=3 <
        // 4, so the note reports 5-4=1 unprinted line and whole becomes 3.
        if (whole == 0 || m_ends[whole - 1] < rows) {
            note << QString("Vizita din %1 mai are %2 linii netipărite.")
                        .arg(day(m_rows[rows - 1][kDayField]))
                        .arg(m_ends[whole] - rows);
            ++whole;
        }
        // With ends {2, 3, 5} and rows 2, whole is 1 and left is 2. The newest omitted visit
        // starts at row m_ends[0]=2, and the oldest is the last row because rows run newest first.
        const int left = int(m_ends.size()) - whole;
        const QString oldest = day(m_rows.back()[kDayField]);
        if (left == 1)
            note << QString("Nu încape pe pagină vizita mai veche din %1.").arg(oldest);
        else if (left > 1)
            note << QString("Nu încap pe pagină %1 vizite mai vechi, din %2 până în %3.")
                        .arg(left)
                        .arg(oldest, day(m_rows[m_ends[whole - 1]][kDayField]));
        // Added whenever anything is left out, after the specific sentences.
        note << "Istoricul complet se poate cere la service.";
        return note.join(' ');
    }

    std::vector<QVariantList> m_rows;
    std::vector<int> m_ends;
    QVariantMap m_header;
    report::ReportEngine m_engine;
    report::MemoryTable m_lines, m_vehicle;
    // The company data comes from the kConZELTO connection, while the vehicle card is read through
    // pgConn.
    platform::Dataset m_eu{core::TdmZelto::kConZELTO};
    std::unique_ptr<core::DatasetRowSource> m_company;
};

} // namespace

void printHistory(const HistoryPrintRequest& request) {
    try {
        std::vector<QVariantList> rows = readLines(request.lines);
        // The empty case must stop here: fitted() and noteFor index m_ends[0], which only exists
        // when there are rows.
        if (rows.empty()) {
            platform::ui().warning("Istoricul nu are nicio vizita de tiparit.");
            return;
        }
        HistorySheet sheet(std::move(rows), vehicleHeader(request));
        core::showReport(sheet.fitted());
    } catch (const std::exception& e) {
        platform::ui().error(QString::fromStdString(e.what()));
    }
}

} // namespace vehicles
