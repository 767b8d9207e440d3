#pragma once

#include "platform/data/Decimal.h"
#include "platform/data/Field.h"
#include "platform/data/FilterCondition.h"
#include "platform/ui/Guard.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace platform {

class RowSource;
class RowStore;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// Window code reacting to the dataset's life. Each hook is optional.
struct DatasetHooks {
    std::function<void(class Dataset&)> onNewRecord; // after insert()/append(): defaults
    std::function<bool(class Dataset&)> beforePost;  // false refuses silently
    std::function<void(class Dataset&)> afterPost;
    std::function<bool(class Dataset&)> beforeDelete; // false refuses silently
    std::function<void(class Dataset&)> afterDelete;
    std::function<void(class Dataset&)> afterScroll;                    // current row changed
    std::function<void(class Dataset&, const QString&)> onFieldChanged; // after setValue
};

struct SortKey {
    QString column;
    Qt::SortOrder order = Qt::AscendingOrder;
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// A record-oriented view of one SQL statement, with a current row and edit states.
//
// Rows are addressed by their 0-based position in the *view*: the loaded rows that pass the
// client-side filters, in the client-side sort order. recNo() is that position + 1.
//
// Reading: the statement runs with its :named parameters always bound (a name may occur
// several times). Rows are fetched in pages as the view or navigation needs them; whatever
// needs the whole result (recordCount, last, filters, sorting, locate beyond the loaded part)
// fetches the rest first. On a native PostgreSQL connection the server streams the rows, so
// the first page arrives before the whole result is made, and closing or re-running a
// dataset with rows still pending stops the server instead of reading them. Rows are held
// packed (see RowStore); values come out normalised by the column's declared type (see
// FieldKind).
//
// Writing: only a dataset with an update table (setUpdateTable) can be edited, and only the
// columns of that table. post() writes one row immediately: INSERT ... RETURNING * (server
// defaults come back) or UPDATE ... WHERE key = original key AND each changed column IS NOT
// DISTINCT FROM its original value, so a row changed meanwhile by someone else is reported
// instead of overwritten. On any refusal the row stays in Edit/Insert with the user's values,
// the reason goes to ui().error() (database text) or ui().warning() (required field), and
// post() returns false.
//
// Moving to another row while editing posts first (and stays if the post fails).
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(const QString& connectionName, QObject* parent = nullptr);
    ~Dataset() override;

    QString connectionName() const { return m_connectionName; }
    void setSql(const QString& sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

    // Parameters keep their values across open/requery; unset parameters bind NULL.
    void setParam(const QString& name, const QVariant& value) { m_params[name] = value; }
    QVariant param(const QString& name) const { return m_params.value(name); }
    void clearParams() { m_params.clear(); }

    // The table written by post()/remove() and its key; checked against the catalogue at open.
    // A table without a key (the suite has a few) takes an empty list: the values the row was
    // read with identify it, and a write touches one row only, also among rows alike.
    void setUpdateTable(const QString& table, const QStringList& keyColumns);
    QString updateTable() const { return m_updateTable; }
    QStringList keyColumns() const { return m_keyColumns; }
    bool isReadOnly() const { return m_updateTable.isEmpty() && m_localColumns.isEmpty(); }
    bool canInsert() const { return !m_updateTable.isEmpty(); }
    // Rows the statement lists that the update table may not hold yet (a default shown until
    // someone changes it): a save inserts the row with its key and the values shown, or updates
    // the stored one while its changed columns still hold the values read.
    void setUpsert(bool upsert) { m_upsert = upsert; }
    // Columns the user may change in the dataset's own copy of the rows only (ticks choosing
    // rows for an action): never written, lost on the next refresh. A dataset without an update
    // table can then be edited in these columns alone, and its post writes nothing.
    void setLocalColumns(const QStringList& columns) { m_localColumns = columns; }
    bool isLocalColumn(const QString& column) const {
        return m_localColumns.contains(column, Qt::CaseInsensitive);
    }

    // Field settings that survive reopening (applied to the columns built at open).
    void setCaption(const QString& column, const QString& caption);
    void setVisible(const QString& column, bool visible);
    void setDisplayFormat(const QString& column, const QString& format);
    void setReadOnly(const QString& column, bool readOnly);
    // A column shown but never typed into, in the grid or a bound widget, whatever the state;
    // code may still set it (defaults, pickers) and it is written like the others.
    void setUserReadOnly(const QString& column, bool readOnly = true);
    // A column the window requires although the table would take a null or its default.
    void setRequired(const QString& column, bool required);
    // Characters a window holds in a text column (its editors stop there); 0: the declared size.
    void setMaxLength(const QString& column, int characters);
    // A column holding passwords (see Field::secret).
    void setSecret(const QString& column, bool secret = true);

    // --- life cycle -----------------------------------------------------------------------
    // Runs the statement and shows the first row. SQL or catalogue error: ui().error(text),
    // stays closed, returns false.
    bool open();
    // Saves a pending row first (its details' too); false, open and editing, when that save is
    // refused. discard() closes whatever is pending (the program ends, the connection is gone).
    bool close();
    void discard();
    bool isOpen() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    // Re-reads the same statement and returns to the same row by key (first row if gone).
    bool refresh();
    // Re-runs the statement (new parameters or SQL) and goes to the first row.
    bool requery();
    // Rows per fetch; the view asks for more as it scrolls.
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    bool isFullyFetched() const { return m_source == nullptr; }
    // Loads the next page (returns false when nothing more is pending); used by the model.
    bool fetchMore();
    void fetchAll();
    // The same for a caller that reports a failure in its own words: when the rows stop before
    // the end, the reason goes to *error instead of the error box, and the result is false.
    bool fetchAll(QString* error);
    // Why the rows stopped before the end of the result (reported when it happened); empty
    // while the rows read are the result's, until the statement runs again.
    QString fetchError() const { return m_fetchError; }

    // --- navigation -----------------------------------------------------------------------
    bool isEmpty() const { return m_view.isEmpty(); }
    int recordCount(); // follows the filters; fetches everything
    int loadedCount() const { return int(m_view.size()); }
    int currentRow() const { return m_current; } // 0-based view position, -1 when empty
    int recNo() const { return m_current + 1; }  // 1-based, 0 when empty
    bool first();
    bool prior();
    bool next();
    bool last();
    bool moveTo(int row);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // Moves to the first row whose columns equal the given values; false (no move) if none.
    bool locate(const QVariantMap& columnValues, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    // --- columns and values ---------------------------------------------------------------
    const QVector<Field>& fields() const { return m_fields; }
    const Field& field(const QString& name) const;
    int fieldIndex(const QString& name) const { return m_fieldIndex.value(name.toLower(), -1); }
    QVariant value(const QString& column) const;
    QVariant oldValue(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    QVariant fieldValue(int row, int column) const;
    // A timestamp cell's local date and time as read, without building a QDateTime (which
    // consults the time-zone database for every value); false for null or another kind.
    bool timestampParts(int row, int column, QDate* date, QTime* time) const;
    // Only in Edit/Insert and on a writable column (else ui().error and false). The value is
    // normalised to the column's kind; text for a column of another kind is read as typed (see
    // parseTyped): text that does not read is refused with ui().warning, kept as typed
    // (unparsedText) and the row cannot be saved until it is corrected or cancelled. Emits
    // fieldChanged and calls onFieldChanged.
    bool setValue(const QString& column, const QVariant& value);
    // Text typed into the current row that did not read as the column's kind.
    std::optional<QString> unparsedText(int column) const;

    // --- editing --------------------------------------------------------------------------
    bool edit();   // false, with the reason in ui().error, when read-only or empty
    bool insert(); // new row before the current one
    bool append(); // new row at the end
    bool post();
    void cancel();
    bool remove();
    bool isModified() const { return m_modified; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    // Posts a pending edit, its details' first, before something else happens (moves, master
    // scrolls, refreshes, re-queries, closes). An edit that changed nothing is cancelled. True
    // when nothing is pending any more; false with the refusing row still in edit.
    bool checkBrowseMode();
    // The connection went away while rows were still pending: keep what was read, say so.
    void connectionLost();

    DatasetHooks hooks;

    // --- master-detail --------------------------------------------------------------------
    // The detail re-opens with parameter <- master column for every pair, on every master
    // scroll, refresh and post. A new detail row copies the master values into the detail
    // columns named in newRowColumns (detail column <- master column); when that list is
    // empty, into the detail columns named like the parameters. With no master row the
    // detail is open and empty. Example: setMaster(&header, {{"id_deviz", "id_deviz"}}).
    void setMaster(Dataset* master, const QList<QPair<QString, QString>>& paramToMasterColumn,
                   const QList<QPair<QString, QString>>& newRowColumns = {});
    Dataset* master() const { return m_master; }

    // --- client-side filters and sorting --------------------------------------------------
    // The dataset's own filter, switched on and off with setFiltered.
    void setFilter(const FilterConditions& conditions);
    FilterConditions filter() const { return m_filter; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // Independent named groups ("grid", "search", "inactive"...) replaced one at a time; an
    // empty list removes the group. All groups and the dataset filter combine with AND.
    void setFilterGroup(const QString& group, const FilterConditions& conditions);
    FilterConditions filterGroup(const QString& group) const { return m_groups.value(group); }
    // Stable client-side sort of the view; empty restores the statement's order.
    void setSort(const QList<SortKey>& keys);
    QList<SortKey> sort() const { return m_sort; }

signals:
    void stateChanged(platform::DatasetState state);
    void currentChanged(int row);
    void fieldChanged(const QString& column);
    // For models: the whole view changed / rows were appended / one row's values changed /
    // a row appeared or disappeared at a view position.
    void viewReset();
    void rowsFetched(int first, int last);
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    // After a successful post, refresh or requery (details follow it).
    void dataReloaded();

private:
    using Row = QVector<QVariant>;

    bool execute();
    bool executeOnce(QString* error);
    bool loadCatalogue(QMap<QString, Field>& table, QString* error);
    void buildFields(const QVector<Field>& columns, const QMap<QString, Field>& table);
    bool validateKeys(QString* error);
    void appendFetched(int count);
    void dropSource();
    void rebuildView(bool narrowed = false);
    bool returnToWiderView(const QString& group, const FilterConditions& conditions);
    void showView(int keepSlot);
    bool rowVisible(int slot) const; // not removed
    // Values by storage slot; the row being edited or inserted is read from its edit buffer.
    QVariant cellAt(int slot, int column) const;
    Row rowAt(int slot) const;
    int currentSlot() const;
    void commitEdit();
    void setCurrent(int row, bool force = false);
    void setState(DatasetState s);
    bool startInsert(int viewPos);
    bool postInsert();
    bool postUpdate();
    bool postUpsert(const QVector<bool>& changed);
    bool identifiesRow(int column) const;
    QString rowCondition(const Row& original, const QVector<bool>& changed, QVariantList* values) const;
    bool checkRequired();
    bool checkTyped();
    bool saveDetails();
    std::unique_ptr<QSqlQuery> runWrite(const QString& sql, const QVariantList& values);
    template <class Hook, class... Args> bool runHook(const Hook& hook, Args&&... args);
    bool applyReturned(QSqlQuery& q);
    QVariantList currentKey() const;
    bool goToKey(const QVariantList& key);
    void followMaster();
    void fillFromMaster();
    bool masterHasRow() const;
    void drainOtherCursors();
    void reportError(const QString& text);

    QString m_connectionName;
    QString m_sql;
    QVariantMap m_params;
    QString m_updateTable;
    QStringList m_keyColumns;
    QStringList m_localColumns;
    bool m_upsert = false;
    QMap<QString, Field> m_catalogue; // update table columns, by lower-case name
    bool m_catalogueLoaded = false;
    struct FieldOverride {
        std::optional<QString> caption, displayFormat;
        std::optional<bool> visible, readOnly, userReadOnly, required, secret;
        std::optional<int> size;
    };
    QMap<QString, FieldOverride> m_overrides;

    DatasetState m_state = DatasetState::Inactive;
    QVector<Field> m_fields;
    QHash<QString, int> m_fieldIndex;
    std::unique_ptr<RowStore> m_store; // everything loaded; a removed row leaves its slot
    QVector<int> m_view;               // slots of m_store, filtered and sorted
    // The wider views a filter group was narrowed from (typing on), widest first, so that
    // taking a key back returns to the earlier view instead of testing every row again. They
    // hold while the rows and every other filter and the sort stay as they were.
    struct ViewStep {
        FilterConditions conditions;
        QVector<int> view;
    };
    QString m_stepsGroup;
    quint64 m_stepsVersion = 0;
    quint64 m_viewVersion = ~quint64(0); // rows version the view was last built at
    std::vector<ViewStep> m_steps;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_pageSize = 200;
    std::unique_ptr<RowSource> m_source; // rows still pending, null when all fetched
    QString m_fetchError;
    bool m_fetchErrorsToCaller = false;

    Row m_original;           // the current row before edit()/insert()
    Row m_editRow;            // the row being edited or inserted
    int m_editSlot = -1;      // its slot
    QVector<bool> m_assigned; // columns set since edit()/insert()
    struct Unparsed {
        QString text, error;
    };
    QHash<int, Unparsed> m_unparsed; // typed text of the edited row that did not read
    bool m_modified = false;

    FilterConditions m_filter;
    bool m_filtered = false;
    QMap<QString, FilterConditions> m_groups;
    QList<SortKey> m_sort;

    QPointer<Dataset> m_master;
    QList<QPair<QString, QString>> m_masterParams;
    QList<QPair<QString, QString>> m_masterColumns;
    QList<QPointer<Dataset>> m_details;
};

// A hook's exception stops at the hook: its text reaches the error box. False when it threw.
template <class Hook, class... Args> bool Dataset::runHook(const Hook& hook, Args&&... args) {
    return !hook || guarded([&] { hook(std::forward<Args>(args)...); });
}

// Reads to the end every dataset cursor still pending on a connection. QPSQL drops a pending
// result when another statement runs on the same connection; datasets call this themselves,
// code running its own QSqlQuery on a connection shared with open datasets calls it first.
void finishPendingFetches(const QString& connectionName, const Dataset* except = nullptr);
// The connection is gone: every dataset still reading from it keeps what it read and says so.
void abandonPendingFetches(const QString& connectionName);

} // namespace platform
