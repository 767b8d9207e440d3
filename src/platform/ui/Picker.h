#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <functional>

class QToolButton;
class QWidget;

namespace platform {

class DataGrid;
class Dataset;

// A window that can be used as a picker: after it closes with OK, the current row of
// pickDataset() is the chosen one (for the partner and article lists this is the editor's
// dataset, which they load with the chosen row).
class PickSource {
public:
    virtual ~PickSource() = default;
    virtual Dataset* pickDataset() = 0;
    // The list's own rows, where a caller sets a client filter before showing it (the article
    // list shown as the operation picker); the picked dataset unless the list has its own.
    virtual Dataset* listDataset() { return pickDataset(); }
    // The word naming what the caller picks for ("client", "asigurator"), given before every
    // pick (empty when the caller names none), so a list that shows it never keeps a former
    // caller's word.
    virtual void setPickRole(const QString& role) { Q_UNUSED(role); }
};

// (opener's column, picked window's column)
using PickCopy = QList<QPair<QString, QString>>;

// What a picked list shows for one pick: its statement's parameters and, when `sql` is given,
// another statement, after which the list gets its own back (closed), whether or not a row
// was taken. The list is opened on them before it shows.
struct PickQuery {
    QString sql;
    QVariantMap params;
    bool isEmpty() const { return sql.isEmpty() && params.isEmpty(); }
};

// The picker protocol: shows the named window modally; only when it closes with OK puts
// `target` in edit and copies the named columns (empty values when the list has no row).
// Returns true when values were copied. An unregistered window does nothing (false), so a
// field whose picker has not been built takes a typed code. `role` goes to setPickRole.
// `mayTake`, when given, is asked after OK and before `target` is touched: false keeps the row
// as it was. A `query` opens the list on it for this pick.
bool pickInto(const QString& windowName, Dataset& target, const PickCopy& copy, const QString& role = {},
              const std::function<bool()>& mayTake = {}, const PickQuery& query = {});

// Shows the named picker modally, after telling it the caller's role; the chosen row's dataset
// on OK, nullptr otherwise.
Dataset* pickRow(const QString& windowName, const QString& role = {});

// A "..." in the grid's column that picks from the named window into the grid's current row
// (pickInto), then runs `after` when values were copied. Only a registered window gets a
// button: the column of a picker that is not there takes a typed code. Returns whether the
// button was added.
bool addPickButton(DataGrid& grid, const QString& column, const QString& windowName, const PickCopy& copy,
                   std::function<void(Dataset&)> after = {}, const QString& role = {},
                   std::function<bool()> mayTake = {}, std::function<PickQuery(const Dataset&)> query = {});

// The list dataset of a registered picker window (created on first use), nullptr otherwise.
Dataset* pickerListDataset(const QString& windowName);

// The "..." beside a form field: shown only when the picker window is registered.
QToolButton* pickerButton(const QString& windowName, QWidget* parent, std::function<void()> onClick);

} // namespace platform
