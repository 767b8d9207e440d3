/*
 * Binds editor widgets to one column of a Dataset, each through a FieldLink that is a QObject
 * child of the widget. The link runs refresh whenever the dataset moves, changes a row, changes
 * state or resets its view; refresh sets the widget's read-only flag and calls its show callback.
 * User changes go back through write, which puts the dataset into Edit if needed and sets the
 * value. Each constructor fills in show and setReadOnly before its one initial refresh, so the
 * first display happens only once both callbacks exist. Line edits and the date edit share
 * bindTyping, which decides when typed text is written.
 */
#include "platform/widgets/DbWidgets.h"

#include "platform/data/TypedText.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/DisplayFormat.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace platform {

// Being a child of the widget, the link is destroyed with it, and Qt drops its connections to the
// dataset at that point.
FieldLink::FieldLink(QWidget* widget, Dataset* ds, const QString& column)
    : QObject(widget), m_ds(ds), m_column(column) {
    connect(ds, &Dataset::currentChanged, this, &FieldLink::refresh);
    connect(ds, &Dataset::rowChanged, this, &FieldLink::refresh);
    connect(ds, &Dataset::stateChanged, this, &FieldLink::refresh);
    connect(ds, &Dataset::viewReset, this, &FieldLink::refresh);
}

QVariant FieldLink::value() const {
    // m_ds is a QPointer, so a destroyed dataset yields an invalid QVariant here instead of a call
    // through a dangling pointer.
    return m_ds ? m_ds->value(m_column) : QVariant();
}

const Field& FieldLink::field() const {
    return m_ds->field(m_column);
}

void FieldLink::refresh() {
    // m_writing mutes the signals that the link's own edit() or setValue() raise, so the widget is
    // not redrawn from the row while the user is still typing.
    if (m_writing || !m_ds)
        return;
    // The widget is read-only when the dataset is closed, when the whole dataset is read-only, or
    // when the column is userReadOnly. Either callback may be left unset; DbLabel sets no
    // setReadOnly.
    if (setReadOnly)
        setReadOnly(!m_ds->isOpen() || m_ds->isReadOnly() || field().userReadOnly);
    if (show)
        show(value());
}

// The widget already shows what the user typed; it is not redrawn from the row meanwhile (that
// would lose the caret and a trailing space).
bool FieldLink::write(const QVariant& v) {
    m_writing = true;
    // Short-circuit order matters: a dataset already editing is not asked to edit again, and if
    // edit() refuses, setValue is never called and ok is false.
    const bool ok = m_ds && (m_ds->isEditing() || m_ds->edit()) && m_ds->setValue(m_column, v);
    m_writing = false;
    // A refused write shows the stored value again. A non-text column is redrawn even after a
    // successful write, so it shows the value in its edit form or the unparsed text the dataset
    // kept.
    if (!ok || !isTextKind(field().kind))
        refresh();
    return ok;
}

QString FieldLink::typedText() const {
    if (!m_ds)
        return {};
    // Text the dataset could not read for this column comes first, so a bad entry stays visible
    // until it is corrected; otherwise the stored value is rendered in its edit form.
    if (const auto typed = m_ds->unparsedText(m_ds->fieldIndex(m_column)))
        return *typed;
    return editText(value(), field());
}

void FieldLink::bindTyping(QLineEdit* edit) {
    // textEdited fires only for user typing, not for setText, so refresh redrawing the edit never
    // loops back into a write.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A text column is written on every key, and an emptied edit is written as NULL. Any other
        // column only enters Edit here, with m_writing set so the state change does not redraw the
        // half-typed text.
        if (isTextKind(field().kind))
            write(text.isEmpty() ? QVariant() : QVariant(text));
        else if (m_ds && !m_ds->isEditing()) {
            // The close guards and the navigator know a row is being typed; the field keeps
            // what was typed meanwhile.
            m_writing = true;
            m_ds->edit();
            m_writing = false;
        }
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // Text columns were already written key by key. An edit that was not modified, such as one
        // focus merely passed through, is not written again.
        if (isTextKind(field().kind) || !edit->isModified())
            return;
        // The flag is cleared before writing, so a second editingFinished (Enter, then losing
        // focus) does not write the same text twice.
        edit->setModified(false);
        write(edit->text());
    });
}

DbLineEdit::DbLineEdit(Dataset* ds, const QString& column, QWidget* parent)
    : QLineEdit(parent), m_link(new FieldLink(this, ds, column)) {
    m_link->show = [this](const QVariant& v) {
        const Field& f = m_link->field();
        // 32767 is QLineEdit's own default, so a column without a size gets no extra limit.
        setMaxLength(f.size > 0 ? f.size : 32767);
        setAlignment(isTextKind(f.kind) ? Qt::AlignLeft : Qt::AlignRight);
        // A value the user cannot type into shows in its display format (money with its decimals).
        const QString shown = isReadOnly() && !f.displayFormat.isEmpty() ? formatValue(v, f.displayFormat)
                                                                         : m_link->typedText();
        // Comparing first avoids setText moving the caret and resetting the modified flag when
        // nothing changed.
        if (text() != shown)
            setText(shown);
    };
    m_link->setReadOnly = [this](bool ro) { QLineEdit::setReadOnly(ro); };
    m_link->bindTyping(this);
    m_link->refresh();
}

DbCheckBox::DbCheckBox(Dataset* ds, const QString& column, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(new FieldLink(this, ds, column)) {
    m_link->show = [this](const QVariant& v) { setChecked(v.toBool()); };
    m_link->setReadOnly = [this](bool ro) { setEnabled(!ro); };
    // clicked fires only on user toggles, not on setChecked from show, so a refresh is never
    // written back.
    connect(this, &QCheckBox::clicked, this, [this](bool on) { m_link->write(on); });
    m_link->refresh();
}

DbDateEdit::DbDateEdit(Dataset* ds, const QString& column, QWidget* parent)
    : QLineEdit(parent), m_link(new FieldLink(this, ds, column)) {
    setPlaceholderText("zz.ll.aaaa");
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), TrailingPosition);
    calendar->setToolTip(tr("Calendar"));
    connect(calendar, &QAction::triggered, this, &DbDateEdit::showCalendar);
    // The value argument is ignored; typedText reads the dataset again, so text the user typed and
    // the dataset could not read is kept.
    m_link->show = [this](const QVariant&) {
        const QString shown = m_link->typedText();
        if (text() != shown)
            setText(shown);
    };
    m_link->setReadOnly = [this, calendar](bool ro) {
        QLineEdit::setReadOnly(ro);
        calendar->setEnabled(!ro);
    };
    m_link->bindTyping(this);
    m_link->refresh();
}

QDate DbDateEdit::date() const {
    // The field is copied with its kind forced to Date, so the text currently shown is read as a
    // date whatever the column's declared kind.
    Field f = m_link->field();
    f.kind = FieldKind::Date;
    return parseTyped(text(), f).value.toDate();
}

void DbDateEdit::setDate(const QDate& date) {
    // The text is replaced only when the write is accepted; a refused write has already shown the
    // stored value again through refresh.
    if (m_link->write(date.isValid() ? QVariant(date) : QVariant()))
        setText(m_link->typedText());
}

void DbDateEdit::showCalendar() {
    // A read-only edit opens no calendar. The popup starts at the date currently typed, and a pick
    // goes through setDate like any other write.
    if (!isReadOnly())
        showCalendarBelow(this, date(), [this](const QDate& d) { setDate(d); });
}

DbComboBox::DbComboBox(Dataset* ds, const QString& column, QWidget* parent)
    : QComboBox(parent), m_link(new FieldLink(this, ds, column)) {
    m_link->show = [this](const QVariant& v) {
        // The first item whose data compares equal is selected. A NULL value or no match gives
        // index -1, which leaves the combo blank.
        int found = -1;
        for (int i = 0; i < count() && found < 0; ++i)
            if (!v.isNull() && compareValues(itemData(i), v) == 0)
                found = i;
        setCurrentIndex(found);
    };
    m_link->setReadOnly = [this](bool ro) { setEnabled(!ro); };
    // activated fires only on a user choice, not on setCurrentIndex from show.
    connect(this, &QComboBox::activated, this, [this](int i) { m_link->write(itemData(i)); });
    m_link->refresh();
}

void DbComboBox::setItems(const QStringList& items) {
    QList<QPair<QString, QVariant>> pairs;
    // Each string serves both as the shown text and as the written value.
    for (const QString& s : items)
        pairs.append({s, s});
    setItems(pairs);
}

void DbComboBox::setItems(const QList<QPair<QString, QVariant>>& items) {
    // clear() drops the current selection, so the refresh below selects the item matching the
    // current value again.
    clear();
    for (const auto& [text, value] : items)
        addItem(text, value);
    m_link->refresh();
}

void DbComboBox::setItemsFrom(Dataset* source, const QString& textColumn, const QString& valueColumn) {
    // This drops only the old source's connections to this combo; the FieldLink is a separate
    // receiver and keeps its own connections.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_textColumn = textColumn;
    m_valueColumn = valueColumn;
    connect(source, &Dataset::dataReloaded, this, &DbComboBox::fillFrom);
    connect(source, &Dataset::viewReset, this, &DbComboBox::fillFrom);
    fillFrom();
}

void DbComboBox::fillFrom() {
    QList<QPair<QString, QVariant>> items;
    // A closed source gives an empty list, which empties the combo.
    const int t = m_source->fieldIndex(m_textColumn), v = m_source->fieldIndex(m_valueColumn);
    if (m_source->isOpen())
        for (int r = 0; r < m_source->recordCount(); ++r)
            items.append({m_source->fieldValue(r, t).toString(), m_source->fieldValue(r, v)});
    setItems(items);
}

DbLabel::DbLabel(Dataset* ds, const QString& column, QWidget* parent)
    : QLabel(parent), m_link(new FieldLink(this, ds, column)) {
    markAsData(this);
    m_link->show = [this](const QVariant& v) { setText(formatValue(v, m_link->field().displayFormat)); };
    m_link->refresh();
}

} // namespace platform
