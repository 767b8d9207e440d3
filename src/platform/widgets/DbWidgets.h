#pragma once

#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace platform {

// Ties one widget to one column of a dataset: the widget shows the current row's value and
// follows every move, edit and refresh; a user change puts the dataset in Edit (unless it is
// already inserting) and writes the value. Widgets of read-only columns (also those the user
// never types into, see Dataset::setUserReadOnly) are read-only in every state.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QWidget* widget, Dataset* dataset, const QString& column);
    Dataset* dataset() const { return m_ds; }
    QString column() const { return m_column; }
    QVariant value() const;
    const Field& field() const;
    // From the widget: false (and the widget shows the stored value again) when refused.
    bool write(const QVariant& value);
    // Typing in a line edit: a text column takes every key; another column goes into edit at
    // the first key and reads the text when the typing ends (Enter, leaving the field), so a
    // half-typed "1," is never judged. Text that does not read stays in the field.
    void bindTyping(QLineEdit* edit);
    // What the field shows: text typed and not read, or the value as it is typed.
    QString typedText() const;
    // Called with the current value whenever the widget must show it again.
    std::function<void(const QVariant&)> show;
    std::function<void(bool readOnly)> setReadOnly;

    void refresh();

private:
    QPointer<Dataset> m_ds;
    QString m_column;
    bool m_writing = false;
};

class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Maximum length from the column's size; an emptied edit writes NULL.
    DbLineEdit(Dataset* dataset, const QString& column, QWidget* parent = nullptr);
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DbCheckBox(Dataset* dataset, const QString& column, const QString& text = {}, QWidget* parent = nullptr);
    FieldLink* link() const { return m_link; }

private:
    FieldLink* m_link;
};

// A date typed as dd.MM.yyyy (also d.M.yy) or picked from a calendar popup; NULL shows as an
// empty box, and clearing the text writes NULL.
class DbDateEdit : public QLineEdit {
    Q_OBJECT
public:
    DbDateEdit(Dataset* dataset, const QString& column, QWidget* parent = nullptr);
    FieldLink* link() const { return m_link; }
    QDate date() const;
    bool isNull() const { return text().trimmed().isEmpty(); }
    // As if picked in the calendar.
    void setDate(const QDate& date);
    void showCalendar();

private:
    FieldLink* m_link;
};

// Items are (text shown, value written); either fixed or read from another dataset.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    DbComboBox(Dataset* dataset, const QString& column, QWidget* parent = nullptr);
    // Fixed items whose value is their text.
    void setItems(const QStringList& items);
    void setItems(const QList<QPair<QString, QVariant>>& textAndValue);
    // Items from every row of an open dataset, re-read when that dataset reloads.
    void setItemsFrom(Dataset* source, const QString& textColumn, const QString& valueColumn);
    FieldLink* link() const { return m_link; }

private:
    void fillFrom();
    FieldLink* m_link;
    QPointer<Dataset> m_source;
    QString m_textColumn, m_valueColumn;
};

// Read-only text of a column, with its display format.
class DbLabel : public QLabel {
    Q_OBJECT
public:
    DbLabel(Dataset* dataset, const QString& column, QWidget* parent = nullptr);

private:
    FieldLink* m_link;
};

} // namespace platform
