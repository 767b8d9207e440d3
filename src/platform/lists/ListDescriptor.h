#pragma once

#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/widgets/RecordNavigator.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ListWindow;

struct ListColumn {
    ListColumn(const QString& name, const QString& caption = {}, bool readOnly = false,
               const QString& format = {})
        : name(name), caption(caption), readOnly(readOnly), format(format) {}
    QString name;
    QString caption; // empty: the column name
    bool readOnly = false;
    QString format;
    int length = 0;         // characters the window holds; 0: the table's declared size
    bool mandatory = false; // refused on save when empty, even where the table has a default
    bool untyped = false;   // shown and written, but filled by the window, never typed
    bool secret = false;    // a password: masked, never exported, printed or copied

    ListColumn text(int characters) const {
        ListColumn c = *this;
        c.length = characters;
        return c;
    }
    ListColumn required() const {
        ListColumn c = *this;
        c.mandatory = true;
        return c;
    }
    ListColumn filled() const {
        ListColumn c = *this;
        c.untyped = true;
        return c;
    }
    ListColumn masked() const {
        ListColumn c = *this;
        c.secret = true;
        return c;
    }
};

// A "..." in a column's cells: opens `window` with the picker protocol and copies its
// columns into this row (`copy` as opener column <- picked column), naming `role`. The button shows only
// when `window` is registered; otherwise the cell takes a typed code.
struct ListPicker {
    QString column;
    QString window;
    PickCopy copy;
    // Asked after the picker closed with OK, before anything is copied; false leaves the row
    // as it was (the check says why).
    std::function<bool()> mayTake = {};
    QString role = {}; // told to the picker (the partner list shows it)
    // What the picked list shows for this pick, from the row picked into (its currency...);
    // none: the list as it is.
    std::function<PickQuery(const Dataset&)> query = {};
};

// The row a member belongs to: the current row of another window's dataset (the partner
// editor's partner). On every show the statement is given its parameters from that row and
// opened again; a new row takes that row's values. With `follow` the list also follows the
// row as it moves (a master link).
struct ListOwner {
    QString window;                        // a registered window
    QString dataset;                       // its dataset, by object name
    QList<QPair<QString, QString>> params; // statement parameter <- owner column
    QList<QPair<QString, QString>> newRow; // new row's column <- owner column
    bool follow = false;
};

// An audit trail of a member's changes: `log(row, action)` runs after every save with
// `saved` and before every delete with `deleted`. A delete whose log cannot be written is
// refused; a save whose log fails stays saved, and the error is shown.
struct ListAudit {
    QString saved;
    QString deleted;
    std::function<void(const Dataset&, const QString& action)> log;
};

// Rows forming a tree through a parent column: the parent is picked in `window` (its `from`
// column, the member's key when empty), and a save that would put a row under itself or under
// one of its own descendants is refused.
struct ListTree {
    QString parentColumn;
    QString window;
    QString from = {};
};

// Rows of another table under the grid, following the list's current row (master and
// detail): a new detail row takes the list's values named by `link`.
struct ListDetail {
    QString sql;   // with one parameter per link
    QString table; // written through `key`
    QStringList key;
    QList<QPair<QString, QString>> link; // detail parameter and column <- list column
    QList<ListColumn> columns;
    bool readOnly = false; // rows shown only (a history): no table, no navigator
};

// One member of the list-window family: a table in an editable grid that doubles as a
// modal picker. The traits follow the family's letters.
struct ListDescriptor {
    QString windowName; // the class name, under which the window is registered
    QString caption;
    QString connection = "pgConn";
    QString sql;
    QString table;             // update table; empty for a read-only list
    QStringList key;           // key columns of the update table
    QList<ListColumn> columns; // grid columns in order; the others are hidden
    QStringList localColumns;  // changed in the window's rows only, never written (Dataset::setLocalColumns)

    bool translate = true;     // T: captions translated on every activation
    bool hideInactive = false; // H: grid filtered to discontinued = false at creation
    bool refreshOnShow = true; // S: opened, or refreshed, on every show (not when just read)
    bool okButton = true;      // P: "Ok" closes with OK
    bool okCancel = false;     // "OK" and "Cancel" instead of "Ok"
    QString closeGuard;        // G: message refusing to close during an insert or edit
    QStringList filterColumns; // F: " Filtru " box over these columns
    QString filterCaption = " Filtru ";
    bool trimFilter = false;      // F: the typed text is trimmed before it filters
    bool filterRow = false;       // R: filter row in the grid
    bool newRowActive = false;    // N: a new row gets discontinued = false
    bool readOnly = false;        // the grid neither inserts, edits nor deletes
    bool noDelete = false;        // rows are added and changed, never deleted
    bool noInsert = false;        // the statement lists the rows: they are changed, never added
    bool upsert = false;          // a listed row is stored when first changed (Dataset::setUpsert)
    bool rereadAfterSave = false; // every saved row is read again (computed and related columns)
    bool navigator = true;
    bool rowAutoHeight = false;    // rows grow to fit their text
    bool fitColumnsOnShow = false; // columns fitted to their contents on every show, not only the first
    SortKey gridSort;              // the grid's order when it differs from the statement's

    // "Query" and "QueryInactive": statements of the active and the withdrawn rows.
    QString activeSql;
    QString inactiveSql;
    bool queryOnShow = false;    // on show "Query" runs, instead of the refresh of trait S
    bool queryRefreshes = false; // "Query" refreshes the current statement (opens it the first time)
    bool counter = false;        // "Inreg. N din M" beside the buttons
    CounterSpacing counterSpacing = CounterSpacing::Single;
    QString helpPage; // "help" label opening /help_zelto/<page>

    QList<ListPicker> pickers;
    ListOwner owner;   // none when its window is empty
    ListAudit audit;   // none when it has no log
    ListTree tree;     // none when it has no parent column
    ListDetail detail; // none when it has no statement
    // A member's own new-row values, after the family's.
    std::function<void(Dataset&)> newRow;
    // Values a member sets on every row just before it is written.
    std::function<void(Dataset&)> beforeSave;
    // Parameters the statement takes from the session: on every show the dataset is closed,
    // given them and opened again (instead of the refresh of trait S).
    std::function<void(Dataset&)> bindParams;
    // The few particulars of a member: `setup` once at creation, `shown` after every show
    // (after the refresh and the family's focus rule), `hidden` whenever it is closed.
    std::function<void(ListWindow&)> setup;
    std::function<void(ListWindow&)> shown;
    std::function<void(ListWindow&)> hidden;
};

// The usual "Inactiv" column of a member.
inline const ListColumn kInactiv{"discontinued", "Inactiv"};

// Sets the traits named by their letters, e.g. "THSPGR": T, H, S, P, R and N are on exactly
// when listed; G sets the usual guard message (a member with its own message sets closeGuard
// afterwards); F comes with filterColumns.
void setTraits(ListDescriptor& d, const QString& letters);

// A member named `window` reading `sql`, written to `table` through `key` (no table: a list
// that only reads), with the traits named by their letters.
ListDescriptor makeList(const QString& window, const QString& caption, const QString& sql,
                        const QString& table, const QStringList& key, const QString& traits);

// A member over all columns of `table` ordered by its key, showing `columns`.
ListDescriptor member(const QString& window, const QString& caption, const QString& table,
                      const QStringList& key, const QString& traits, const QList<ListColumn>& columns);

// A "..." in `column` taking the picked window's `from` column (the same name when empty).
ListPicker pick(const QString& column, const QString& window, const QString& from = {});

// Any of `columns` opens `window` and takes all of them, from its `from` columns in order
// (an account's synthetic and analytic parts).
QList<ListPicker> pickTogether(const QStringList& columns, const QString& window, const QStringList& from);

} // namespace platform
